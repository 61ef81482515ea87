/*
 * Checks that a tax case written to its SQLite file and read back is the same case, and that
 * damaged, foreign or crafted files are refused without touching what is open. A test usually
 * fills a case in a slot, saves it, sometimes edits the file by SQL or raw bytes, then loads it
 * and compares values, result code and the file itself. The preload tests add a read that starts
 * on another thread before the load, with promises, futures and timeouts fixing the order of
 * events. All tests share one temporary folder and the default slot, so they depend on each
 * other's cleaning up and on init() resetting the program mode and the save hook.
 */
#include "core/data/datentyp.h"
#include "core/model/datenbaseentry.h"
#include "fenutest.h"
#include "umask.h"
#include "filesizelimit.h"
#include "smallfilesystem.h"

#include "core/data/tabliste.h"
#include "casefilefixture.h"

#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "base/files/wholefilewriter.h"
#include "base/files/localprocess.h"
#include "base/log/vnlog.h"

#include "core/case/casefileerror.h"
#include "core/case/casefileformat.h"
#include "core/case/casefileleftovers.h"
#include "core/case/casefileversion.h"
#include "core/case/casepreloader.h"
#include "core/case/caseprogrammode.h"
#include "core/case/caserecordpieces.h"
#include "core/case/casestore.h"
#include "core/case/formmarks.h"
#include "core/case/protokoll.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>


using CaseFileFixture::contentsOf;
using CaseFileFixture::headerUpdate;
using CaseFileFixture::runSql;
using CaseFileFixture::writeBytes;

namespace {

// Field that many tests edit to tell old content from new: fillCase() sets it to 1970-05-01, so
// any other date read back shows which save, or which case in memory, a value came from.
const QString kBirthday = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum");

// A case with a value of every type (a table with a text cell and an empty row), properties, filters and visited forms.
Steuer* fillCase(ProjektIndex slot)
{
    // The slot holds the case and the returned pointer only refers to it, so callers give up the
    // case through DeleteSteuerPtr() or by putting a new one in the slot.
    Steuer* steuer = vn_neuesProjekt(slot);
    steuer->setProgramMode(PROGRAM_MODE::EST);
    steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Jürgen"));
    steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Muster"));
    steuer->setValue(kBirthday, DatenTyp(QDate(1970, 5, 1)));
    steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Kinder"), DatenTyp(-3));
    // 4294967295 is 2^32 - 1, the largest 32-bit unsigned number. If it passed through a signed
    // int on its way to the file or back, it would return as -1.
    steuer->setValue(QStringLiteral("Aa_[F]\\Aa0001_\\aa1_Steuernummer"), DatenTyp(4294967295u));
    steuer->setValue(QStringLiteral("Aa_[F]\\Aa0001_\\aa1_Verheiratet"), DatenTyp(true));
    steuer->setValue(QStringLiteral("Ad_[M]\\Ad0020_(2)\\ad20_Betrag"), DatenTyp::amount(1234.56));
    // In binary doubles 0.1 + 0.2 is 0.30000000000000004, not 0.3. The sum comes back equal only
    // if the file keeps 17 significant digits.
    steuer->setValue(QStringLiteral("Ad_[M]\\Ad0020_(2)\\ad20_Satz"), DatenTyp(0.1 + 0.2));
    // The line break, both kinds of quotes, the semicolon and the SQL comment sign would break a
    // statement pasted together from text, so this value shows that texts are stored as data.
    steuer->setValue(QStringLiteral("Ad_[M]\\Ad0020_(2)\\ad20_Notiz"), DatenTyp::longText(QStringLiteral("Zeile 1\nZeile 2 ' \" ; --")));
    // An empty value that still has a type: the reload must bring back the Date type although
    // there is no date to store.
    steuer->setValue(QStringLiteral("Ad_[M]\\Ad0020_(2)\\ad20_Leer"), DatenTyp::ofType(DatenTyp::Date));
    steuer->setValue(QStringLiteral("Ad_[M]\\Ad0020_(2)\\ad20_Tabelle"),
                     DatenTyp::table(TabListeSum({Zeile({DatenTyp::amount(10000), DatenTyp("\"]; --")}), Zeile()})));
    // A default-constructed value, in contrast to the empty date above, which was given a type.
    // The reload test compares its type as well.
    steuer->setValue(QStringLiteral("Losst_[M]\\ElsterBDSListe_[1]\\Generisch"), DatenTyp());
    steuer->setProperty(QStringLiteral("FallUrspruenglicherModi"), DatenTyp(1));
    steuer->setProperty(OptionKey::Musterfall, DatenTyp(false));
    steuer->setProperty(QStringLiteral("FallUrspruenglicherName"), DatenTyp("Fall Muster"));
    steuer->setMainFilter(0x5);
    steuer->setSubFilter(-3);
    // Two visited forms with different flags, so that a reload which loses or swaps the flag is
    // noticed.
    steuer->addVisitedNode(vnPath(QStringLiteral("AA[M]\\AA0001")), false);
    steuer->addVisitedNode(vnPath(QStringLiteral("AA[F]\\AA0001")), true);
    return steuer;
}

// A data path of that many segments: records "Aa_\Ab_\..." and a field.
QString deepPath(int segments)
{
    // The loop makes segments - 1 records and the field name is the last segment, so deepPath(3)
    // gives R1_, R2_ and wert joined by the separator. Tests pass vnPath::kMaxDepth and kMaxDepth
    // + 1 to stand exactly on and just over the limit.
    QStringList parts;
    for (int i = 1; i < segments; ++i)
        parts.append(QStringLiteral("R%1_").arg(i));
    parts.append(QStringLiteral("wert"));
    return parts.join(vnPath::separator());
}

// Contents that differ from the fixture's defaults in the last name alone. Tests write several
// such files and tell from the name they load which file was really read.
CaseFileFixture::CaseContents namedCase(const QString& lastName)
{
    CaseFileFixture::CaseContents contents;
    contents.last = lastName;
    return contents;
}

// The whole case as text lines, so that two cases can be compared in one step, including the order
// of their values.
QStringList dumpOf(const Steuer* steuer)
{
    QStringList lines;
    steuer->dump(&lines);
    return lines;
}

// The page of the file that holds the table's rows (small tables fit in one).
int rootPageOf(const QString& path, const QString& table)
{
    // Stays 0 when the file does not open or has no such table. SQLite counts pages from 1, so 0
    // cannot be taken for a real page.
    int page = 0;
    {
        // The inner block destroys the query and the connection object before removeDatabase()
        // below. Qt warns and leaves queries unusable when a connection is removed while objects
        // still refer to it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(table))
            && query.next())
            page = query.value(0).toInt();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return page;
}

// Overwrites one page (page size from the file's header) after its first bytes.
QByteArray withPageOverwritten(const QByteArray& file, int page)
{
    // SQLite keeps the page size big-endian at offset 16. Bytes 0x10 0x00 give 16 * 256 + 0 =
    // 4096. The cast to uchar matters because a signed char of 0x80 or more would turn negative
    // and spoil the sum.
    const int pageSize = (uchar(file.at(16)) << 8) | uchar(file.at(17));
    // Pages are counted from 1. With 4096-byte pages, page 3 begins at 8192 and the overwriting at
    // 8208. The 16 bytes kept hold the start of the page's own header, so the page still looks
    // like a table page while its content is garbage.
    const int start = (page - 1) * pageSize + 16;
    // Replaces exactly pageSize - 16 bytes, so the file keeps its length and the other pages keep
    // their places. The damage is then confined to one table and is not mistaken for a truncated
    // file.
    return file.left(start) + QByteArray(pageSize - 16, '\xff') + file.mid(start + pageSize - 16);
}

} // namespace

// Each private slot is a test that Qt calls by itself, in the order of declaration. A slot whose
// name ends in _data supplies the rows for the test of the same name, which then runs once per
// row.
class CaseStoreTest : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run, deleted with the test object. Files of earlier tests stay in
    // it unless they are removed, so a test that lists a whole folder either relies on that
    // cleanup or makes a folder of its own.
    QTemporaryDir m_dir;
    // The default slot, which is also the active one unless a test changes that. Its case is not
    // discarded between tests, so a test that needs a known case here first calls fillCase() or
    // vn_neuesProjekt().
    const ProjektIndex m_slot = ProjektIndex::defaultIndex();

    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // A saved case file made through the store.
    QString savedCase(const QString& name)
    {
        // Works in a free slot and empties it again, so the case in m_slot stays as the calling
        // test left it and the next search for a free slot finds the same one.
        const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
        fillCase(work);
        const QString path = filePath(name);
        const int result = CaseStore::save(path, work);
        DeleteSteuerPtr(work);
        // An empty path stands for a failed save, so that callers do not go on with a file that
        // was not written.
        return result == CaseFileOk ? path : QString();
    }

private slots:
    // Qt calls this before each test and each data row. A failed QCOMPARE returns from its test at
    // once, so a save hook or program mode set there could otherwise reach the next test.
    void init()
    {
        KVO::Project::reset();
        CaseStore::setSaveInterruptionForTests(nullptr);
    }

    // A property goes into the file in place, leaving the changed mark and
    // the other values; a file another program changed is left alone.
    void propertiesAreStoredInPlace()
    {
        Steuer* steuer = fillCase(m_slot);
        const QString path = filePath(QStringLiteral("inplace.fenu"));
        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileOk));
        // From here on the case in memory differs from the file: 1980 in memory, 1970 on disk.
        // Storing a property must not carry this unsaved date into the file.
        steuer->setValue(kBirthday, DatenTyp(QDate(1980, 1, 1)));
        const QMap<QString, DatenTyp> date{{QStringLiteral("LetztesSteuerAbrufDatum"), DatenTyp(QDate(2018, 5, 2))}};
        QVERIFY(CaseStore::storeProperties(path, m_slot, date));
        // The unsaved birthday still needs a save. Clearing the mark here would let the user close
        // the case and lose the change.
        QVERIFY(steuer->SichernNoetig() != 0);
        // The write came from the store itself, so the stamp must have been renewed. Otherwise the
        // program would take its own change for one made by another program.
        QVERIFY(!steuer->fileStamp().changedOnDisk());
        // The stamp's digest is the whole file's SHA-1.
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(steuer->fileStamp().digest, QCryptographicHash::hash(written.readAll(), QCryptographicHash::Sha1));

        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        // The third argument is the purpose of the load: 0 opens the case as it is, 1 takes over
        // an earlier year's case. The last two belong to a takeover's list of found data and are
        // left out here.
        QCOMPARE(CaseStore::load(path, other, 0, nullptr, 0), int(CaseFileOk));
        QCOMPARE(GetSteuerPtr(other)->property(QStringLiteral("LetztesSteuerAbrufDatum")).toDate(), QDate(2018, 5, 2));
        QVERIFY(GetSteuerPtr(other)->getValue(kBirthday).toDate() != QDate(1980, 1, 1));
        DeleteSteuerPtr(other);

        // Replaced by another program: only the case gets the value.
        const QString foreign = savedCase(QStringLiteral("fremd.fenu"));
        // QFile::copy() does not overwrite an existing file, so the old one has to go first. The
        // stamp the case holds then no longer fits what lies under the path.
        QVERIFY(QFile::remove(path) && QFile::copy(foreign, path));
        const QMap<QString, DatenTyp> later{{QStringLiteral("LetztesSteuerAbrufDatum"), DatenTyp(QDate(2018, 5, 3))}};
        // The refusal concerns the file alone. The case in memory has the new date, while the
        // foreign file, loaded below, has no such property at all.
        QVERIFY(!CaseStore::storeProperties(path, m_slot, later));
        QCOMPARE(steuer->property(QStringLiteral("LetztesSteuerAbrufDatum")).toDate(), QDate(2018, 5, 3));
        QCOMPARE(CaseStore::load(path, other, 0, nullptr, 0), int(CaseFileOk));
        QVERIFY(GetSteuerPtr(other)->property(QStringLiteral("LetztesSteuerAbrufDatum")).isEmptyValue());
        DeleteSteuerPtr(other);
        // savedCaseReloadsValueByValue() runs later and expects its own file to be the only one in
        // the shared folder, so both files made here have to be removed.
        QVERIFY(QFile::remove(path) && QFile::remove(foreign));
    }

    void slotsHoldCasesUntilDiscarded()
    {
        QCOMPARE(ProjektIndex::activeIndex(), ProjektIndex::defaultIndex());
        const ProjektIndex freeSlot = vn_getNextFreeSteuerPtrIndex();
        // Holds only while no earlier test has left a case in a slot beyond the default one,
        // because the search gives the first empty slot.
        QCOMPARE(freeSlot.slot(), ProjektIndex::kFirstFreeSlot);
        QVERIFY(!GetSteuerPtr(freeSlot));

        Steuer* steuer = vn_neuesProjekt(freeSlot);
        QVERIFY(steuer);
        QCOMPARE(GetSteuerPtr(freeSlot), steuer);
        QCOMPARE(steuer->GetProjektIndex(), freeSlot);
        QCOMPARE(steuer->taxYear(), CaseFileVersion::kTaxYear);
        // The search must pass over the slot just filled and give the next one. Asking for an
        // index does not reserve it: a slot counts as taken once it has a case.
        QCOMPARE(vn_getNextFreeSteuerPtrIndex().slot(), ProjektIndex::kFirstFreeSlot + 1);

        // The temporary object is the point: constructing an index with true makes that slot the
        // active one, as the next line checks.
        ProjektIndex(freeSlot.slot(), true);
        QCOMPARE(ProjektIndex::activeIndex(), freeSlot);
        DeleteSteuerPtr(freeSlot);
        QVERIFY(!GetSteuerPtr(freeSlot));
        // Discarding the active case makes the default slot active again, so that the active index
        // does not keep pointing at an empty slot.
        QCOMPARE(ProjektIndex::activeIndex(), ProjektIndex::defaultIndex());
        QCOMPARE(vn_getNextFreeSteuerPtrIndex(), freeSlot);

        // Indexes outside the slots get a null pointer, both a default-constructed one and
        // kSlotCount, which is one past the last slot.
        QVERIFY(!vn_neuesProjekt(ProjektIndex()));
        QVERIFY(!GetSteuerPtr(ProjektIndex(ProjektIndex::kSlotCount)));
    }

    void savedCaseReloadsValueByValue()
    {
        Steuer* original = fillCase(m_slot);
        QVERIFY(original->SichernNoetig() != 0);
        // Taken before the save, so that the comparison would also notice a save that altered the
        // case in memory.
        const QStringList values = dumpOf(original);
        const auto properties = original->properties();
        const QString path = filePath(QStringLiteral("roundtrip.fenu"));

        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileOk));
        QCOMPARE(original->SichernNoetig(), 0);

        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        // Load and save are used through the free functions and through CaseStore in turn, here
        // vn_ladenDB() and further down vn_sichernDB(), so that both ways are seen to work on the
        // same file.
        QCOMPARE(vn_ladenDB(path, other, 0, nullptr, 0), int(CaseFileOk));
        const Steuer* loaded = GetSteuerPtr(other);
        QVERIFY(loaded);
        QCOMPARE(dumpOf(loaded), values);
        for (const DatenBase::Entry& entry : original->allValues()) {
            const DatenTyp value = loaded->getValue(entry.path);
            // The type is compared on its own as well, so that a value that compares equal but
            // came back as another type is still noticed.
            QCOMPARE(value.getTyp(), entry.value.getTyp());
            QVERIFY2(value == entry.value, qPrintable(entry.path));
        }
        QCOMPARE(loaded->properties(), properties);
        QCOMPARE(loaded->getMainFilter(), 0x5);
        QCOMPARE(loaded->getSubFilter(), -3);
        QCOMPARE(loaded->visitedNodes(), original->visitedNodes());
        QCOMPARE(loaded->programMode(), quint32(PROGRAM_MODE::EST));
        QCOMPARE(loaded->taxYear(), CaseFileVersion::kTaxYear);
        // Filling the slot from the file sets values just as editing does, yet a freshly loaded
        // case must not ask to be saved.
        QCOMPARE(loaded->SichernNoetig(), 0);
        DeleteSteuerPtr(other);

        // Saving again replaces the file and leaves no temporary file behind.
        original->setValue(kBirthday, DatenTyp(QDate(1971, 6, 2)));
        QCOMPARE(vn_sichernDB(path, m_slot), int(CaseFileOk));
        // An exact listing, which also catches a leftover journal or temporary file. It needs the
        // tests that run earlier to have removed their files from the shared folder.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("roundtrip.fenu")});
        QCOMPARE(CaseStore::load(path, other, 0, nullptr, 0), int(CaseFileOk));
        QCOMPARE(GetSteuerPtr(other)->getValue(kBirthday).toDate(), QDate(1971, 6, 2));
        DeleteSteuerPtr(other);
    }

    // Values come in batches, whose rows' texts are reused for later rows: a
    // case of many reloads whole, in order, also where texts of other
    // lengths and non-ASCII texts follow one another.
    void manyValuesReloadInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("otherEvery");
        QTest::addColumn<QString>("otherPath");
        const QString inTheMiddle = QStringLiteral("Bu_[M]\\B\u00fc0001_[%1]\\bu1_Betrag");
        QTest::newRow("several batches") << 5000 << 0 << inTheMiddle;
        QTest::newRow("batches reused, mixed texts") << 12000 << 7 << inTheMiddle;
        // The path's last signs are read apart from the eight-byte steps.
        QTest::newRow("non-ASCII sign last") << 3000 << 3 << QStringLiteral("Bu_[M]\\Bu0001_[%1]\\bu1_Betr\u00e4");
    }

    void manyValuesReloadInOrder()
    {
        QFETCH(int, count);
        QFETCH(int, otherEvery);
        QFETCH(QString, otherPath);
        Steuer* original = vn_neuesProjekt(m_slot);
        for (int i = 0; i < count; ++i) {
            // The check for otherEvery > 0 comes first because the first row passes 0, and i % 0
            // would be undefined.
            const bool other = otherEvery > 0 && i % otherEvery == 0;
            // Other rows: a non-ASCII name and a shorter or longer index.
            original->setValue(other ? otherPath.arg(i % 10 * 1000003) : QStringLiteral("Bu_[M]\\Bu0001_[%1]\\bu1_Betrag").arg(i),
                               DatenTyp::amount(i * 1.25));
        }
        const QString path = filePath(QStringLiteral("viele.fenu"));
        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileOk));
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(path, other, 0, nullptr, 0), int(CaseFileOk));
        // The dump is compared as a list, so a row in the wrong place fails just as a wrong value
        // does. A text left over from an earlier row in a reused buffer would show here as a wrong
        // path.
        QCOMPARE(dumpOf(GetSteuerPtr(other)), dumpOf(original));
        DeleteSteuerPtr(other);
    }

    // A case read ahead on a thread of its own (the case named on the
    // command line) is the case a plain load reads, statuses and stamp
    // included.
    void preloadedCaseIsTheCaseRead()
    {
        const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
        Steuer* original = fillCase(work);
        // Statuses are set besides what fillCase() provides, because the preloaded case has to
        // carry more than its values into the slot.
        QVERIFY(original->setValueStatus(kBirthday, 0x4));
        original->setEditingStatuses({{QStringLiteral("Ad_[M]\\Ad0020_(2)"), 3}});
        const QString path = filePath(QStringLiteral("vorab.fenu"));
        QCOMPARE(CaseStore::save(path, work), int(CaseFileOk));
        DeleteSteuerPtr(work);

        const ProjektIndex plain = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(path, plain, 0, nullptr, 0), int(CaseFileOk));
        // Asked for only after the plain load has filled its slot. Asked for earlier, the search
        // would give the same slot twice and the test would compare a case with itself.
        const ProjektIndex ahead = vn_getNextFreeSteuerPtrIndex();
        CaseStore::preload(path);
        QCOMPARE(CaseStore::load(path, ahead, 0, nullptr, 0), int(CaseFileOk));
        const Steuer* read = GetSteuerPtr(plain);
        const Steuer* adopted = GetSteuerPtr(ahead);
        QCOMPARE(dumpOf(adopted), dumpOf(read));
        QCOMPARE(adopted->properties(), read->properties());
        QCOMPARE(adopted->valueStatuses(), read->valueStatuses());
        QCOMPARE(adopted->valueStatuses().value(kBirthday), quint32(0x4));
        QCOMPARE(adopted->editingStatuses(), read->editingStatuses());
        QCOMPARE(adopted->visitedNodes(), read->visitedNodes());
        QCOMPARE(adopted->getMainFilter(), read->getMainFilter());
        QCOMPARE(adopted->fileStamp().digest, read->fileStamp().digest);
        // Two invalid stamps could have equal, empty digests, so the comparison above is worth
        // something only together with this check.
        QVERIFY(adopted->fileStamp().isValid());
        QCOMPARE(adopted->SichernNoetig(), 0);
        DeleteSteuerPtr(plain);
        DeleteSteuerPtr(ahead);
    }

    // A read ahead is taken over only by a load of its file, unchanged since
    // the read began; otherwise the load reads the file as it is now.
    void preloadIsTakenOnlyForItsUnchangedFile_data()
    {
        QTest::addColumn<bool>("otherFile");
        QTest::addColumn<bool>("replacedWhileRead");
        QTest::addColumn<bool>("taken");
        QTest::newRow("unchanged") << false << false << true;
        QTest::newRow("replaced while read") << false << true << false;
        QTest::newRow("another file loaded") << true << false << false;
    }

    void preloadIsTakenOnlyForItsUnchangedFile()
    {
        QFETCH(bool, otherFile);
        QFETCH(bool, replacedWhileRead);
        QFETCH(bool, taken);
        const QString path = filePath(QStringLiteral("frueh.fenu"));
        const QString replacement = filePath(QStringLiteral("ersatz.fenu"));
        const QString other = filePath(QStringLiteral("anderer.fenu"));
        // Each file has its own last name, and the reader below makes a fourth one, Vorab. The
        // name found after the load therefore shows which of the four sources it came from.
        CaseFileFixture::writeCase(path, namedCase(QStringLiteral("Alt")));
        CaseFileFixture::writeCase(replacement, namedCase(QStringLiteral("Neu")));
        CaseFileFixture::writeCase(other, namedCase(QStringLiteral("Anders")));
        // The read hands back a case of its own making, so that the load
        // shows whether it took it.
        CasePreloader::start(path, [&](const QString& file) {
            // The rename replaces the file in one step while the read is under way, as a save by
            // another program would. The replacement must then win over what the reader returns.
            if (replacedWhileRead)
                std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(file).constData());
            CaseFileRead read;
            read.steuer = std::make_unique<Steuer>(PROGRAM_MODE::EST, CaseFileVersion::kTaxYear);
            read.steuer->setValue(CaseFileFixture::kLastName, DatenTyp("Vorab"));
            // In the replaced row this stamp is taken after the rename, so it fits the new file.
            // The load can therefore not tell from this stamp alone that the file changed during
            // the read; the state at the start has to count.
            read.stamp = CaseFileStamp::of(file);
            return read;
        });
        const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(otherFile ? other : path, work, 0, nullptr, 0), int(CaseFileOk));
        const QString last = GetSteuerPtr(work)->getValue(CaseFileFixture::kLastName).toQString();
        // The name Alt is not expected in any row: an unchanged file gives the reader's Vorab,
        // another file gives Anders, and a file replaced during the read gives Neu.
        QCOMPARE(last, taken ? QStringLiteral("Vorab")
                             : otherFile ? QStringLiteral("Anders") : QStringLiteral("Neu"));
        DeleteSteuerPtr(work);
        // Taken or not, the read is gone.
        QCOMPARE(CaseStore::load(path, work, 0, nullptr, 0), int(CaseFileOk));
        QVERIFY(GetSteuerPtr(work)->getValue(CaseFileFixture::kLastName).toQString() != QStringLiteral("Vorab"));
        DeleteSteuerPtr(work);
    }

    // Started again for the file it reads, unchanged, the read ahead goes on
    // (the case named at start reaches the load that reads ahead); for a
    // file changed since, it reads anew.
    void preloadOfTheSameFileIsKept_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("taken");
        QTest::newRow("unchanged") << false << QStringLiteral("Erste");
        QTest::newRow("changed") << true << QStringLiteral("Zweite");
    }

    void preloadOfTheSameFileIsKept()
    {
        QFETCH(bool, changed);
        QFETCH(QString, taken);
        const QString path = filePath(QStringLiteral("zweimal.fenu"));
        CaseFileFixture::writeCase(path, namedCase(QStringLiteral("Alt")));
        // Makes readers that differ only in the name they put into the case. The inner lambda
        // holds its own copy of the name because it runs on another thread, after readAs() has
        // returned.
        const auto readAs = [](const QString& name) {
            return [name](const QString& file) {
                CaseFileRead read;
                read.steuer = std::make_unique<Steuer>(PROGRAM_MODE::EST, CaseFileVersion::kTaxYear);
                read.steuer->setValue(CaseFileFixture::kLastName, DatenTyp(name));
                read.stamp = CaseFileStamp::of(file);
                return read;
            };
        };
        CasePreloader::start(path, readAs(QStringLiteral("Erste")));
        if (changed) {
            // The first read has to be over before the file is rewritten. Otherwise it might see
            // the new file already, and the row would no longer test a finished read of an
            // outdated file.
            QVERIFY(CasePreloader::waitForRead()(std::chrono::seconds(20)));
            CaseFileFixture::writeCase(path, namedCase(QStringLiteral("Neu")));
        }
        // For the unchanged file this second start must have no effect, so the load finds Erste.
        // For the rewritten file the first result is outdated and the load finds Zweite.
        CasePreloader::start(path, readAs(QStringLiteral("Zweite")));
        const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(path, work, 0, nullptr, 0), int(CaseFileOk));
        QCOMPARE(GetSteuerPtr(work)->getValue(CaseFileFixture::kLastName).toQString(), taken);
        DeleteSteuerPtr(work);
    }

    // A read begun narrow reads at once but spreads over every core only
    // once it is released, taken or started again to begin now (the open
    // dialog's read of the same file); dropped, it ends there without going
    // on. Each end runs on a thread of its own, so that a read that never
    // widens fails here.
    void narrowReadWidensOnlyWhenLetGo_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("widened");
        QTest::newRow("released") << QStringLiteral("release") << true;
        QTest::newRow("taken") << QStringLiteral("take") << true;
        QTest::newRow("started again now") << QStringLiteral("start") << true;
        QTest::newRow("dropped") << QStringLiteral("drop") << false;
    }

    void narrowReadWidensOnlyWhenLetGo()
    {
        QFETCH(QString, end);
        QFETCH(bool, widened);
        const QString path = filePath(QStringLiteral("schmal.fenu"));
        CaseFileFixture::writeCase(path, namedCase(QStringLiteral("Alt")));
        // Can be fulfilled once only; a second set_value() throws std::future_error. The row that
        // starts the same reader again therefore also shows that the running read goes on and the
        // reader is not called twice.
        std::promise<void> begun;
        // Stays at -1 while the read is held, then becomes 1 if it may widen or 0 if it was
        // dropped. It is atomic because the reading thread writes it and the test's thread reads
        // it.
        std::atomic<int> wide{-1};
        const CasePreloader::Reader reader = [&](const QString& file) {
            begun.set_value();
            // The awaiter is fetched on the reading thread and called at once. The call blocks
            // until the read is let go, and its result says whether to widen or to stop.
            wide = CasePreloader::releaseAwaiter()() ? 1 : 0;
            CaseFileRead read;
            read.steuer = std::make_unique<Steuer>(PROGRAM_MODE::EST, CaseFileVersion::kTaxYear);
            read.stamp = CaseFileStamp::of(file);
            return read;
        };
        CasePreloader::start(path, reader, CasePreloader::Begin::NowNarrow);
        QVERIFY(begun.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready);
        QVERIFY(CasePreloader::isReading());
        // The reader has begun, since the promise is fulfilled, but its awaiter has not returned.
        // This is the state from which each of the four ends starts.
        QCOMPARE(wide.load(), -1);
        // A read of the window's own thread is never held.
        QVERIFY(CasePreloader::releaseAwaiter()());

        auto ended = std::async(std::launch::async, [&] {
            // A dropped read leaves nothing to wait for or to take, so this end returns directly.
            // That wide is 0 right afterwards means drop() came back only after the reader had
            // been let go.
            if (end == QLatin1String("drop")) {
                CasePreloader::drop();
                return true;
            }
            if (end == QLatin1String("release"))
                CasePreloader::release();
            else if (end == QLatin1String("start"))
                CasePreloader::start(path, reader, CasePreloader::Begin::Now);
            // The take row skips this wait on purpose: nobody has released the read there, so
            // take() itself has to let it go. Waiting first would run into the timeout.
            if (end != QLatin1String("take") && !CasePreloader::waitForRead()(std::chrono::seconds(20)))
                return false;
            CaseFileRead taken;
            return CasePreloader::take(path, &taken) && taken.steuer;
        });
        QVERIFY(ended.wait_for(std::chrono::seconds(20)) == std::future_status::ready);
        QVERIFY(ended.get());
        // Tells the two outcomes apart: a value of -1 here would mean that the reader was still
        // held, or had not run to this point.
        QCOMPARE(wide.load(), widened ? 1 : 0);
        QVERIFY(!CasePreloader::isReading());
    }

    // A reader that throws ends the read all the same: the wait returns and
    // the load says why, the slot's case untouched.
    void aThrowingReadEndsTheWait_data()
    {
        QTest::addColumn<int>("thrown"); // 0: out of memory, 1: a runtime error, 2: something else
        QTest::addColumn<int>("status");
        QTest::newRow("out of memory") << 0 << int(CaseFileOutOfMemory);
        QTest::newRow("runtime error") << 1 << int(CaseFileDamaged);
        QTest::newRow("not an exception") << 2 << int(CaseFileDamaged);
    }

    void aThrowingReadEndsTheWait()
    {
        QFETCH(int, thrown);
        QFETCH(int, status);
        const QString path = filePath(QStringLiteral("zugross.fenu"));
        CaseFileFixture::writeCase(path, namedCase(QStringLiteral("Alt")));
        // The three kinds need different handlers: bad_alloc gives its own code, runtime_error is
        // a std::exception, and the thrown int is caught by a catch-all alone. An exception
        // leaving a std::thread's function would end the whole program.
        CasePreloader::start(path, [thrown](const QString&) -> CaseFileRead {
            if (thrown == 0)
                throw std::bad_alloc();
            if (thrown == 1)
                throw std::runtime_error("kaputt");
            throw 42;
        });
        QVERIFY(CasePreloader::waitForRead()(std::chrono::seconds(20)));
        const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
        // An open case is put into the target slot first. After the failed load its name must
        // still be Offen, so the slot is not cleared before the read has succeeded.
        vn_neuesProjekt(work)->setValue(CaseFileFixture::kLastName, DatenTyp("Offen"));
        // The exception thrown on the reading thread reaches the caller as a result code, not as
        // an exception.
        QCOMPARE(CaseStore::load(path, work, 0, nullptr, 0), status);
        QVERIFY(!CaseFileErrors::message(status).isEmpty());
        QCOMPARE(GetSteuerPtr(work)->getValue(CaseFileFixture::kLastName).toQString(), QStringLiteral("Offen"));
        DeleteSteuerPtr(work);
    }

    // A throw on either thread of the read ahead ends both and comes out of
    // it, also while the reader waits for room or the receiver for rows.
    void aThrowInTheReadAheadEndsBothThreads_data()
    {
        QTest::addColumn<bool>("readerThrows");
        QTest::newRow("reading thread") << true;
        QTest::newRow("receiving thread") << false;
    }

    void aThrowInTheReadAheadEndsBothThreads()
    {
        QFETCH(bool, readerThrows);
        // Far more rows than wait in batches at once.
        const int rows = 64 * 1024;
        const auto source = [readerThrows](const CaseFileFormat::RowHandler& row) {
            QString key;
            for (int i = 0; i < rows; ++i) {
                if (readerThrows && i == rows / 2)
                    throw std::bad_alloc();
                // The same string is overwritten for each row. Rows that wait for the other thread
                // must therefore hold a text of their own and not a reference to this one.
                key = QString::number(i);
                // A false answer means that the receiving side has ended. The reader has to stop
                // then, or it would go on filling batches that nobody empties.
                if (!row(key, DatenTyp(i)))
                    return false;
            }
            return true;
        };
        std::atomic<int> received{0};
        // In the second row the receiver throws at its first row, so received stays 0 while the
        // reader still has tens of thousands of rows to hand over and may be waiting for room.
        const auto receive = [readerThrows, &received](const QString&, const DatenTyp&) {
            if (!readerThrows)
                throw std::bad_alloc();
            ++received;
            return true;
        };
        // Runs on a thread of its own so that the wait below can be limited to 20 seconds. Called
        // directly, two threads waiting for each other would block the test here.
        auto read = std::async(std::launch::async, [&] {
            try {
                CaseFileFormat::receiveAhead(source, receive);
            } catch (const std::bad_alloc&) {
                return true;
            }
            return false;
        });
        QVERIFY(read.wait_for(std::chrono::seconds(20)) == std::future_status::ready);
        QVERIFY(read.get());
        // A throwing reader hands over rows 0 to 32767 at most, which is exactly rows / 2. A
        // higher count would mean that rows arrived which were never read.
        QVERIFY(received.load() <= rows / 2);
    }

    // A record table's rows read in pieces beside the read: each row once,
    // in order; on one other thread at most before a narrow read is
    // released; a malformed row or a throw in any piece fails the whole; a
    // dropped read ends its threads without widening.
    void recordPiecesReadEachRowOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("badRow");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("dropped");
        // The counts are built from the real piece size, so the rows keep testing the borders of a
        // piece when that size is changed. The value -1 for badRow means that no row is bad.
        const int piece = CaseRecordPieces::kRows;
        QTest::newRow("no rows") << 0 << -1 << false << false;
        QTest::newRow("less than a piece") << 5 << -1 << false << false;
        QTest::newRow("whole pieces") << 3 * piece << -1 << false << false;
        QTest::newRow("many pieces and a rest") << 9 * piece + 7 << -1 << false << false;
        QTest::newRow("malformed in the first piece") << 3 * piece + 1 << 2 << false << false;
        QTest::newRow("malformed in a later piece") << 9 * piece + 7 << 5 * piece + 3 << false << false;
        // Row 3 * piece + 8 is the last of 3 * piece + 9 rows, counted from 0. It lies in the
        // short rest after the whole pieces, which is handed over by tableRead() and not by a full
        // piece.
        QTest::newRow("malformed in the rest") << 3 * piece + 9 << 3 * piece + 8 << false << false;
        // Row 7 * piece is the first row of piece 7, counted from 0, so the throw comes while
        // other pieces may be read on other threads.
        QTest::newRow("a throw in a later piece") << 9 * piece << 7 * piece << true << false;
        QTest::newRow("dropped before the release") << 9 * piece << -1 << false << true;
    }

    void recordPiecesReadEachRowOnce()
    {
        QFETCH(int, count);
        QFETCH(int, badRow);
        QFETCH(bool, throws);
        QFETCH(bool, dropped);
        // Ids with gaps, as a table's rowids after deletes.
        const auto idOf = [](int row) { return qint64(1000) + 3 * row; };
        // What the pieces report, shared by the threads that read them. It is held by shared_ptr
        // so that the reader, which CaseRecordPieces owns, and the test can both use it, whichever
        // goes first.
        struct Read
        {
            std::mutex mutex;
            std::map<int, QList<qint64>> pieces;
            std::set<std::thread::id> threads;
        };
        class IdReader : public CaseRecordPieceReader
        {
        public:
            IdReader(qint64 bad, bool throws, std::shared_ptr<Read> read) : m_bad(bad), m_throws(throws), m_read(read) {}
            QString table() const override { return CaseRecordTables::kBookings; }
            // Called for one piece, possibly on several threads at once for different pieces. The
            // list is local and the mutex is taken only to file the result, so the reading itself
            // is not forced into a sequence.
            bool readPiece(int piece, const CaseRecordRows& rows) override
            {
                QList<qint64> ids;
                for (const CaseRecordRow& row : rows) {
                    // The same bad row either throws or returns false, as the data row asks, so
                    // both ways for a piece to fail are tested at the same place.
                    if (row.id == m_bad && m_throws)
                        throw std::runtime_error("piece");
                    if (row.id == m_bad)
                        return false;
                    ids.append(row.id);
                }
                const std::lock_guard<std::mutex> lock(m_read->mutex);
                m_read->threads.insert(std::this_thread::get_id());
                // emplace() does not replace an existing entry and then gives false. A piece read
                // twice thus fails the whole read instead of hiding behind its first result.
                return m_read->pieces.emplace(piece, ids).second;
            }
            bool take(Steuer&) override { return true; }

        private:
            qint64 m_bad;
            bool m_throws;
            std::shared_ptr<Read> m_read;
        };
        const auto read = std::make_shared<Read>();
        // Until the release, or when dropped: this thread and one beside it.
        const auto narrow = [read] {
            const std::lock_guard<std::mutex> lock(read->mutex);
            std::set<std::thread::id> others = read->threads;
            others.erase(std::this_thread::get_id());
            return others.size() <= 1;
        };
        std::promise<bool> release;
        // A shared_future can be copied and waited on by several threads, and the copied callback
        // needs both. A plain future can be moved only, and gives its result once.
        const std::shared_future<bool> released = release.get_future().share();
        {
            // Bad row -1 is passed on as id -1, which no row has because the ids begin at 1000.
            // The callback blocks the widening until the gate below is opened and then returns
            // whether to go on.
            CaseRecordPieces pieces(std::make_unique<IdReader>(badRow < 0 ? -1 : idOf(badRow), throws, read),
                                    [released] { return released.get(); });
            // Opened (as dropped, should a check fail) before the pieces wait for their threads.
            struct Gate
            {
                std::promise<bool>* release;
                bool open = false;
                void pass(bool wanted)
                {
                    // exchange() returns the former value, so the promise is fulfilled on the
                    // first call only. The destructor calls pass() again after a normal run, and a
                    // second set_value() would throw there and end the program.
                    if (!std::exchange(open, true))
                        release->set_value(wanted);
                }
                ~Gate() { pass(false); }
            } gate{&release};
            CaseRecordRows rows;
            for (int i = 0; i < count; ++i) {
                rows.append({idOf(i), 3, 1, QString(), QByteArray()});
                // Called after each row, as a reader of the table would do, so it is up to
                // rowsRead() to notice when a piece is full. What it leaves in the list goes to
                // tableRead() as the rest.
                pieces.rowsRead(&rows);
            }
            pieces.tableRead(&rows);
            QVERIFY(rows.isEmpty());
            // All rows have been handed over by now, yet the gate is closed. Even with nine pieces
            // ready, no more than one thread beside this one may have worked on them.
            QVERIFY(narrow());
            gate.pass(!dropped);
            if (!dropped) {
                bool threw = false;
                bool whole = false;
                try {
                    whole = pieces.readAll();
                } catch (const std::runtime_error&) {
                    threw = true;
                }
                QCOMPARE(threw, throws);
                // Holds for the throwing row as well: whole keeps its first value false when
                // readAll() throws, and badRow is not negative there.
                QCOMPARE(whole, badRow < 0);
                if (whole) {
                    QList<qint64> ids;
                    for (const auto& piece : read->pieces) {
                        // The map gives the pieces in ascending order. Before piece 2 there must
                        // be 2 * kRows ids, and dividing gives 2 again; a missing or short piece
                        // would make the numbers differ.
                        QCOMPARE(piece.first, int(ids.size() / CaseRecordPieces::kRows));
                        ids += piece.second;
                    }
                    QCOMPARE(ids.size(), count);
                    for (int i = 0; i < count; ++i)
                        QCOMPARE(ids.at(i), idOf(i));
                }
            }
        }
        // Asked again after the block, where the pieces have been destroyed and their threads have
        // ended. The number is final here, so a widening after the drop could not be missed.
        if (dropped)
            QVERIFY(narrow());
    }

    // exit() while the start's read of the case is narrow, waiting to widen
    // (the display server gone before the first window showed): the read is
    // let go, and the process ends with its own status.
    void exitWhileTheStartsReadWaitsEnds()
    {
        const QString path = savedCase(QStringLiteral("wartet.fenu"));
        QProcess program;
        // The helper program runs as a process of its own because exit() would end the test as
        // well. It is told to read the saved case and to exit while that read is held.
        program.start(QStringLiteral(FENU_EXIT_AT_WORK), {QStringLiteral("read"), path});
        QVERIFY(program.waitForFinished(60000));
        // Both checks are needed: a crash while static objects are destroyed would not be a normal
        // exit, and status 3 shows that the helper's own exit() decided the result. A read that is
        // not let go would run into the 60 seconds.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 3);
    }

    // A save's temporary file goes only once its process has ended, this
    // one's never (a save of this process may be at work); the user's files
    // named alike stay.
    void onlyEndedSavesLeftoversAreRemoved_data()
    {
        QTest::addColumn<QString>("name"); // %1: an ended process, %2: this one, %3: this computer
        QTest::addColumn<bool>("removed");
        QTest::newRow("ended") << QStringLiteral("rest.fenu.tmp-%1-%3-Ab3xY9") << true;
        QTest::newRow("ended, journal") << QStringLiteral("rest.fenu.tmp-%1-%3-Ab3xY9-journal") << true;
        QTest::newRow("this process") << QStringLiteral("rest.fenu.tmp-%2-%3-Ab3xY9") << false;
        QTest::newRow("another computer") << QStringLiteral("rest.fenu.tmp-%1-0000000g-Ab3xY9") << false;
        QTest::newRow("user's copy") << QStringLiteral("rest.fenu.tmp-backup") << false;
        QTest::newRow("another case's") << QStringLiteral("rest2.fenu.tmp-%1-%3-Ab3xY9") << false;
    }

    void onlyEndedSavesLeftoversAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        // A process id that is known to have ended, taken from a real process. An invented number
        // might by chance belong to a running one, and its file would then rightly be kept.
        const qint64 ended = FenuTest::endedProcessId();
        QVERIFY(ended > 0);
        // Uses replace() and not arg(), because arg() fills the lowest marker present. In the row
        // without %1 it would put the ended process's number in place of %2.
        name.replace(QLatin1String("%1"), QString::number(ended))
            .replace(QLatin1String("%2"), QString::number(QCoreApplication::applicationPid()))
            .replace(QLatin1String("%3"), vn_computerId());
        const QString leftover = filePath(name);
        CaseFileFixture::writeBytes(leftover, "abgebrochen");
        // Gets the path of the case, not of the leftover, and has to find the files that belong to
        // it. That is why the row with rest2.fenu must survive.
        CaseFileLeftovers::removeStale(filePath(QStringLiteral("rest.fenu")));
        QCOMPARE(!QFileInfo::exists(leftover), removed);
        // Files that were rightly kept are cleared away here, so the next row starts with none of
        // these names present.
        QFile::remove(leftover);
    }

    // The save writes the case as it was when it began, on another thread
    // while the case goes on changing: no change made meanwhile is in the
    // file, half or whole, and each stays unsaved for the next save.
    void aChangeDuringTheWriteStaysUnsaved()
    {
        Steuer* steuer = fillCase(m_slot);
        const QString amount = QStringLiteral("Ad_[M]\\Ad0020_(%1)\\ad20_Betrag");
        constexpr int kRows = 2000;
        // Gives the write enough rows to overlap with the changes below. Row 2 already exists from
        // fillCase() with 1234.56 and is set to 2 here.
        for (int i = 1; i <= kRows; ++i)
            steuer->setValue(amount.arg(i), DatenTyp::amount(i));
        const QString path = filePath(QStringLiteral("waehrenddessen.fenu"));
        const CaseFileResult saved =
            CaseStore::saveCase(path, m_slot, CaseStore::Existing::Replace, [&](const CaseStore::Write& write) {
                std::future<CaseFileResult> written = std::async(std::launch::async, write);
                for (int i = 1; i <= kRows; ++i)
                    steuer->setValue(amount.arg(i), DatenTyp::amount(-i));
                steuer->setValue(kBirthday, DatenTyp(QDate(1999, 1, 1)));
                // Waits for the write and passes its result on to saveCase(). The edits are done
                // by then, so they fall between the start of the save and its end.
                return written.get();
            });
        QCOMPARE(saved.code, int(CaseFileOk));
        // The finished save must not clear the mark altogether: it may count as saved only what
        // was in the case when the write began.
        QVERIFY(steuer->SichernNoetig() != 0);

        const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(path, work, 0, nullptr, 0), int(CaseFileOk));
        const Steuer* read = GetSteuerPtr(work);
        QCOMPARE(read->getValue(kBirthday).toDate(), QDate(1970, 5, 1));
        int asBefore = 0;
        for (int i = 1; i <= kRows; ++i)
            asBefore += read->getValue(amount.arg(i)).toDouble() == double(i) ? 1 : 0;
        QCOMPARE(asBefore, kRows);
        DeleteSteuerPtr(work);

        // A second save without any interference takes up the changes made during the first one,
        // after which nothing is left unsaved.
        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileOk));
        QCOMPARE(steuer->SichernNoetig(), 0);
    }

    // The file holds the password's digest: the user's alone after a save,
    // even when it was open to others or the umask is.
    void saveMakesTheFilePrivate()
    {
        const QString path = savedCase(QStringLiteral("offen.fenu"));
        // Sets mode 0646 on the existing file. A save that kept the permissions of the file it
        // replaces would leave the new one readable and writable for others.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther));
        fillCase(m_slot);
        int saved = 0;
        {
            // A umask of 0 takes away no permission from newly made files, so the file is private
            // only if the store asks for that itself. The block keeps the mask to this one save.
            const FenuTest::Umask open(0);
            saved = CaseStore::save(path, m_slot);
        }
        QCOMPARE(saved, int(CaseFileOk));
        // Qt also reports the current user's rights as ReadUser and WriteUser. They are masked
        // out, so that the rest can be compared with the owner's rights exactly.
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void failedSaveLeavesOldFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("temporary file made") << int(CaseStore::SaveStep::TempFileCreated) << false;
        QTest::newRow("content written, not committed") << int(CaseStore::SaveStep::ContentWritten) << false;
        QTest::newRow("complete, not yet renamed") << int(CaseStore::SaveStep::BeforeReplace) << false;
        // The step -1 matches no SaveStep; this row does not set the hook at all but takes the
        // write permission from the folder.
        QTest::newRow("read-only folder") << -1 << true;
    }

    void failedSaveLeavesOldFile()
    {
        QFETCH(int, step);
        QFETCH(bool, readOnlyFolder);
        if (readOnlyFolder && ::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");

        // A folder of its own, because this test changes the folder's permissions and afterwards
        // expects exactly one file in it.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("fall.fenu"));
        Steuer* steuer = fillCase(m_slot);
        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileOk));
        const QByteArray before = contentsOf(path);

        steuer->setValue(kBirthday, DatenTyp(QDate(1999, 1, 1)));
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        else
            CaseStore::setSaveInterruptionForTests([step](CaseStore::SaveStep s) { return int(s) == step; });

        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileWriteFailed));
        // Given back in all rows, before the checks, so that the temporary folder can be emptied
        // and removed at the end even when one of them fails.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // The new birthday was in memory when the save failed, so equal bytes mean that nothing of
        // it reached the old file, whichever step was interrupted.
        QCOMPARE(contentsOf(path), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("fall.fenu")});
        QVERIFY(steuer->SichernNoetig() != 0);  // still unsaved
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(path, other, 0, nullptr, 0), int(CaseFileOk));
        QCOMPARE(GetSteuerPtr(other)->getValue(kBirthday).toDate(), QDate(1970, 5, 1));
        DeleteSteuerPtr(other);
    }

    // A save that the medium refuses says why, as the file writer says it,
    // and leaves the old file.
    void aFailedSaveNamesTheReason_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("why");
        QTest::newRow("a file-size limit") << "ulimit -f" << int(KvoPlatformApi::WriteError::TooLarge);
        QTest::newRow("a full medium") << "full" << int(KvoPlatformApi::WriteError::DiskFull);
        QTest::newRow("a read-only folder") << "read-only" << int(KvoPlatformApi::WriteError::NotPermitted);
    }

    void aFailedSaveNamesTheReason()
    {
        QFETCH(QString, obstacle);
        QFETCH(int, why);
        if (obstacle == QLatin1String("read-only") && ::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("ablage"));
        // Made for each row, but the row with the full medium is the only one that needs it to be
        // mounted. Without the right to mount, that row is skipped and the others run in an
        // ordinary folder.
        FenuTest::SmallFileSystem medium(folder, 1024 * 1024);
        if (obstacle == QLatin1String("full") && !medium.isMounted())
            QSKIP("no right to mount a small file system");
        // mkpath() succeeds for a folder that exists already, so this line serves both the mounted
        // and the unmounted case.
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("fall.fenu"));
        fillCase(m_slot);
        // A first save while nothing stands in the way. It gives the old file that must survive
        // the failure, and it shows that the obstacle alone makes the second save fail.
        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileOk));
        const QByteArray before = contentsOf(path);

        CaseFileResult result;
        if (obstacle == QLatin1String("ulimit -f")) {
            // 4096 bytes is one page of a small case, and the file has several tables with a page
            // each, so the write is bound to hit the limit. The block ends the limit before the
            // old file is read and compared.
            FenuTest::FileSizeLimit limit(4096);
            QVERIFY(limit.isSet());
            result = CaseStore::saveCase(path, m_slot);
        } else if (obstacle == QLatin1String("full")) {
            QVERIFY(medium.fill());
            result = CaseStore::saveCase(path, m_slot);
        } else {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            result = CaseStore::saveCase(path, m_slot);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QCOMPARE(result.code, int(CaseFileWriteFailed));
        // The message consists of the fixed sentence, a blank and the file writer's own words for
        // the reason. The umlaut and the blank belong to the comparison, which is made on the
        // whole text.
        QCOMPARE(CaseFileErrors::message(result),
                 QStringLiteral("Die Datei konnte nicht gespeichert werden. Eine bereits vorhandene Datei ist "
                                "unverändert. ")
                     + KvoPlatformApi::WholeFileWriter::describe(KvoPlatformApi::WriteError(why)));
        QCOMPARE(contentsOf(path), before);
        // A save that fails for no reason of the medium names none.
        CaseStore::setSaveInterruptionForTests([](CaseStore::SaveStep s) { return s == CaseStore::SaveStep::BeforeReplace; });
        // Saved beside the test medium and not on it, because the medium may still be full. The
        // hook is then the only cause of the failure, and the message must end without a reason.
        const CaseFileResult plain = CaseStore::saveCase(dir.filePath(QStringLiteral("anders.fenu")), m_slot);
        CaseStore::setSaveInterruptionForTests({});
        QCOMPARE(plain.code, int(CaseFileWriteFailed));
        QCOMPARE(CaseFileErrors::message(plain),
                 QStringLiteral("Die Datei konnte nicht gespeichert werden. Eine bereits vorhandene Datei ist unverändert."));
    }

    // A case name up to the longest that leaves room for its lock file
    // (".lck") is saved and read back (the save's temporary name is shortened
    // to fit); a longer one is refused as too long. Nothing else stays.
    void longNamesAreSaved_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("result");
        QTest::newRow("219 bytes") << 219 << int(CaseFileOk);
        QTest::newRow("251 bytes") << 251 << int(CaseFileOk);
        QTest::newRow("252 bytes") << 252 << int(CaseFileNameTooLong);
        QTest::newRow("255 bytes") << 255 << int(CaseFileNameTooLong);
    }

    void longNamesAreSaved()
    {
        QFETCH(int, bytes);
        QFETCH(int, result);
        QTemporaryDir folder;
        // Five characters go to .fenu, so 251 means 246 times n. With .lck added that makes 255
        // bytes, the longest file name common file systems allow, while 252 would need 256. The
        // letter n takes one byte, so characters and bytes agree.
        const QString name = QString(bytes - 5, QLatin1Char('n')) + QStringLiteral(".fenu");
        fillCase(m_slot);
        QCOMPARE(CaseStore::save(folder.filePath(name), m_slot), result);
        // Hidden and System are included so that a leftover whose name starts with a dot, or a
        // broken link, would be seen as well.
        const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (result != CaseFileOk) {
            QVERIFY(left.isEmpty());
            return;
        }
        QCOMPARE(left, QStringList{name});
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(folder.filePath(name), other, 0, nullptr, 0), int(CaseFileOk));
        DeleteSteuerPtr(other);
    }

    // Kept: a file or link of the name is never replaced, also one that
    // appears while the case is written; nothing of the save is left.
    void savingAsNewKeepsWhatExists()
    {
        QTemporaryDir folder;
        fillCase(m_slot);
        const QString file = folder.filePath(QStringLiteral("da.fenu"));
        writeBytes(file, "bleibt");
        QCOMPARE(CaseStore::save(file, m_slot, CaseStore::Existing::Keep), int(CaseFileExists));
        const QString link = folder.filePath(QStringLiteral("link.fenu"));
        // The link points to a file that does not exist. A check by QFileInfo::exists() follows
        // the link and would call the name free, so the store has to look at the link itself.
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("fehlt")), link));
        QCOMPARE(CaseStore::save(link, m_slot, CaseStore::Existing::Keep), int(CaseFileExists));

        const QString late = folder.filePath(QStringLiteral("spaet.fenu"));
        // The hook puts a file in place at the last moment and returns false, which lets the save
        // go on. An earlier check for existence has passed by then, so the final step itself has
        // to refuse to replace.
        CaseStore::setSaveInterruptionForTests([late](CaseStore::SaveStep step) {
            if (step == CaseStore::SaveStep::BeforeReplace)
                writeBytes(late, "zuerst");
            return false;
        });
        QCOMPARE(CaseStore::save(late, m_slot, CaseStore::Existing::Keep), int(CaseFileExists));
        CaseStore::setSaveInterruptionForTests(nullptr);
        QCOMPARE(contentsOf(file), QByteArray("bleibt"));
        QCOMPARE(contentsOf(late), QByteArray("zuerst"));
        // A save that wrote through the link would have made its target; its absence shows that
        // the link was not followed.
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("fehlt"))));

        const QString fresh = folder.filePath(QStringLiteral("neu.fenu"));
        QCOMPARE(CaseStore::save(fresh, m_slot, CaseStore::Existing::Keep), int(CaseFileOk));
        // QDir::System makes Qt list the broken link, which it leaves out otherwise. The names are
        // expected in sorted order, the default of entryList().
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{QStringLiteral("da.fenu"), QStringLiteral("link.fenu"), QStringLiteral("neu.fenu"),
                              QStringLiteral("spaet.fenu")}));
    }

    void saveWithoutCaseOrFolderFails()
    {
        const ProjektIndex empty = vn_getNextFreeSteuerPtrIndex();
        // An empty slot gives a code of its own, apart from the failed write that the three paths
        // below produce: a missing folder, a folder as the target, and an empty path.
        QCOMPARE(CaseStore::save(filePath(QStringLiteral("leer.fenu")), empty), int(CaseFileNoCase));
        fillCase(m_slot);
        QCOMPARE(CaseStore::save(filePath(QStringLiteral("fehlt/fall.fenu")), m_slot), int(CaseFileWriteFailed));
        QCOMPARE(CaseStore::save(m_dir.path(), m_slot), int(CaseFileWriteFailed));
        QCOMPARE(CaseStore::save(QString(), m_slot), int(CaseFileWriteFailed));
    }

    // Each row makes a file that must not be opened; the slot keeps its case.
    void refusedFilesLeaveTheSlot_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error");
        // What the header check says; it does not read the values.
        QTest::addColumn<int>("headerError");
        QTest::newRow("missing") << "missing" << int(CaseFileMissing) << int(CaseFileMissing);
        QTest::newRow("plain text") << "text" << int(CaseFileNotACaseFile) << int(CaseFileNotACaseFile);
        QTest::newRow("empty file") << "empty" << int(CaseFileNotACaseFile) << int(CaseFileNotACaseFile);
        QTest::newRow("signature only") << "signature" << int(CaseFileDamaged) << int(CaseFileDamaged);
        QTest::newRow("truncated") << "truncated" << int(CaseFileDamaged) << int(CaseFileDamaged);
        QTest::newRow("corrupt header page") << "corrupt header" << int(CaseFileDamaged) << int(CaseFileDamaged);
        // The header check gives 0 here because only the page of the values is damaged. A file can
        // thus look fine in the header check and still be refused by the load.
        QTest::newRow("corrupt values page") << "corrupt values" << int(CaseFileDamaged) << 0;
        QTest::newRow("other SQLite database") << "foreign sqlite" << int(CaseFileNotACaseFile) << int(CaseFileNotACaseFile);
        QTest::newRow("header without version") << "no version" << int(CaseFileDamaged) << int(CaseFileDamaged);
        QTest::newRow("value of wrong type") << "bad value" << int(CaseFileDamaged) << 0;
        QTest::newRow("malformed data path") << "bad path" << int(CaseFileDamaged) << 0;
        QTest::newRow("newer format") << "newer format" << int(CaseFileNewerFormat) << int(CaseFileNewerFormat);
        QTest::newRow("other program") << "other program" << int(CaseFileOtherProgram) << int(CaseFileOtherProgram);
        QTest::newRow("later tax year") << "later year" << int(CaseFileOtherProgram) << int(CaseFileOtherProgram);
        QTest::newRow("earlier tax year") << "earlier year" << int(CaseFilePreviousYear) << int(CaseFilePreviousYear);
    }

    void refusedFilesLeaveTheSlot()
    {
        QFETCH(QString, kind);
        QFETCH(int, error);
        QFETCH(int, headerError);

        const QString path = kind == QLatin1String("missing") ? filePath(QStringLiteral("gibtsnicht.fenu"))
                                                              : savedCase(QStringLiteral("refused.fenu"));
        QVERIFY(!path.isEmpty());
        // Read before any change, since several kinds below are made from the bytes of a good
        // file.
        const QByteArray saved = contentsOf(path);
        if (kind == QLatin1String("text"))
            writeBytes(path, "Name;Betrag\nMuster;12\n");
        else if (kind == QLatin1String("empty"))
            writeBytes(path, QByteArray());
        else if (kind == QLatin1String("signature"))
            writeBytes(path, saved.left(40));
        else if (kind == QLatin1String("truncated"))
            writeBytes(path, saved.left(saved.size() / 2));
        else if (kind == QLatin1String("corrupt header"))
            writeBytes(path, withPageOverwritten(saved, rootPageOf(path, QStringLiteral("header"))));
        else if (kind == QLatin1String("corrupt values"))
            writeBytes(path, withPageOverwritten(saved, rootPageOf(path, QStringLiteral("case_values"))));
        else if (kind == QLatin1String("foreign sqlite"))
            runSql(path, {QStringLiteral("DROP TABLE header"), QStringLiteral("CREATE TABLE kunden(name TEXT)")});
        else if (kind == QLatin1String("no version"))
            runSql(path, {QStringLiteral("DELETE FROM header WHERE key = 'format_version'")});
        else if (kind == QLatin1String("bad value"))
            runSql(path, {QStringLiteral("UPDATE case_values SET value = 'viel' WHERE type = 'I'")});
        else if (kind == QLatin1String("bad path"))
            runSql(path, {QStringLiteral("UPDATE case_values SET path = 'Aa_[X]\\aa1' WHERE type = 'I'")});
        else if (kind == QLatin1String("newer format"))
            runSql(path, {headerUpdate(QStringLiteral("format_version"), QStringLiteral("2"))});
        else if (kind == QLatin1String("other program"))
            runSql(path, {headerUpdate(QStringLiteral("program_id"), QString::number(0x10112))});
        else if (kind == QLatin1String("later year"))
            runSql(path, {headerUpdate(QStringLiteral("tax_year"), QStringLiteral("2018"))});
        else if (kind == QLatin1String("earlier year"))
            runSql(path, {headerUpdate(QStringLiteral("tax_year"), QStringLiteral("2016")),
                          headerUpdate(QStringLiteral("previous_year"), QStringLiteral("1"))});

        Steuer* before = vn_neuesProjekt(m_slot);
        before->setValue(kBirthday, DatenTyp(QDate(1960, 1, 1)));
        // Remembered as a number, so that a refused load is also caught when it merely adds to the
        // changes or clears them.
        const int changes = before->SichernNoetig();

        // The header check is asked on its own first, with kind 0 for opening. It must not need a
        // slot and must not change one.
        QCOMPARE(HortelProjectInfo(path).getErrorValue(0), headerError);
        QCOMPARE(CaseStore::load(path, m_slot, 0, nullptr, 0), error);
        // Compares pointers: the slot must hold the very same object and not an equal copy,
        // because other code may keep a pointer to the open case.
        QCOMPARE(GetSteuerPtr(m_slot), before);
        QCOMPARE(before->getValue(kBirthday).toDate(), QDate(1960, 1, 1));
        QCOMPARE(before->SichernNoetig(), changes);
    }

    // What the header check says about a file, for opening (kind 0) and as a
    // takeover source (kind 1), depending on the current program mode. The
    // mark of a pre-release build changes only the answers that were 0.
    void fileInfoCodes_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<quint32>("currentMode");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("takeover");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("current");

        // Stands for no mode chosen yet, in which case the file's own mode is accepted for
        // opening.
        const quint32 none = PROGRAM_MODE::MODUS_AUS_DATEI;
        QTest::newRow("this year, no mode chosen") << QStringList() << none << 0 << int(CaseFileOtherMode) << true << true;
        QTest::newRow("this year, its mode")
            << QStringList() << quint32(PROGRAM_MODE::EST) << 0 << int(CaseFileOtherMode) << true << true;
        // The same file as in the row above with another current mode: opening is refused, while
        // the takeover answer stays the same because a takeover needs an earlier year in any case.
        QTest::newRow("this year, other mode") << QStringList() << quint32(PROGRAM_MODE::EUE) << int(CaseFileOtherMode)
                                               << int(CaseFileOtherMode) << true << true;
        QTest::newRow("second edition's return in mode 1")
            << QStringList{headerUpdate(QStringLiteral("program_mode"), QString::number(PROGRAM_MODE::EST_KORVENNA))}
            << quint32(PROGRAM_MODE::EST) << 0 << int(CaseFileOtherMode) << true << true;
        QTest::newRow("earlier year")
            << QStringList{headerUpdate(QStringLiteral("tax_year"), QStringLiteral("2016"))} << none
            << int(CaseFilePreviousYear) << 0 << true << false;
        // The year in the header is left as it is and the mark alone is set. Either of the two is
        // enough to make the file an earlier year's case.
        QTest::newRow("earlier year by mark")
            << QStringList{headerUpdate(QStringLiteral("previous_year"), QStringLiteral("1"))}
            << quint32(PROGRAM_MODE::EST) << int(CaseFilePreviousYear) << 0 << true << false;
        // A newer build of the same program is a valid file, and a load accepts it too, as
        // loadsFollowTheFileCheck() shows with 19.0.0. The code for opening is a notice rather
        // than a refusal.
        QTest::newRow("newer build")
            << QStringList{headerUpdate(QStringLiteral("program_version"), QStringLiteral("18.0.7"))} << none
            << int(CaseFileNewerVersion) << int(CaseFileOtherMode) << true << true;
        QTest::newRow("older build")
            << QStringList{headerUpdate(QStringLiteral("program_version"), QStringLiteral("18.0.0"))} << none << 0
            << int(CaseFileOtherMode) << true << true;
        QTest::newRow("profit-determination program")
            << QStringList{headerUpdate(QStringLiteral("program_id"),
                                        QString::number(CaseFileVersion::kProfitProgramId)),
                           headerUpdate(QStringLiteral("program_mode"), QString::number(PROGRAM_MODE::EUE))}
            << quint32(PROGRAM_MODE::EUE) << 0 << int(CaseFileOtherMode) << true << true;
        QTest::newRow("other program")
            << QStringList{headerUpdate(QStringLiteral("program_id"), QStringLiteral("1"))} << none
            << int(CaseFileOtherProgram) << int(CaseFileOtherProgram) << false << false;
        QTest::newRow("broken version text")
            << QStringList{headerUpdate(QStringLiteral("program_version"), QStringLiteral("18.x"))} << none
            << int(CaseFileDamaged) << int(CaseFileDamaged) << false << false;
    }

    void fileInfoCodes()
    {
        QFETCH(QStringList, changes);
        QFETCH(quint32, currentMode);
        QFETCH(int, open);
        QFETCH(int, takeover);
        QFETCH(bool, valid);
        QFETCH(bool, current);

        const QString path = savedCase(QStringLiteral("info.fenu"));
        if (!changes.isEmpty())
            runSql(path, changes);
        // The header check compares the file with this global mode, so it has to be set before the
        // check. init() resets it for the next row.
        KVO::Project::setCurrentModi(currentMode);

        const HortelProjectInfo info(path, false);
        QCOMPARE(info.getErrorValue(0), open);
        QCOMPARE(info.getErrorValue(1), takeover);
        QCOMPARE(info.valid(), valid);
        QCOMPARE(info.isCurrentVersion(), current);
        // Derived from the takeover answer: the value is 1 exactly when the file may be taken
        // over, as in the two earlier-year rows, and 0 otherwise.
        QCOMPARE(info.getDatenVorjahrValue(), takeover == 0 ? 1 : 0);
        if (valid) {
            QCOMPARE(info.getXmlInfo().value(QStringLiteral("FallUrspruenglicherName")), DatenTyp("Fall Muster"));
            QCOMPARE(info.getProgramInfoPtr()->getNachname(), QStringLiteral("Muster"));
            QCOMPARE(info.getProgramInfoPtr()->getVorname(), QStringLiteral("Jürgen"));
        }

        // The same file is marked as coming from a pre-release build, in addition to the row's own
        // changes, and checked a second time.
        runSql(path, {headerUpdate(QStringLiteral("prerelease"), QStringLiteral("1"))});
        // For an earlier year the answer for opening stays CaseFilePreviousYear, while the
        // takeover answer changes from 0 to CaseFilePreRelease. An existing reason is thus not
        // hidden by the mark.
        const auto marked = [](int code) { return code == 0 ? int(CaseFilePreRelease) : code; };
        const HortelProjectInfo markedInfo(path, false);
        QCOMPARE(markedInfo.getErrorValue(0), marked(open));
        QCOMPARE(markedInfo.getErrorValue(1), marked(takeover));
        // Compared with the unmarked takeover answer on purpose: the file is still one of an
        // earlier year, even though the mark now changes the code.
        QCOMPARE(markedInfo.getDatenVorjahrValue(), takeover == 0 ? 1 : 0);
    }

    void modeOfTheFile()
    {
        const QString path = savedCase(QStringLiteral("mode.fenu"));
        runSql(path, {headerUpdate(QStringLiteral("program_mode"), QString::number(PROGRAM_MODE::EST_KORVENNA))});
        const HortelProjectInfo info(path);
        // One function gives the mode as it stands in the header, 4, and the other the mode to
        // work in, which is EST for this edition.
        QCOMPARE(info.getModiToLoadWithAbs(), quint32(4));
        QCOMPARE(info.getModiToLoadWith(), quint32(PROGRAM_MODE::EST));
        QCOMPARE(info.getProgID(), quint32(CaseFileVersion::kProgramId));
        QVERIFY(info.isLastVersion());

        const HortelProjectInfo missing(filePath(QStringLiteral("gibtsnicht.fenu")));
        // A file that cannot be read gives zeros and a null program info, so callers have to check
        // the pointer before they use it.
        QCOMPARE(missing.getModiToLoadWith(), quint32(0));
        QCOMPARE(missing.getProgID(), quint32(0));
        QVERIFY(!missing.getProgramInfoPtr());
    }

    // Crafted files: objects that are not ours, or values over the limits,
    // are refused before anything of them is read; a file whose views would
    // run for ever or fill the memory must come back at once (the test would
    // hang otherwise), and neither the file nor the slot changes.
    void craftedFilesAreRefused_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("error");
        // The view takes the name of the dropped table, so a reader that asks by name alone would
        // run the view's query. Checking that the name exists is therefore not enough; the kind of
        // object has to be checked.
        const auto replacedByView = [](const QString& table, const QString& select) {
            return QStringList{QStringLiteral("DROP TABLE %1").arg(table),
                               QStringLiteral("CREATE VIEW %1 AS %2").arg(table, select)};
        };
        // The recursion has no end, and ORDER BY needs all rows before it can give the first. Even
        // fetching a single row would not return, so a limit on the number of rows would not help.
        const QString endless = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
            "SELECT 'Aa_[M]\\Aa0001_\\aa1_Name' || i AS path, 'S' AS type, 'x' AS value FROM n ORDER BY 1");
        QTest::newRow("values: endless recursive view")
            << replacedByView(QStringLiteral("case_values"), endless) << int(CaseFileNotACaseFile);
        // One short statement yields a text of 900 million characters. The size of the file says
        // nothing about the memory that such a view would need.
        QTest::newRow("properties: view of a 900-million-character value")
            << replacedByView(QStringLiteral("properties"),
                              QStringLiteral("SELECT 'Notiz' AS name, 'S' AS type, printf('%.*c', 900000000, 'x') AS value"))
            << int(CaseFileNotACaseFile);
        QTest::newRow("state: view")
            << replacedByView(QStringLiteral("case_state"), QStringLiteral("SELECT 'main_filter' AS key, '1' AS value"))
            << int(CaseFileNotACaseFile);
        QTest::newRow("visited forms: view")
            << replacedByView(QStringLiteral("visited_nodes"), QStringLiteral("SELECT 'AA[M]' AS path, 1 AS flag"))
            << int(CaseFileNotACaseFile);
        QTest::newRow("header: view")
            << replacedByView(QStringLiteral("header"), QStringLiteral("SELECT 'format_version' AS key, '1' AS value"))
            << int(CaseFileNotACaseFile);
        // A trigger would run during a later update of the header, such as an in-place write, and
        // would delete the values. It is refused although the tables themselves are in order.
        QTest::newRow("trigger")
            << QStringList{QStringLiteral("CREATE TRIGGER t AFTER UPDATE ON header BEGIN DELETE FROM case_values; END")}
            << int(CaseFileNotACaseFile);
        QTest::newRow("foreign table") << QStringList{QStringLiteral("CREATE TABLE kunden(name TEXT)")}
                                       << int(CaseFileNotACaseFile);
        QTest::newRow("own index") << QStringList{QStringLiteral("CREATE INDEX wert ON case_values(value)")}
                                   << int(CaseFileNotACaseFile);
        // Name and leading columns fit, but there is one column more. The layout is compared as a
        // whole, not only the columns that the reader needs.
        QTest::newRow("table of another layout")
            << QStringList{QStringLiteral("DROP TABLE case_state"),
                           QStringLiteral("CREATE TABLE case_state(key TEXT PRIMARY KEY, value TEXT NOT NULL, x)")}
            << int(CaseFileNotACaseFile);
        // A missing table counts as damage, whereas a foreign object makes the file no case file.
        // For protocol and form_marks a missing table is accepted, as protocolAndMarksAreKept()
        // shows.
        QTest::newRow("table missing") << QStringList{QStringLiteral("DROP TABLE notices")} << int(CaseFileDamaged);
        // Pages of an index whose schema row is gone: every table reads as
        // before, only the store's integrity check finds the file damaged.
        QTest::newRow("pages no object owns")
            << QStringList{QStringLiteral("CREATE INDEX verwaist ON case_values(value)"),
                           QStringLiteral("PRAGMA writable_schema = ON"),
                           QStringLiteral("DELETE FROM sqlite_master WHERE name = 'verwaist'")}
            << int(CaseFileDamaged);
        // One segment more than vnPath::kMaxDepth. SQL puts no limit on the depth, so the check
        // has to happen on reading; setValue() refuses the same path in pathsUpToTheDepthLimit().
        QTest::newRow("value path deeper than the limit")
            << QStringList{QStringLiteral("INSERT INTO case_values VALUES('%1', 'S', 'x')").arg(deepPath(vnPath::kMaxDepth + 1))}
            << int(CaseFileDamaged);
        QTest::newRow("visited form deeper than the limit")
            << QStringList{QStringLiteral("INSERT INTO visited_nodes VALUES('%1', 1)").arg(deepPath(vnPath::kMaxDepth + 1))}
            << int(CaseFileDamaged);
        // One byte over the limit, so an off-by-one in the check would be noticed. Of the two
        // percent signs arg() fills only %1; the one in '%.*c' has no number and is left for
        // SQLite's printf.
        QTest::newRow("value over the limit")
            << QStringList{QStringLiteral("UPDATE case_values SET value = printf('%.*c', %1, 'x') WHERE type = 'S'")
                               .arg(CaseFileFormat::kMaxTextBytes + 1)}
            << int(CaseFileDamaged);
        QTest::newRow("record row over the limit")
            << QStringList{QStringLiteral("INSERT INTO documents VALUES (1, 1, 4, '', zeroblob(%1))")
                               .arg(CaseFileFormat::kMaxTextBytes + 1)}
            << int(CaseFileDamaged);
        // Values are read a few batches ahead of the case that takes them:
        // a bad row in a later batch, found by the reader or by the case,
        // still refuses the file and ends the read.
        const QString manyValues = QStringLiteral(
            "INSERT INTO case_values SELECT 'Bu_[M]\\Bu0001_[' || i || ']\\bu1_Betrag', 'W', '1.25' FROM "
            "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) SELECT i FROM n)");
        // The bad row has 5000 good ones before it and 5000 after it, in the order of insertion as
        // well as of the paths. The reader is therefore still busy when the fault is found and has
        // to be stopped.
        QTest::newRow("value of no number after many")
            << QStringList{manyValues, QStringLiteral("INSERT INTO case_values VALUES('Bu_[M]\\Bu0002_\\bu1_Betrag', 'W', 'x')"),
                           QString(manyValues).replace(QStringLiteral("Bu0001_"), QStringLiteral("Bu0003_"))}
            << int(CaseFileDamaged);
        // Two separators follow each other in the path, which leaves an empty segment between
        // them. SQLite stores this as any other text, so the malformed path shows only when the
        // case takes the value.
        QTest::newRow("malformed path after many")
            << QStringList{manyValues, QStringLiteral("INSERT INTO case_values VALUES('Bu_[M]\\\\bu1_Betrag', 'S', 'x')")}
            << int(CaseFileDamaged);
        QTest::newRow("record row with a text for its owner")
            << QStringList{QStringLiteral("INSERT INTO filing_records VALUES (1, 'Mann', 1, '', x'7b7d')")}
            << int(CaseFileDamaged);
    }

    // Rows of the record tables that nothing in the program reads are kept
    // as they are, byte for byte.
    void recordRowsSurviveSaveAndLoad()
    {
        const QString path = savedCase(QStringLiteral("zeilen.fenu"));
        // The blob holds a zero byte and 0xff, so any treatment as text would cut or change it.
        // The second row has an empty time and an empty blob, which must come back as empty and
        // not as missing.
        runSql(path, {QStringLiteral("INSERT INTO bookings VALUES (7, 1, 2, '2018-01-02T03:04:05', x'00ff10')"),
                      QStringLiteral("INSERT INTO documents VALUES (3, 2, 500, '', x'')")});
        QCOMPARE(CaseStore::load(path, m_slot, 0, nullptr, 0), 0);
        const QString copy = QFileInfo(path).dir().filePath(QStringLiteral("kopie.fenu"));
        // The load and save go to another file and that copy is loaded in turn, so the rows
        // checked below have been through the store's own writer and not just through the SQL
        // above.
        QCOMPARE(CaseStore::save(copy, m_slot), 0);
        QCOMPARE(CaseStore::load(copy, m_slot, 0, nullptr, 0), 0);
        const CaseRecordTables& tables = GetSteuerPtr(m_slot)->recordTables();
        // The length is given because the first byte is zero: without it, the constructor would
        // take the literal for an empty string.
        const CaseRecordRow booking{7, 1, 2, QStringLiteral("2018-01-02T03:04:05"), QByteArray("\x00\xff\x10", 3)};
        const CaseRecordRow document{3, 2, 500, QString(), QByteArray()};
        QCOMPARE(tables.rows(CaseRecordTables::kBookings), CaseRecordRows{booking});
        QCOMPARE(tables.rows(CaseRecordTables::kDocuments), CaseRecordRows{document});
        QVERIFY(tables.rows(CaseRecordTables::kNotices).isEmpty());
    }

    // A large case is written in large pages, a small one in small pages;
    // either comes back whole, and is written so again.
    void pageSizeFollowsTheCasesSize_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pageSize");
        QTest::newRow("small") << 1 << 4096;
        // 60 rows of 65536 bytes are 3.75 MiB, just below the border, and 68 rows are 4.25 MiB,
        // just above. The distance leaves room for the other tables, which add a little to the
        // size.
        QTest::newRow("below 4 MiB") << 60 << 4096;
        QTest::newRow("above 4 MiB") << 68 << 65536;
    }
    void pageSizeFollowsTheCasesSize()
    {
        QFETCH(int, rows);
        QFETCH(int, pageSize);
        const auto pageSizeOf = [](const QString& path) {
            // The file's header: two bytes at 16, big-endian, 1 for 65536.
            const QByteArray header = CaseFileFixture::contentsOf(path).left(18);
            // 4096 is stored as 0x10 0x00. The size 65536 does not fit into two bytes, and SQLite
            // stores it as 0x00 0x01 instead, hence the special case below.
            const int size = (quint8(header.at(16)) << 8) | quint8(header.at(17));
            return size == 1 ? 65536 : size;
        };
        const QString path = savedCase(QStringLiteral("seiten.fenu"));
        QStringList inserts{QStringLiteral("DELETE FROM documents")};
        // Random bytes differ from row to row, so a row that is mixed up or cut shows in the
        // comparison. The ids begin at 1 and the table was emptied first, so they cannot collide.
        for (int i = 0; i < rows; ++i)
            inserts << QStringLiteral("INSERT INTO documents VALUES (%1, 2, 500, '', randomblob(65536))").arg(i + 1);
        runSql(path, inserts);
        QCOMPARE(CaseStore::load(path, m_slot, 0, nullptr, 0), 0);
        const CaseRecordRows written = GetSteuerPtr(m_slot)->recordTables().rows(CaseRecordTables::kDocuments);
        QCOMPARE(written.size(), rows);
        const QString copy = QFileInfo(path).dir().filePath(QStringLiteral("seiten-kopie.fenu"));
        // The second round saves a case that was itself read from a file of this page size, over
        // that file. The choice must come out the same again.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(CaseStore::save(copy, m_slot), 0);
            QCOMPARE(pageSizeOf(copy), pageSize);
            QCOMPARE(CaseStore::load(copy, m_slot, 0, nullptr, 0), 0);
            QCOMPARE(GetSteuerPtr(m_slot)->recordTables().rows(CaseRecordTables::kDocuments), written);
        }
    }

    // The protocol (newest first) and the form marks come back from the
    // file; a file written before they were kept loads without them and
    // gets their tables with its next save.
    void protocolAndMarksAreKept()
    {
        const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
        Steuer* steuer = fillCase(work);
        // Two entries in this order, so the filter change is the newest and must be first after
        // the reload. The last changed dialog has to be found behind it, in the older entry.
        work.GetProtokoll()->Add(Protokoll_::DatenGeaendert, 7, QStringLiteral("N[M]\\N0001"));
        work.GetProtokoll()->Add(Protokoll_::Themenfilter, 2017, QStringLiteral("0x20"));
        steuer->FormMarks()->setBookmark(QStringLiteral("N[M]\\N0001"), true);
        steuer->FormMarks()->setNote(QStringLiteral("AA[M]\\AA0001"), QStringLiteral("Anschrift prüfen"));
        const QString path = filePath(QStringLiteral("protokoll.fenu"));
        QCOMPARE(CaseStore::save(path, work), int(CaseFileOk));
        DeleteSteuerPtr(work);

        QCOMPARE(CaseStore::load(path, m_slot, 0, nullptr, 0), int(CaseFileOk));
        const Protokoll_* protocol = m_slot.GetProtokoll();
        QCOMPARE(protocol->count(), 2);
        QCOMPARE(protocol->entries().first().action, int(Protokoll_::Themenfilter));
        QCOMPARE(protocol->lastChangedDialog(), QStringLiteral("N[M]\\N0001"));
        const FormMarks_* marks = GetSteuerPtr(m_slot)->FormMarks();
        // The bookmark was set as N[M]\N0001 and is asked for in lower case: marks are found
        // regardless of the case of the letters.
        QVERIFY(marks->hasBookmark(QStringLiteral("n[m]\\n0001")));
        QCOMPARE(marks->note(QStringLiteral("AA[M]\\AA0001")), QStringLiteral("Anschrift prüfen"));

        runSql(path, {QStringLiteral("DROP TABLE protocol"), QStringLiteral("DROP TABLE form_marks")});
        // Loaded into the slot whose case still had a protocol and marks. That both are empty
        // afterwards shows that nothing of the former case is carried over.
        QCOMPARE(CaseStore::load(path, m_slot, 0, nullptr, 0), int(CaseFileOk));
        QVERIFY(m_slot.GetProtokoll()->isEmpty());
        QVERIFY(GetSteuerPtr(m_slot)->FormMarks()->marks().isEmpty());
        m_slot.GetProtokoll()->Add(Protokoll_::DatenGeaendert, 0, QStringLiteral("KAP[M]\\KAP001"));
        // The tables were dropped above, so this save has to create them again. A save that only
        // updated existing tables would lose the new entry.
        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileOk));
        QCOMPARE(CaseStore::load(path, m_slot, 0, nullptr, 0), int(CaseFileOk));
        QCOMPARE(m_slot.GetProtokoll()->lastChangedDialog(), QStringLiteral("KAP[M]\\KAP001"));
    }

    // The case's flag word comes back from the file.
    void flagsSurviveSaveAndLoad()
    {
        Steuer* steuer = fillCase(m_slot);
        steuer->setFlags(Steuer::kMainFilterAppliesFlag);
        const QString path = filePath(QStringLiteral("flags.fenu"));
        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileOk));
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(path, other, 0, nullptr, 0), int(CaseFileOk));
        QCOMPARE(GetSteuerPtr(other)->getFlags(), quint32(Steuer::kMainFilterAppliesFlag));
        DeleteSteuerPtr(other);
    }

    // Paths as deep as the limit load and save as any other.
    void pathsUpToTheDepthLimit()
    {
        Steuer* steuer = fillCase(m_slot);
        const QString deepest = deepPath(vnPath::kMaxDepth);
        // setValue() says by its result whether it took the path: one at the limit is accepted,
        // one segment more is refused. A case can therefore not get a path that its own file would
        // later be refused for.
        QVERIFY(steuer->setValue(deepest, DatenTyp("tief")));
        QVERIFY(!steuer->setValue(deepPath(vnPath::kMaxDepth + 1), DatenTyp("zu tief")));
        const QString path = filePath(QStringLiteral("tief.fenu"));
        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileOk));
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(path, other, 0, nullptr, 0), int(CaseFileOk));
        QCOMPARE(GetSteuerPtr(other)->getValue(deepest), DatenTyp("tief"));
        QCOMPARE(dumpOf(GetSteuerPtr(other)), dumpOf(steuer));
        DeleteSteuerPtr(other);
    }

    // A case in WAL mode (another program made it so) loads without
    // leaving the side files "-wal" and "-shm"; its next save is an ordinary
    // file again. One whose "-wal" holds changes not yet in the file is
    // refused, and both files stay as they are.
    void casesInWalMode()
    {
        const QString path = savedCase(QStringLiteral("wal.fenu"));
        // SQLite keeps this mode in the file itself, so it is still in force for the next program
        // that opens the file.
        runSql(path, {QStringLiteral("PRAGMA journal_mode = WAL")});
        // Byte 18 of the file header is SQLite's write version: 1 for an ordinary journal, 2 for
        // WAL.
        QCOMPARE(int(contentsOf(path).at(18)), 2);
        const QStringList alone{QStringLiteral("wal.fenu")};
        // Lists the file and whatever has its name plus an ending. The filter is needed because
        // the shared folder also holds the files of other tests.
        const auto beside = [this](const QString& name) {
            return QDir(m_dir.path()).entryList({name + QStringLiteral("*")}, QDir::Files);
        };
        QCOMPARE(beside(QStringLiteral("wal.fenu")), alone);
        QCOMPARE(CaseStore::load(path, m_slot, 0, nullptr, 0), int(CaseFileOk));
        QCOMPARE(beside(QStringLiteral("wal.fenu")), alone);
        // Side files an older program left go with the save.
        for (const QString& side : {path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
            QFile file(side);
            // Opening for writing creates the file, and nothing is written to it. Empty side files
            // stand for those of a program that ended without cleaning up.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileOk));
        QCOMPARE(int(contentsOf(path).at(18)), 1);
        QCOMPARE(beside(QStringLiteral("wal.fenu")), alone);

        // A copy taken while a writer's changes are still in its "-wal".
        const QString hot = filePath(QStringLiteral("heiss.fenu"));
        {
            // The connection lives in its own block, as in rootPageOf(), so that it and the query
            // are gone before removeDatabase() is called.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            db.setDatabaseName(filePath(QStringLiteral("quelle.fenu")));
            QVERIFY(QFile::copy(path, db.databaseName()));
            QVERIFY(db.open());
            QSqlQuery query(db);
            // The order matters: WAL mode comes first, then the automatic checkpoint is turned
            // off, and only then the header is changed. That keeps the change in the side file and
            // out of the main file.
            for (const char* statement : {"PRAGMA journal_mode = WAL", "PRAGMA wal_autocheckpoint = 0",
                                          "UPDATE header SET value = 'Neu' WHERE key = 'last_name'"})
                QVERIFY2(query.exec(QString::fromLatin1(statement)), statement);
            // Copied while the connection is still open. Closing the last connection moves the
            // changes into the main file and removes the side file, and there would be nothing
            // left to test.
            QVERIFY(QFile::copy(db.databaseName(), hot));
            QVERIFY(QFile::copy(db.databaseName() + QStringLiteral("-wal"), hot + QStringLiteral("-wal")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        const QByteArray file = contentsOf(hot);
        const QByteArray wal = contentsOf(hot + QStringLiteral("-wal"));
        QVERIFY(!wal.isEmpty());
        Steuer* before = GetSteuerPtr(m_slot);
        // The main file alone would read without error but with the old name. Refusing is the only
        // answer that neither hides the pending change nor writes to the files in order to take it
        // in.
        QCOMPARE(CaseStore::load(hot, m_slot, 0, nullptr, 0), int(CaseFileDamaged));
        QCOMPARE(GetSteuerPtr(m_slot), before);
        QCOMPARE(contentsOf(hot), file);
        QCOMPARE(contentsOf(hot + QStringLiteral("-wal")), wal);
        // An ordinary open in WAL mode would create this file, so its absence shows that the
        // refused file was not opened that way.
        QVERIFY(!QFile::exists(hot + QStringLiteral("-shm")));
    }

    // Takes its rows from craftedFilesAreRefused_data() further up, which Qt finds by the name.
    void craftedFilesAreRefused()
    {
        QFETCH(QStringList, statements);
        QFETCH(int, error);
        const QString path = savedCase(QStringLiteral("crafted.fenu"));
        runSql(path, statements);
        // Read after the SQL changes, so that the comparison at the end concerns the load alone.
        // With a trigger or a view in the file, even a harmless-looking write could change it.
        const QByteArray crafted = contentsOf(path);
        Steuer* before = vn_neuesProjekt(m_slot);

        const int headerError = HortelProjectInfo(path).getErrorValue(0);
        // The header check may give the same answer as the load, or 0 if the fault lies in rows
        // that it does not read. The second is allowed for damage only: foreign objects have to be
        // found by the header check already.
        QVERIFY2(headerError == error || (headerError == 0 && error == CaseFileDamaged), qPrintable(QString::number(headerError)));
        QCOMPARE(CaseStore::load(path, m_slot, 0, nullptr, 0), error);
        QCOMPARE(GetSteuerPtr(m_slot), before);
        QCOMPARE(contentsOf(path), crafted);
    }

    void preReleaseFileOpensOnlyUnderTheTestFlag()
    {
        const QString path = savedCase(QStringLiteral("vorab.fenu"));
        runSql(path, {headerUpdate(QStringLiteral("prerelease"), QStringLiteral("1"))});
        Steuer* before = vn_neuesProjekt(m_slot);
        // Without the test flag the mark is a reason to refuse, and the case in the slot stays
        // where it is.
        QCOMPARE(CaseStore::load(path, m_slot, 0, nullptr, 0), int(CaseFilePreRelease));
        QCOMPARE(GetSteuerPtr(m_slot), before);

        KvoPlatformApi::LogCapture log;
        // The flag is global, so it is set back right after the one load that needs it. The
        // capture of the log was started before, so that it contains the warning of that load.
        vn_setTestFlags(CaseFileVersion::kOpenPreReleaseTestFlag);
        QCOMPARE(CaseStore::load(path, m_slot, 0, nullptr, 0), int(CaseFileOk));
        vn_setTestFlags(0);
        QVERIFY(GetSteuerPtr(m_slot) != before);
        // Exactly one line: opening such a file must leave a trace in the log, but not one for
        // each check the load makes.
        QCOMPARE(log.count(QStringLiteral("Vorabversion")), 1);

        // An earlier year's file stays a takeover source with the mark.
        runSql(path, {headerUpdate(QStringLiteral("tax_year"), QStringLiteral("2016"))});
        QCOMPARE(CaseStore::load(path, m_slot, 0, nullptr, 0), int(CaseFilePreviousYear));
    }

    // The takeover load makes an earlier case one of this year: a save
    // writes this year and the mode, without the earlier-year mark.
    void saveKeepsYearAndMode()
    {
        const QString path = savedCase(QStringLiteral("vorjahr.fenu"));
        // The previous_year mark in the file is left as it is, so the year 2016 alone makes this
        // an earlier case. The save must then write 2017, the year that this program works in.
        runSql(path, {headerUpdate(QStringLiteral("tax_year"), QStringLiteral("2016")),
                      headerUpdate(QStringLiteral("program_mode"), QStringLiteral("128"))});
        // The 1 asks for a takeover. The same file opened with 0 would be refused as an earlier
        // year's case.
        QCOMPARE(CaseStore::load(path, m_slot, 1, nullptr, 0), int(CaseFileOk));
        const QString copy = filePath(QStringLiteral("kopie.fenu"));
        QCOMPARE(CaseStore::save(copy, m_slot), int(CaseFileOk));
        const HortelProjectInfoProgramData* program = HortelProjectInfo(copy).getProgramInfoPtr();
        QVERIFY(program);
        QCOMPARE(program->taxYear, 2017);
        QCOMPARE(program->programMode, quint32(PROGRAM_MODE::UST));
        QVERIFY(!program->previousYear);
    }

    void loadsFollowTheFileCheck()
    {
        const QString thisYear = savedCase(QStringLiteral("diesjahr.fenu"));
        const QString lastYear = savedCase(QStringLiteral("vorjahr.fenu"));
        runSql(lastYear, {headerUpdate(QStringLiteral("tax_year"), QStringLiteral("2016"))});
        const QString newer = savedCase(QStringLiteral("neuer.fenu"));
        runSql(newer, {headerUpdate(QStringLiteral("program_version"), QStringLiteral("19.0.0"))});
        const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();

        // A case of another mode is not opened; a takeover needs an earlier year.
        KVO::Project::setCurrentModi(PROGRAM_MODE::UST_VA);
        // The file was saved in mode EST while the current mode is UST_VA, so opening fails on the
        // mode. The takeover on the next line fails with the same code, but because the file is of
        // this year.
        QCOMPARE(CaseStore::load(thisYear, slot, 0, nullptr, 0), int(CaseFileOtherMode));
        QCOMPARE(CaseStore::load(thisYear, slot, 1, nullptr, 0), int(CaseFileOtherMode));
        // A refused load does not leave a half-filled or empty case behind: the slot is as free as
        // before.
        QVERIFY(!GetSteuerPtr(slot));

        HortelProjectInfoInfoCollection infos;
        // Here the collection is passed, so that the load reports which parts of the old case it
        // found. The mode set above does not hinder a takeover.
        QCOMPARE(CaseStore::load(lastYear, slot, 1, &infos, 162), int(CaseFileOk));
        // The case counts as one of 2017 from now on, and the year it came from is kept separately
        // as 2016.
        QCOMPARE(GetSteuerPtr(slot)->taxYear(), 2017);
        QCOMPARE(GetSteuerPtr(slot)->getDatenuebernahmeVeranlagungsjahr(), 2016);
        QCOMPARE(infos.showAuswahldialog(), 1);
        // The first path segments of the values from fillCase(), each listed once and in this
        // order. Losst_[M], whose single value is a default-constructed DatenTyp, is not among
        // them.
        QCOMPARE(infos.infos(), (QStringList{QStringLiteral("Aa_[M]"), QStringLiteral("Aa_[F]"), QStringLiteral("Ad_[M]")}));

        // A newer version's file is loaded and reported as such.
        KVO::Project::reset();
        // This code comes back although the case was loaded, so callers must not take each code
        // other than CaseFileOk for a failed load. The year in the slot, checked next, belongs to
        // the new case.
        QCOMPARE(CaseStore::load(newer, slot, 0, nullptr, 0), int(CaseFileNewerVersion));
        QCOMPARE(GetSteuerPtr(slot)->taxYear(), CaseFileVersion::kTaxYear);
        // An index without a slot is refused before anything else can matter, even though the file
        // itself is fine.
        QCOMPARE(CaseStore::load(thisYear, ProjektIndex(), 0, nullptr, 0), int(CaseFileNoCase));
        DeleteSteuerPtr(slot);
    }

    void filePropertiesShowTheActiveCase()
    {
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        vn_neuesProjekt(m_slot)->setProperty(QStringLiteral("FallPasswort"), DatenTyp("digest-a"));
        vn_neuesProjekt(other)->setProperty(QStringLiteral("FallPasswort"), DatenTyp("digest-b"));
        // The options show the properties of whichever case is active, here the one in the default
        // slot. The other case has another value under the same name, so a mix-up would be seen.
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("FallPasswort"), OptionSection::FileProperties),
                 DatenTyp("digest-a"));

        // A change through the options belongs to the active case and is saved with it.
        vnOptionsGlobal::updateOptionData(DatenTyp("Notiz"), QStringLiteral("FallNotiz"),
                                          OptionSection::FileProperties);
        // After the switch the note must not be visible: it belongs to the first case and is not
        // copied into the case that becomes active.
        ProjektIndex::setActiveIndex(other);
        QVERIFY(
            vnOptionsGlobal::getOptionData(QStringLiteral("FallNotiz"), OptionSection::FileProperties).isEmptyValue());
        QCOMPARE(GetSteuerPtr(m_slot)->property(QStringLiteral("FallNotiz")), DatenTyp("Notiz"));
        ProjektIndex::setActiveIndex(m_slot);
        const QString path = filePath(QStringLiteral("properties.fenu"));
        QCOMPARE(CaseStore::save(path, m_slot), int(CaseFileOk));
        // Read from the saved file through the header check, so the note has gone from the options
        // into the case and from there into the file.
        QCOMPARE(HortelProjectInfo(path).getXmlInfo().value(QStringLiteral("FallNotiz")), DatenTyp("Notiz"));

        // Discarding the active case empties the section.
        DeleteSteuerPtr(other);
        // The active case goes last. Values that stayed behind in the section afterwards could
        // turn up in the next case that is opened.
        DeleteSteuerPtr(m_slot);
        QVERIFY(vnOptionsGlobal::filePropertiesSnapshot().isEmpty());
    }

    void everyCodeHasAMessage()
    {
        for (int code : {CaseFilePreviousYear, CaseFileOtherMode, CaseFileNewerVersion, CaseFilePreRelease,
                         CaseFileOtherProgram, CaseFileMissing, CaseFileNotACaseFile, CaseFileDamaged,
                         CaseFileNewerFormat, CaseFileWriteFailed, CaseFileNoCase, CaseFileLocked, CaseFileNameTooLong})
            QVERIFY2(!CaseFileErrors::message(code).isEmpty(), qPrintable(QString::number(code)));
        QVERIFY(CaseFileErrors::message(CaseFileOk).isEmpty());
        // Declined is the one code besides success that has no text, so a caller that shows
        // messages has to expect an empty one.
        QVERIFY(CaseFileErrors::message(CaseFileDeclined).isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the code that moc
// makes for it has to be included at the end, after the class is complete.
FENU_TEST_MAIN(CaseStoreTest)
#include "tst_casestore.moc"
