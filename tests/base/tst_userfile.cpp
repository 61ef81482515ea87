/*
 * Checks how files and folders of the user are written, read, copied, swept and made private, on
 * real files with real modes, links, pipes, locks and full disks. Small helpers set up and examine
 * the files without the code under test; a test then makes the obstacle, calls UserFile,
 * WholeFileWriter or Directories, and compares what stands there afterwards. The umask, size
 * limits, environment and simulated lock failures act on the whole process, so tests undo them or
 * keep them in a scope. Rows that need root, or need its absence, are skipped otherwise.
 */
#include "fenutest.h"
#include "filesizelimit.h"
#include "smallfilesystem.h"
#include "umask.h"

#include "base/dirs/directories.h"
#include "base/files/filelock.h"
#include "base/files/localprocess.h"
#include "base/files/userfile.h"
#include "base/files/wholefilewriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace KvoPlatformApi;

namespace {

// lstat looks at a link itself, not at its target. 07777 keeps the permission bits together with
// setuid, setgid and sticky and drops the file type. A path that can't be examined gives 0, the
// same as a file without any rights, so a comparison with 0 alone proves little.
mode_t modeOf(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Sets up a file without the code under test. The chmod comes after the opening, so the umask has
// no say in the final mode and a mode of 0 still lets the content be written through the open
// handle.
bool writeFile(const QString& path, const QByteArray& content, mode_t mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
           && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// An empty result means an empty file as well as one that can't be opened, so the tests compare
// with content that isn't empty. It follows links, and on a pipe the opening would wait for a
// writer.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden shows the new files of a writer, whose names begin with a dot; System shows pipes and
// broken links. The order by name lets two listings be compared directly.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Qt Test calls a slot once for each row that the slot of the same name with _data has added. A
// failed QVERIFY or QCOMPARE returns from the slot at once, which is why several tests put
// settings back before they check.
class UserFileTest : public QObject
{
    Q_OBJECT

private slots:
    // What a neighbour may put where the program keeps a file is never
    // read, written, widened or waited on; a link's target stays as it was.
    // (A pipe stands in for a device: reading either never ends.)
    void strangersAtThePathAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("state");
        const auto notRegular = int(UserFile::State::NotRegular);
        for (const char* kind : {"pipe", "folder", "link to a file", "link to a pipe", "dangling link"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << notRegular;
        QTest::newRow("another user's file") << QStringLiteral("foreign") << int(UserFile::State::ForeignOwner);
        QTest::newRow("unreadable") << QStringLiteral("unreadable") << int(UserFile::State::Unreadable);
    }

    void strangersAtThePathAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(int, state);
        // The row with a foreign owner needs root and the unreadable row needs an ordinary user,
        // so a run covers one of the two.
        const bool root = ::geteuid() == 0;
        if (kind == QLatin1String("foreign") && !root)
            QSKIP("only root can give a file to another user");
        if (kind == QLatin1String("unreadable") && root)
            QSKIP("every file is readable for root");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("options.ini"));
        const QString target = dir.filePath(QStringLiteral("ziel"));
        const QByteArray content = "[Fremd]\n";
        QVERIFY(writeFile(target, content, 0644));
        const QByteArray name = QFile::encodeName(path);
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("link to a file"))
            QVERIFY(QFile::link(target, path));
        else if (kind == QLatin1String("link to a pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("pipe")), path));
        } else if (kind == QLatin1String("dangling link"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("fehlt")), path));
        else {
            // The foreign file gets 0644 and stays readable for everybody, so its owner is the
            // only ground for refusing it; the unreadable file has mode 0.
            QVERIFY(writeFile(path, content, kind == QLatin1String("unreadable") ? 0 : 0644));
            if (kind == QLatin1String("foreign"))
                QCOMPARE(::lchown(name.constData(), 4242, 4242), 0);
        }
        const mode_t mode = modeOf(path);

        // The cap of 1 MiB lies far above the 8 bytes of content, so the size can't be the reason
        // for a refusal.
        QCOMPARE(int(UserFile::inspect(path, 1 << 20)), state);
        const UserFile::Content read = UserFile::read(path, 1 << 20);
        QCOMPARE(int(read.state), state);
        QVERIFY(read.bytes.isEmpty());
        // The folder is the test's own and writable, so a rename over a pipe, a link or a foreign
        // file would succeed; the refusal has to come from looking at what stands there first.
        QVERIFY(!UserFile::write(path, "neu"));
        QVERIFY(!UserFile::copy(target, path));
        QVERIFY(!UserFile::makePrivate(path));
        // Opening a pipe for writing normally waits for a reader, so this call must return -1
        // without hanging.
        QCOMPARE(UserFile::openForAppend(path), -1);

        QCOMPARE(modeOf(path), mode);
        QCOMPARE(contentOf(target), content);
        QCOMPARE(modeOf(target), mode_t(0644));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("fehlt"))));
    }

    // The program's own files are written whole and for the user alone,
    // whatever the umask; reads stop at the cap.
    void ownFilesArePrivateAndCapped()
    {
        // With a umask of 0 the system takes nothing away from a requested mode, so 0600 must come
        // from the code under test.
        const FenuTest::Umask open(0);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cloudclient.id"));
        QVERIFY(UserFile::write(path, "eins"));
        QCOMPARE(modeOf(path), mode_t(0600));
        // The cap is inclusive: the 4 bytes of the text pass with a cap of 4 and give TooLarge
        // with 3.
        QCOMPARE(UserFile::read(path, 4).bytes, QByteArray("eins"));
        QCOMPARE(int(UserFile::read(path, 3).state), int(UserFile::State::TooLarge));

        // A looser file of the user is tightened when it is written or made private.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        QVERIFY(UserFile::write(path, "zwei"));
        QCOMPARE(modeOf(path), mode_t(0600));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(UserFile::makePrivate(path));
        QCOMPARE(modeOf(path), mode_t(0600));

        const QString log = dir.filePath(QStringLiteral("fenu.log"));
        // The descriptor belongs to the caller, who closes it; the file did not exist and is made
        // with 0600.
        const int fd = UserFile::openForAppend(log);
        QVERIFY(fd >= 0);
        ::close(fd);
        QCOMPARE(modeOf(log), mode_t(0600));
        const QString made = dir.filePath(QStringLiteral("leer"));
        // Nothing stands at this path yet: makePrivate creates the missing file as well as
        // narrowing an existing one.
        QVERIFY(UserFile::makePrivate(made));
        QCOMPARE(modeOf(made), mode_t(0600));
    }

    // A written file is 0600 at most; the umask may narrow it further,
    // never widen it.
    void writtenFilesAreNeverWiderThanTheUser_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 000") << 0 << 0600;
        QTest::newRow("umask 022") << 022 << 0600;
        // 0600 without the bits of 0277 leaves 0400; 022 takes nothing that 0600 has.
        QTest::newRow("umask 277") << 0277 << 0400;
    }

    void writtenFilesAreNeverWiderThanTheUser()
    {
        QFETCH(int, umask);
        QFETCH(int, mode);
        const FenuTest::Umask mask(mode_t(umask & 0777));
        QTemporaryDir dir;
        const QString written = dir.filePath(QStringLiteral("export.json"));
        const QString copied = dir.filePath(QStringLiteral("kopie.pdf"));
        QVERIFY(UserFile::write(written, "{}"));
        QVERIFY(UserFile::copy(written, copied));
        QCOMPARE(int(modeOf(written)), mode);
        QCOMPARE(int(modeOf(copied)), mode);
    }

    // The write path on a full disk and where it may not write: false with
    // the reason, the file there keeps its bytes, and nothing of the new
    // file is left in the folder. A full disk comes at the first byte of a
    // small file (which a buffered writer only meets when it closes), in the
    // middle of a large one and at its last byte.
    void failedWritesLeaveTheOldFile_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<qint64>("room"); // bytes a file may have; -1: no limit
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("error");
        const int tooLarge = int(WriteError::TooLarge);
        // The reason is TooLarge and not DiskFull because the row limits the size of a file, not
        // the space on the disk; aFullFileSystemKeepsTheOldFile covers DiskFull.
        QTest::newRow("full at the first byte") << QString() << qint64(0) << 10900 << tooLarge;
        QTest::newRow("full in the middle") << QString() << qint64(1 << 16) << (1 << 20) << tooLarge;
        QTest::newRow("full at the last byte") << QString() << qint64(4095) << 4096 << tooLarge;
        QTest::newRow("a link in the way") << QStringLiteral("link") << qint64(-1) << 10 << int(WriteError::NotRegular);
        QTest::newRow("a pipe in the way") << QStringLiteral("pipe") << qint64(-1) << 10 << int(WriteError::NotRegular);
        QTest::newRow("a file where the folder is")
            << QStringLiteral("file as folder") << qint64(-1) << 10 << int(WriteError::NoFolder);
        QTest::newRow("a read-only folder")
            << QStringLiteral("read-only") << qint64(-1) << 10 << int(WriteError::NotPermitted);
    }

    void failedWritesLeaveTheOldFile()
    {
        QFETCH(QString, obstacle);
        QFETCH(qint64, room);
        QFETCH(int, size);
        QFETCH(int, error);
        if (obstacle == QLatin1String("read-only") && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        QTemporaryDir dir;
        // A folder of its own holds just the path under test, so its listing changes only through
        // the writes, and the narrowed mode leaves the other files alone.
        const QString folder = dir.filePath(QStringLiteral("ordner"));
        QVERIFY(QDir().mkdir(folder));
        QString path = QDir(folder).filePath(QStringLiteral("outbox.json"));
        const QByteArray old = "alter Inhalt\n";
        const QString elsewhere = dir.filePath(QStringLiteral("ziel"));
        QVERIFY(writeFile(elsewhere, old, 0600));
        const QString source = dir.filePath(QStringLiteral("quelle"));
        QVERIFY(writeFile(source, QByteArray(size, 'x'), 0600));
        if (obstacle == QLatin1String("link"))
            QVERIFY(QFile::link(elsewhere, path));
        else if (obstacle == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (obstacle == QLatin1String("file as folder"))
            path = QDir(elsewhere).filePath(QStringLiteral("outbox.json"));
        else
            QVERIFY(writeFile(path, old, 0600));
        // Narrowed after the old file was put in, which 0500 would prevent, and opened again after
        // the attempts so that QTemporaryDir can delete the content.
        if (obstacle == QLatin1String("read-only"))
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
        const QStringList before = entriesOf(folder);

        WriteError written = WriteError::None;
        WriteError copied = WriteError::None;
        {
            std::unique_ptr<FenuTest::FileSizeLimit> full;
            if (room >= 0) {
                full = std::make_unique<FenuTest::FileSizeLimit>(rlim_t(room));
                QVERIFY(full->isSet());
            }
            QVERIFY(!UserFile::write(path, QByteArray(size, 'n'), &written));
            QVERIFY(!UserFile::copy(source, path, &copied));
        }
        ::chmod(QFile::encodeName(folder).constData(), 0700);

        QCOMPARE(int(written), error);
        QCOMPARE(int(copied), error);
        QCOMPARE(entriesOf(folder), before);
        QCOMPARE(contentOf(elsewhere), old);
        // The pipe row must not get here, because contentOf would wait for a writer; for a link
        // the unchanged target was checked above.
        if (obstacle.isEmpty() || obstacle == QLatin1String("read-only"))
            QCOMPARE(contentOf(path), old);
        QVERIFY(!WholeFileWriter::describe(WriteError(error)).isEmpty());
    }

    // A writer dropped before it is committed writes nothing.
    void anUncommittedWriterLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("buchungen.csv"));
        QVERIFY(writeFile(path, "alt", 0600));
        {
            // write() puts the bytes into another file beside the path, and the destructor at the
            // end of the block removes it because commit() was not called.
            WholeFileWriter out(path);
            QVERIFY(out.open());
            QVERIFY(out.write("neu und halb"));
        }
        QCOMPARE(contentOf(path), QByteArray("alt"));
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("buchungen.csv")});
    }

    // A writer killed before its rename leaves its new file behind, marked
    // with the program's mark, its process and its computer. The next write to
    // the same path, or the sweep of the settings folder at the start, removes
    // it once its process has ended; files of the user named alike stay,
    // whatever their suffix, in the settings folder as anywhere else.
    void onlyTheProgramsLeftoversAreSwept_data()
    {
        QTest::addColumn<QString>("name"); // %1: an ended process, %2: this one, %3: this computer, %4: another
        QTest::addColumn<QString>("sweep"); // "write" to options.ini, or "start"
        QTest::addColumn<bool>("settingsFolder");
        QTest::addColumn<bool>("removed");
        // A removable name is a dot, the file's name, .fenu-, the process id, the computer's id
        // and six letters or digits, the last three joined by hyphens. The cases that stay lack
        // the mark, have a wrong ending, or name a process or computer that does not qualify.
        const struct
        {
            const char* row;
            QString name;
            bool removed;
        } cases[] = {
            {"marked, process ended", QStringLiteral(".options.ini.fenu-%1-%3-Ab3xY9"), true},
            {"marked, process runs", QStringLiteral(".options.ini.fenu-%2-%3-Ab3xY9"), false},
            {"marked, another computer", QStringLiteral(".options.ini.fenu-%1-%4-Ab3xY9"), false},
            {"unmarked six", QStringLiteral(".options.ini.Ab3xY9"), false},
            {"user's digits", QStringLiteral(".options.ini.123456"), false},
            {"user's backup", QStringLiteral(".options.ini.backup"), false},
            {"user's BACKUP", QStringLiteral(".options.ini.BACKUP"), false},
            {"user's kopie1", QStringLiteral(".options.ini.kopie1"), false},
            {"user's Sicherung", QStringLiteral(".options.ini.Sicherung"), false},
            {"user's alt", QStringLiteral(".options.ini.alt"), false},
            {"user's seven", QStringLiteral(".options.ini.backup7"), false},
            {"marked with a dot", QStringLiteral(".options.ini.fenu-%1-%3-Ab.xY9"), false},
            {"marked, process 0", QStringLiteral(".options.ini.fenu-0-%3-Ab3xY9"), false},
        };
        // Each case makes three rows, so the 13 cases give 39; the 4 rows after the loop bring the
        // table to 43.
        for (const auto& c : cases) {
            QTest::newRow(qPrintable(QStringLiteral("%1, beside an export").arg(QLatin1String(c.row))))
                << c.name << QStringLiteral("write") << false << c.removed;
            QTest::newRow(qPrintable(QStringLiteral("%1, settings").arg(QLatin1String(c.row))))
                << c.name << QStringLiteral("write") << true << c.removed;
            QTest::newRow(qPrintable(QStringLiteral("%1, settings at the start").arg(QLatin1String(c.row))))
                << c.name << QStringLiteral("start") << true << c.removed;
        }
        // A write to options.ini sweeps the leftovers of options.ini alone, so the one of fenu.ini
        // stays here and goes in the next row, where the whole folder is swept.
        QTest::newRow("another path's, at the write")
            << QStringLiteral(".fenu.ini.fenu-%1-%3-Ab3xY9") << QStringLiteral("write") << true << false;
        QTest::newRow("another path's, at the start")
            << QStringLiteral(".fenu.ini.fenu-%1-%3-Ab3xY9") << QStringLiteral("start") << true << true;
        // Between the leading dot and the mark there is no file name, so this does not count as a
        // leftover of a writer.
        QTest::newRow("no file name, at the start")
            << QStringLiteral("..fenu-%1-%3-Ab3xY9") << QStringLiteral("start") << true << false;
        QTest::newRow("a case save's, at the start")
            << QStringLiteral("fall.fenu.tmp-%1-%3-Ab3xY9") << QStringLiteral("start") << true << false;
    }

    void onlyTheProgramsLeftoversAreSwept()
    {
        QFETCH(QString, name);
        QFETCH(QString, sweep);
        QFETCH(bool, settingsFolder);
        QFETCH(bool, removed);
        const qint64 ended = FenuTest::endedProcessId();
        QVERIFY(ended > 0);
        // Picks an id that differs from this computer's, even if that happens to be 00000000.
        const QString another = vn_computerId() == QLatin1String("00000000") ? QStringLiteral("11111111")
                                                                              : QStringLiteral("00000000");
        name.replace(QLatin1String("%1"), QString::number(ended))
            .replace(QLatin1String("%2"), QString::number(QCoreApplication::applicationPid()))
            .replace(QLatin1String("%3"), vn_computerId())
            .replace(QLatin1String("%4"), another);
        QTemporaryDir temporary;
        // The settings folder outlives the row, unlike the temporary one, so the leftover and
        // options.ini are removed by hand at the end.
        const QString folder = settingsFolder ? KvoPlatformApi::Directories::settingsDir() : temporary.path();
        const QString leftover = QDir(folder).filePath(name);
        QVERIFY(writeFile(leftover, "abgebrochen", 0600));

        if (sweep == QLatin1String("write"))
            QVERIFY(UserFile::write(QDir(folder).filePath(QStringLiteral("options.ini")), "neu"));
        else
            WholeFileWriter::removeAllLeftovers(folder);
        QCOMPARE(!QFileInfo::exists(leftover), removed);
        QFile::remove(leftover);
        QFile::remove(QDir(folder).filePath(QStringLiteral("options.ini")));
    }

    // A leftover's name alone takes nothing: what stands there must be a
    // plain file that no writer holds (a link's target stays as it was).
    void onlyPlainUnheldLeftoversAreSwept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link") << QStringLiteral("link");
        QTest::newRow("pipe") << QStringLiteral("pipe");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("held") << QStringLiteral("held");
    }

    void onlyPlainUnheldLeftoversAreSwept()
    {
        QFETCH(QString, kind);
        const qint64 ended = FenuTest::endedProcessId();
        QVERIFY(ended > 0);
        QTemporaryDir dir;
        // The name is one that would be swept if a plain, unheld file stood there: marked, of this
        // computer and of an ended process. What differs between the rows is the thing behind the
        // name.
        const QString leftover
            = dir.filePath(QStringLiteral(".options.ini.fenu-%1-%2-Ab3xY9").arg(ended).arg(vn_computerId()));
        const QString target = dir.filePath(QStringLiteral("ziel"));
        QVERIFY(writeFile(target, "bleibt", 0600));
        // Declared outside the branch, because the lock ends when the handle is closed. A flock
        // belongs to the open file, not to the process, so the writer in this same process meets
        // it as if it were another's.
        QFile held(leftover);
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(target, leftover));
        else if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(leftover).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(leftover));
        else
            QVERIFY(writeFile(leftover, "in Arbeit", 0600) && held.open(QIODevice::ReadOnly)
                    && ::flock(held.handle(), LOCK_EX) == 0);

        QVERIFY(UserFile::write(dir.filePath(QStringLiteral("options.ini")), "neu"));
        QCOMPARE(WholeFileWriter::removeAllLeftovers(dir.path()), 0);
        // exists() follows a link, so isSymLink() is asked first to find the link itself.
        QVERIFY(QFileInfo(leftover).isSymLink() || QFileInfo::exists(leftover));
        QCOMPARE(contentOf(target), QByteArray("bleibt"));
    }

    // A medium without locks (NFS without a lock daemon) is written without
    // them, and swept of nothing; any other failure of the lock keeps the
    // old file and says so.
    void aMediumWithoutLocksIsWrittenWithout_data()
    {
        QTest::addColumn<int>("errnum");
        QTest::addColumn<bool>("written");
        QTest::newRow("no locks") << int(ENOLCK) << true;
        QTest::newRow("not supported") << int(EOPNOTSUPP) << true;
        QTest::newRow("input/output error") << int(EIO) << false;
    }

    void aMediumWithoutLocksIsWrittenWithout()
    {
        QFETCH(int, errnum);
        QFETCH(bool, written);
        const qint64 ended = FenuTest::endedProcessId();
        QVERIFY(ended > 0);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.csv"));
        QVERIFY(writeFile(path, "alt", 0600));
        // This leftover meets the conditions for removal, an ended process and this computer, yet
        // stays in all three rows: without a working lock nothing tells whether a writer still
        // holds it.
        const QString leftover
            = dir.filePath(QStringLiteral(".export.csv.fenu-%1-%2-Ab3xY9").arg(ended).arg(vn_computerId()));
        QVERIFY(writeFile(leftover, "abgebrochen", 0600));

        // The failure is set for the whole process, so it is taken back right after the attempt
        // and before a check can leave the function.
        FileLock::setFailureForTests(errnum);
        WholeFileWriter out(path);
        const bool ok = out.open() && out.write("neu") && out.commit();
        FileLock::setFailureForTests(0);
        QCOMPARE(ok, written);
        QCOMPARE(contentOf(path), written ? QByteArray("neu") : QByteArray("alt"));
        if (!written)
            QCOMPARE(out.error(), WriteError::Failed);
        QVERIFY(QFileInfo::exists(leftover));
    }

    // A writer at work holds its new file: a write to the same path in
    // between leaves it, and it still puts its file in place.
    void aWriterAtWorkSurvivesAnotherWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("options.ini"));
        // Its new file carries the mark of a process that is running, this one, and is held
        // besides, so the sweep in the write below passes it by.
        WholeFileWriter atWork(path);
        QVERIFY(atWork.open());
        QVERIFY(atWork.write("noch nicht fertig"));

        QVERIFY(UserFile::write(path, "neu"));
        QCOMPARE(contentOf(path), QByteArray("neu"));
        QCOMPARE(entriesOf(dir.path()).size(), 2);
        QVERIFY(atWork.commit());
        QCOMPARE(contentOf(path), QByteArray("noch nicht fertig"));
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("options.ini")});
    }

    // A name of the greatest length the medium takes is written (its new
    // file's name is shortened to fit); a longer one is refused as too long.
    void namesUpToTheMediumsLengthAreWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        // A dot, 248 bytes of name and the 6 of .fenu- already make 255, the limit, with no room
        // for the process id, so the new file's name must be shortened.
        QTest::newRow("248 bytes") << QString(248, QLatin1Char('a')) << true;
        QTest::newRow("255 bytes") << QString(255, QLatin1Char('b')) << true;
        // In UTF-8, 127 letters of 2 bytes and one of 1 byte make 255 bytes, though only 128
        // characters: the limit counts bytes, and the shortening must reckon with them.
        QTest::newRow("255 bytes in two-byte letters") << QString(127, QChar(0xe4)) + QLatin1Char('c') << true;
        QTest::newRow("256 bytes") << QString(256, QLatin1Char('d')) << false;
    }

    void namesUpToTheMediumsLengthAreWritten()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        WriteError error = WriteError::None;
        QCOMPARE(UserFile::write(path, "inhalt", &error), written);
        QCOMPARE(error, written ? WriteError::None : WriteError::NameTooLong);
        if (written)
            QCOMPARE(contentOf(path), QByteArray("inhalt"));
        QCOMPARE(entriesOf(dir.path()).size(), written ? 1 : 0);
        QCOMPARE(WholeFileWriter::describe(WriteError::NameTooLong), QStringLiteral("Der Dateiname ist zu lang."));
    }

    // The same on a real full medium (ENOSPC, as the user's disk gives it):
    // a file below the size a buffered writer keeps back and one that fills
    // the last free blocks part-way fail and leave the old file; a file that
    // fits is put in place whole.
    void aFullFileSystemKeepsTheOldFile_data()
    {
        QTest::addColumn<qint64>("room"); // free bytes left on the medium
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fits");
        QTest::newRow("a settings file, no block free") << qint64(0) << 200 << false;
        QTest::newRow("a filing, no block free") << qint64(0) << 10900 << false;
        QTest::newRow("room for a part") << qint64(8192) << 20000 << false;
        // The old file keeps its blocks until the new one is in place, so the free room has to
        // hold all of the new one: 8193 bytes fail with 8192 free, and 8192 fit exactly.
        QTest::newRow("room for all but a byte") << qint64(8192) << 8193 << false;
        QTest::newRow("room for all of it") << qint64(8192) << 8192 << true;
    }

    void aFullFileSystemKeepsTheOldFile()
    {
        QFETCH(qint64, room);
        QFETCH(int, size);
        QFETCH(bool, fits);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("klein"));
        // Declared after dir, so it is destroyed first, before QTemporaryDir removes the folder it
        // is mounted on.
        FenuTest::SmallFileSystem medium(folder, 256 * 1024);
        if (!medium.isMounted())
            QSKIP("no right to mount a small file system");
        const QString path = QDir(folder).filePath(QStringLiteral("outbox.json"));
        const QString copied = QDir(folder).filePath(QStringLiteral("kopie.json"));
        const QByteArray old = "alter Inhalt\n";
        QVERIFY(writeFile(path, old, 0600));
        QVERIFY(writeFile(copied, old, 0600));
        const QString source = dir.filePath(QStringLiteral("quelle"));
        const QByteArray bytes(size, 'n');
        QVERIFY(writeFile(source, bytes, 0600));
        // Filled last, because the two old files need room of their own.
        QVERIFY(medium.fill(room));
        const QStringList before = entriesOf(folder);

        // Starts as Failed, so that the row that fits proves that a success sets the reason to
        // None.
        WriteError written = WriteError::Failed;
        WriteError copyError = WriteError::Failed;
        QCOMPARE(UserFile::write(path, bytes, &written), fits);
        QCOMPARE(int(written), int(fits ? WriteError::None : WriteError::DiskFull));
        QCOMPARE(contentOf(path), fits ? bytes : old);
        // The write has used the room, so the copy, which expects a full medium, is tried in the
        // failing rows alone.
        if (fits)
            return;
        QCOMPARE(UserFile::copy(source, copied, &copyError), false);
        QCOMPARE(int(copyError), int(WriteError::DiskFull));
        QCOMPARE(contentOf(copied), old);
        QCOMPARE(entriesOf(folder), before);
    }

    void foldersArePrivateWhateverTheUmask()
    {
        const FenuTest::Umask open(0);
        QTemporaryDir dir;
        const QString deep = dir.filePath(QStringLiteral("daten/fenu/autosave"));
        QVERIFY(UserFile::makeFolder(deep));
        // The levels made on the way must be as narrow as the deepest; a plain mkdir under this
        // umask would leave them 0777.
        for (const QString& folder : {dir.filePath(QStringLiteral("daten")), dir.filePath(QStringLiteral("daten/fenu")), deep})
            QCOMPARE(modeOf(folder), mode_t(0700));

        // A folder that exists keeps its mode, unless it is made private.
        const QString shared = dir.filePath(QStringLiteral("Dokumente"));
        QVERIFY(QDir().mkdir(shared) && ::chmod(QFile::encodeName(shared).constData(), 0755) == 0);
        QVERIFY(UserFile::makeFolder(shared));
        QCOMPARE(modeOf(shared), mode_t(0755));
        QVERIFY(UserFile::makePrivateFolder(shared));
        QCOMPARE(modeOf(shared), mode_t(0700));
    }

    void userFoldersArePrivateWhateverTheUmask()
    {
        const FenuTest::Umask open(0);
        QTemporaryDir root;
        const QByteArray home = qgetenv(Directories::homeVariable());
        // Points the program's home at a folder that does not exist yet, so that the calls below
        // have to make it and the folders under it.
        qputenv(Directories::homeVariable(), QFile::encodeName(root.filePath(QStringLiteral("home"))));
        const QStringList folders{Directories::settingsDir(), Directories::dataDir(), Directories::documentsDir(),
                                  Directories::saveDir(), Directories::tempDir(), root.filePath(QStringLiteral("home"))};
        // Set back before the checks, as a failed one returns at once and would leave later tests
        // in a home that QTemporaryDir has deleted.
        qputenv(Directories::homeVariable(), home);
        for (const QString& folder : folders)
            QVERIFY2(modeOf(folder) == 0700, qPrintable(folder));
    }

    // The temporary folder is used only as the user's own folder: one made
    // open to others is narrowed, a link or another user's folder in its
    // place gives way to a folder in the user's data folder.
    void temporaryFolderIsCheckedBeforeUse_data()
    {
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("used");
        QTest::newRow("own folder open to all") << QStringLiteral("open") << true;
        QTest::newRow("a link to another folder") << QStringLiteral("link") << false;
        QTest::newRow("another user's folder") << QStringLiteral("foreign") << false;
    }

    void temporaryFolderIsCheckedBeforeUse()
    {
        QFETCH(QString, found);
        QFETCH(bool, used);
        if (found == QLatin1String("foreign") && ::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        QTemporaryDir root;
        const QString temp = root.filePath(QStringLiteral("temp"));
        const QString other = root.filePath(QStringLiteral("fremd"));
        // Open to all, so that a chmod that went through the link would show: its mode must still
        // be 0777 at the end.
        QVERIFY(QDir().mkdir(other) && ::chmod(QFile::encodeName(other).constData(), 0777) == 0);
        if (found == QLatin1String("link"))
            QVERIFY(QFile::link(other, temp));
        else
            QVERIFY(QDir().mkdir(temp) && ::chmod(QFile::encodeName(temp).constData(), 0777) == 0);
        if (found == QLatin1String("foreign"))
            QCOMPARE(::chown(QFile::encodeName(temp).constData(), 4242, 4242), 0);
        const QByteArray home = qgetenv(Directories::homeVariable());
        qputenv(Directories::homeVariable(), QFile::encodeName(root.path()));
        const QString chosen = Directories::tempDir();
        // Asked while the variable still names this home, since the fallback is expected below its
        // data folder.
        const QString data = Directories::dataDir();
        qputenv(Directories::homeVariable(), home);

        QCOMPARE(chosen, used ? temp : data + QStringLiteral("/temp"));
        QCOMPARE(modeOf(chosen), mode_t(0700));
        QCOMPARE(modeOf(other), mode_t(0777));
    }

    // A file the user chose may be reached through a link; a pipe is never
    // waited on.
    void chosenFilesAreRegularFilesOnly()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("brief.html"));
        QVERIFY(writeFile(file, "<p>Brief</p>", 0644));
        QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("verknuepft.html"))));
        // readChosen follows the link that read refuses in strangersAtThePathAreRefused, and the
        // 12 bytes lie within the cap of 100.
        QCOMPARE(UserFile::readChosen(dir.filePath(QStringLiteral("verknuepft.html")), 100).bytes,
                 QByteArray("<p>Brief</p>"));
        QVERIFY(UserFile::copy(dir.filePath(QStringLiteral("verknuepft.html")), dir.filePath(QStringLiteral("kopie"))));
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("kopie"))), QByteArray("<p>Brief</p>"));

        const QString pipe = dir.filePath(QStringLiteral("pipe.html"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Opening a pipe for reading would wait for a writer, so the kind has to be found out
        // without such a wait.
        QCOMPARE(int(UserFile::readChosen(pipe, 100).state), int(UserFile::State::NotRegular));
        QVERIFY(!UserFile::copy(pipe, dir.filePath(QStringLiteral("kopie2"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("kopie2"))));
    }
};

// The .moc file below defines what Q_OBJECT declares for a class in a .cpp file, so it is included
// after the class.
FENU_TEST_MAIN(UserFileTest)

#include "tst_userfile.moc"
