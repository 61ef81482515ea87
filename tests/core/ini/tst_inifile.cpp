// The settings files as IniFile writes them: QSettings reads back every value
// as written, and IniFile reads what QSettings wrote.
#include "fenutest.h"

#include "core/files/fileidentity.h"
#include "core/ini/inifile.h"
#include "core/ini/settingsfilecheck.h"
#include "core/ini/settingswriter.h"
#include "base/dirs/directories.h"
#include "base/files/filelock.h"
#include "base/files/localprocess.h"
#include "base/files/wholefilewriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRect>
#include <QSettings>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

Q_DECLARE_METATYPE(QVariant)

class IniFileTest : public QObject
{
    Q_OBJECT

    QString path(const QString& name) const { return QDir(FenuTest::homeDir()).filePath(name); }

private slots:
    void init() { IniFile::forgetAll(); }

    // Values that QSettings would quote, escape or read as a list or a byte
    // array, in keys and sections that need escaping, both ways.
    void valuesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("type letter and amount") << "Printer/Betrag" << QVariant(QStringLiteral("W:1234.56"));
        QTest::newRow("commas, semicolon, equals") << "Default/Text" << QVariant(QStringLiteral("a, b; c = d"));
        QTest::newRow("quotes and backslash") << "Default/Pfad" << QVariant(QStringLiteral("S:\"C:\\Daten\\x\""));
        QTest::newRow("blanks at both ends") << "Default/Leer" << QVariant(QStringLiteral("  zwei  "));
        QTest::newRow("line breaks and tab") << "Default/Zeilen" << QVariant(QStringLiteral("Zeile 1\nZeile 2\r\tEnde"));
        QTest::newRow("umlauts then hex digits") << "Default/Name" << QVariant(QStringLiteral("Müller äb12 €f"));
        QTest::newRow("control character then digit") << "Default/Steuer" << QVariant(QString(QChar(1)) + "7");
        QTest::newRow("leading at sign") << "Default/Mail" << QVariant(QStringLiteral("@ByteArray(nein)"));
        QTest::newRow("empty text") << "Default/Nichts" << QVariant(QString());
        QTest::newRow("key with blanks, umlaut, percent")
            << "Private/Größe in % (neu)" << QVariant(QStringLiteral("S:1"));
        QTest::newRow("section named General") << "General/x" << QVariant(QStringLiteral("1"));
        QTest::newRow("top-level key") << "edition" << QVariant(QStringLiteral("17"));
        QTest::newRow("array entry") << "Default/Liste/2/Pfad" << QVariant(QStringLiteral("S:/tmp/a b"));
        QTest::newRow("window geometry bytes")
            << "MainWindow/geometry" << QVariant(QByteArray("\x01\xd9\xd0\xcb\x00\x03\x00\x00\x00\x00\x00\x00,\"\\", 15));
        QTest::newRow("number") << "fenu%202018/TestFlags" << QVariant(4);
        QTest::newRow("list") << "Start/Liste" << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b c")});
        QTest::newRow("rectangle") << "Fenster/Rahmen" << QVariant(QRect(1, 2, 3, 4));
    }

    void valuesReadBackAsWritten()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        // A number comes back as its text, as from any INI file.
        const QVariant expected = value.type() == QVariant::Int ? QVariant(value.toString()) : value;

        const QString written = path(QStringLiteral("geschrieben.ini"));
        QFile::remove(written);
        const std::shared_ptr<IniFile> ini = IniFile::of(written);
        ini->setValue(QStringLiteral("Default/Nachbar"), QStringLiteral("S:da"));
        ini->setValue(key, value);
        QVERIFY(ini->save());
        {
            const QSettings read(written, QSettings::IniFormat);
            QCOMPARE(read.status(), QSettings::NoError);
            QCOMPARE(read.value(key), expected);
            QCOMPARE(read.value(QStringLiteral("Default/Nachbar")).toString(), QStringLiteral("S:da"));
            QCOMPARE(read.allKeys().size(), 2);
        }

        const QString fromQt = path(QStringLiteral("qt.ini"));
        QFile::remove(fromQt);
        {
            QSettings write(fromQt, QSettings::IniFormat);
            write.setValue(key, value);
        }
        QCOMPARE(IniFile::of(fromQt)->value(key), expected);
        QVERIFY(IniFile::of(fromQt)->readCleanly());
    }

    // A change made elsewhere (another program, the user) stays beside this
    // file's own changes; a removed key takes its array entries along.
    void saveKeepsWhatChangedOnDisk()
    {
        const QString file = path(QStringLiteral("geteilt.ini"));
        QFile::remove(file);
        const std::shared_ptr<IniFile> ini = IniFile::of(file);
        ini->setValue(QStringLiteral("Default/Liste/size"), 2);
        ini->setValue(QStringLiteral("Default/Liste/1/a"), QStringLiteral("x"));
        ini->setValue(QStringLiteral("Default/Liste/2/a"), QStringLiteral("y"));
        QVERIFY(ini->save());
        {
            QSettings other(file, QSettings::IniFormat);
            other.setValue(QStringLiteral("Fremd/Wert"), QStringLiteral("von außen"));
        }
        ini->remove(QStringLiteral("Default/Liste"));
        ini->setValue(QStringLiteral("Default/Eigen"), QStringLiteral("S:1"));
        QVERIFY(ini->save());

        const QSettings read(file, QSettings::IniFormat);
        QCOMPARE(read.allKeys(), (QStringList{QStringLiteral("Default/Eigen"), QStringLiteral("Fremd/Wert")}));
        QCOMPARE(ini->childGroups(QString()), (QStringList{QStringLiteral("Default"), QStringLiteral("Fremd")}));
        QCOMPARE(ini->childKeys(QStringLiteral("Default")), QStringList{QStringLiteral("Eigen")});
    }

    // Two programs saving one file at once (here two objects of it, each
    // with its own view of the file, on two threads): every key each of them
    // set is in the file, and every save said so.
    void twoWritersKeepBothKeySets()
    {
        const QString file = path(QStringLiteral("zwei.ini"));
        QFile::remove(file);
        const std::shared_ptr<IniFile> first = IniFile::of(file);
        IniFile::forgetAll();
        const std::shared_ptr<IniFile> second = IniFile::of(file);
        QVERIFY(first != second);
        constexpr int kKeys = 200;
        std::atomic<int> failed{0};
        const auto writeKeys = [&failed](IniFile* ini, const QString& section) {
            for (int i = 0; i < kKeys; ++i) {
                ini->setValue(QStringLiteral("%1/k%2").arg(section).arg(i), QStringLiteral("S:%1").arg(i));
                if (!ini->save())
                    ++failed;
            }
        };
        std::thread one(writeKeys, first.get(), QStringLiteral("Eins"));
        std::thread two(writeKeys, second.get(), QStringLiteral("Zwei"));
        one.join();
        two.join();
        QCOMPARE(failed.load(), 0);
        const QSettings read(file, QSettings::IniFormat);
        QCOMPARE(read.allKeys().size(), 2 * kKeys);
        QCOMPARE(read.value(QStringLiteral("Eins/k199")).toString(), QStringLiteral("S:199"));
        QCOMPARE(read.value(QStringLiteral("Zwei/k0")).toString(), QStringLiteral("S:0"));
    }

    // A value the file holds already, and the removal of a key it does not
    // hold, leave the file unwritten.
    void onlyAChangedValueIsWritten()
    {
        const QString file = path(QStringLiteral("gleich.ini"));
        QFile::remove(file);
        const std::shared_ptr<IniFile> ini = IniFile::of(file);
        ini->setValue(QStringLiteral("Fenster/Breite"), 800);
        ini->setValue(QStringLiteral("Fenster/Titel"), QStringLiteral("Fall"));
        QVERIFY(ini->save());
        const FileIdentity written = FileIdentity::of(file);
        IniFile::forgetAll();
        const std::shared_ptr<IniFile> again = IniFile::of(file);
        again->setValue(QStringLiteral("Fenster/Breite"), 800);
        again->setValue(QStringLiteral("Fenster/Titel"), QStringLiteral("Fall"));
        again->remove(QStringLiteral("Fenster/Hoehe"));
        again->remove(QStringLiteral("Liste"));
        QVERIFY(!again->hasChanges());
        QVERIFY(again->save());
        QVERIFY(FileIdentity::of(file).sameAs(written));
        again->setValue(QStringLiteral("Fenster/Breite"), 801);
        QVERIFY(again->hasChanges());
    }

    // Saves behind the window: the writer's thread sweeps the settings
    // folder's leftovers first, writes each file with every change made
    // before its turn (a whole file as last asked for), and a failure is
    // reported on the window's thread, once per file however often it is
    // tried.
    void theWriterSavesBehindTheWindow()
    {
        const QString folder = KvoPlatformApi::Directories::settingsDir();
        const qint64 ended = FenuTest::endedProcessId();
        QVERIFY(ended > 0);
        const QString leftover = QDir(folder).filePath(
            QStringLiteral(".alt.ini.fenu-%1-%2-Ab3xY9").arg(ended).arg(vn_computerId()));
        {
            QFile file(leftover);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString missing = path(QStringLiteral("fehlt"));
        SettingsFileCheck::reset();
        bool toldOnWindowThread = false;
        SettingsFileCheck::setProblemListener(
            [&toldOnWindowThread] { toldOnWindowThread = QThread::currentThread() == qApp->thread(); });

        SettingsWriter::start(folder);
        const std::shared_ptr<IniFile> ini = IniFile::of(QDir(folder).filePath(QStringLiteral("hinten.ini")));
        for (int i = 0; i < 50; ++i) {
            ini->setValue(QStringLiteral("Liste/k%1").arg(i), i);
            SettingsWriter::save(ini);
        }
        const QString list = QDir(folder).filePath(QStringLiteral("liste.xml"));
        QVERIFY(SettingsWriter::write(list, "<erste/>"));
        QVERIFY(SettingsWriter::write(list, "<zweite/>"));
        const std::shared_ptr<IniFile> refused = IniFile::of(QDir(missing).filePath(QStringLiteral("nie.ini")));
        for (int i = 0; i < 3; ++i) {
            refused->setValue(QStringLiteral("Wert"), i);
            SettingsWriter::save(refused);
            QVERIFY(SettingsWriter::flush(std::chrono::seconds(20)));
        }
        SettingsWriter::stop();
        QCoreApplication::processEvents();
        SettingsFileCheck::setProblemListener({});

        QVERIFY(!QFile::exists(leftover));
        QFile written(list);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("<zweite/>"));
        QVERIFY(!ini->hasChanges());
        QCOMPARE(QSettings(ini->path(), QSettings::IniFormat).allKeys().size(), 50);
        const QList<SettingsFileCheck::Problem> problems = SettingsFileCheck::takeProblems();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().notWrittenBecause,
                 KvoPlatformApi::WholeFileWriter::describe(KvoPlatformApi::WriteError::NoFolder));
        QVERIFY(toldOnWindowThread);
        QVERIFY(refused->hasChanges());
    }

    // A write on its way is what a reader of its file finds, and a caller
    // can wait for it to land; a save of an INI file is read from its
    // object, so only a write of bytes answers.
    void aWriteOnItsWayIsReadAndWaitedFor()
    {
        const QString folder = KvoPlatformApi::Directories::settingsDir();
        const QString list = QDir(folder).filePath(QStringLiteral("unterwegs.xml"));
        const std::shared_ptr<IniFile> ini = IniFile::of(QDir(folder).filePath(QStringLiteral("unterwegs.ini")));
        QFile::remove(list);
        SettingsWriter::start(folder);
        SettingsWriter::holdForTests(true);
        QVERIFY(SettingsWriter::write(list, "<erste/>"));
        QVERIFY(SettingsWriter::write(QDir(folder).filePath(QStringLiteral("./unterwegs.xml")), "<zweite/>"));
        ini->setValue(QStringLiteral("Wert"), 1);
        SettingsWriter::save(ini);
        QByteArray waiting;
        QVERIFY(SettingsWriter::waiting(list, &waiting));
        QCOMPARE(waiting, QByteArray("<zweite/>"));
        QVERIFY(!SettingsWriter::waiting(ini->path(), &waiting));
        QVERIFY(!SettingsWriter::waitFor(list, std::chrono::milliseconds(0)));
        QVERIFY(!SettingsWriter::waitFor(ini->path(), std::chrono::milliseconds(0)));
        QVERIFY(!QFile::exists(list));

        SettingsWriter::holdForTests(false);
        QVERIFY(SettingsWriter::waitFor(list, std::chrono::seconds(20)));
        QVERIFY(SettingsWriter::waitFor(ini->path(), std::chrono::seconds(20)));
        QVERIFY(!SettingsWriter::waiting(list, &waiting));
        QFile written(list);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("<zweite/>"));
        QVERIFY(!ini->hasChanges());
        QVERIFY(SettingsWriter::stop());
        QFile::remove(list);
        QFile::remove(ini->path());
    }

    // The end of the run waits a limited time: what is not written by then
    // is named, and the old file stays.
    void aStopAtItsLimitNamesWhatWasNotWritten()
    {
        const QString folder = KvoPlatformApi::Directories::settingsDir();
        const QString list = QDir(folder).filePath(QStringLiteral("liegen.xml"));
        QFile::remove(list);
        SettingsFileCheck::reset();
        SettingsWriter::start(folder);
        SettingsWriter::holdForTests(true);
        QVERIFY(SettingsWriter::write(list, "<nie/>"));
        QVERIFY(SettingsWriter::stop(std::chrono::milliseconds(0)));
        QVERIFY(!QFile::exists(list));
        const QList<SettingsFileCheck::Problem> problems = SettingsFileCheck::takeProblems();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().path, list);
        QCOMPARE(problems.first().notWrittenBecause,
                 KvoPlatformApi::WholeFileWriter::describe(KvoPlatformApi::WriteError::Unfinished));
    }

    // The settings folder's lock held by another program (one frozen in a
    // save) holds a save up only so long; a medium without locks is written
    // without. Either way the save lands whole.
    void aFolderLockHeldOrMissingDoesNotStopTheSave_data()
    {
        QTest::addColumn<int>("lockFailure"); // 0: held by another open file
        QTest::newRow("held by another program") << 0;
        QTest::newRow("medium without locks") << int(ENOLCK);
    }

    void aFolderLockHeldOrMissingDoesNotStopTheSave()
    {
        QFETCH(int, lockFailure);
        const QString file = path(QStringLiteral("gesperrt.ini"));
        QFile::remove(file);
        const int folder = ::open(QFile::encodeName(FenuTest::homeDir()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folder >= 0);
        if (lockFailure == 0)
            QCOMPARE(::flock(folder, LOCK_EX), 0);
        KvoPlatformApi::FileLock::setFailureForTests(lockFailure);
        const std::shared_ptr<IniFile> ini = IniFile::of(file);
        ini->setValue(QStringLiteral("Wert"), QStringLiteral("da"));
        KvoPlatformApi::WriteError error = KvoPlatformApi::WriteError::Failed;
        const bool saved = ini->save(&error);
        KvoPlatformApi::FileLock::setFailureForTests(0);
        ::close(folder);
        QVERIFY(saved);
        QCOMPARE(error, KvoPlatformApi::WriteError::None);
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("Wert")).toString(), QStringLiteral("da"));
    }

    // exit() while saves wait (Qt's when the display server is gone): the
    // writer's thread writes them and ends before the statics go, and the
    // process ends with its own status.
    void exitWhileSavesWaitEndsTheWriterFirst()
    {
        QTemporaryDir folder;
        QProcess program;
        program.start(QStringLiteral(FENU_EXIT_AT_WORK), {QStringLiteral("settings"), folder.path()});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 3);
        QFile written(QDir(folder.path()).filePath(QStringLiteral("zuletzt.xml")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("<zuletzt/>"));
    }
};

FENU_TEST_MAIN(IniFileTest)
#include "tst_inifile.moc"
