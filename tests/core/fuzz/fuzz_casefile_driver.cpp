// Runs the case-file fuzz entry without libFuzzer, within a short budget:
// case files saved by the store, then the same files changed at random, at
// the level of SQL (odd header values, rows of the wrong kind) and of bytes
// (flipped, cut off, pages overwritten). Each file's generator has a fixed
// seed, so a failure comes back on every run.

#include "core/data/datentyp.h"
#include "fenutest.h"

#include "core/case/casestore.h"
#include "core/case/steuer.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Changes that keep the file an SQLite database of our tables but give the
// reader odd rows to refuse or to carry through a save unchanged.
const char* const kSqlChanges[] = {
    "UPDATE header SET value = '0' WHERE key = 'format_version'",
    "UPDATE header SET value = 'x' WHERE key = 'format_version'",
    "UPDATE header SET value = '18.0' WHERE key = 'program_version'",
    "UPDATE header SET value = '99.0.0' WHERE key = 'program_version'",
    "UPDATE header SET value = '99999999999' WHERE key = 'tax_year'",
    "UPDATE header SET value = '2016' WHERE key = 'tax_year'",
    "UPDATE header SET value = '2' WHERE key = 'prerelease'",
    "UPDATE header SET value = '1' WHERE key = 'previous_year'",
    "UPDATE header SET value = '-1' WHERE key = 'program_mode'",
    "UPDATE header SET value = '128' WHERE key = 'program_mode'",
    "UPDATE header SET value = '65920' WHERE key = 'program_id'",
    "DELETE FROM header WHERE key = 'first_name'",
    "INSERT OR REPLACE INTO header VALUES ('later_key', 'ignored')",
    "UPDATE case_values SET value = x'00ff10' WHERE rowid = 1",
    "UPDATE case_values SET value = 5 WHERE rowid = 2",
    "UPDATE case_values SET type = 'Q' WHERE rowid = 3",
    "UPDATE case_values SET type = '' WHERE rowid = 1",
    "UPDATE case_values SET path = '' WHERE rowid = 2",
    "UPDATE case_values SET path = 'Aa_[M]\\Aa0001_(999999999999)\\x' WHERE rowid = 1",
    "UPDATE case_values SET value = '2017-02-30' WHERE type = 'D'",
    "UPDATE case_values SET value = '1e400' WHERE type = 'W'",
    "INSERT INTO case_values VALUES ('Zz_[M]\\Zz0001_[3]\\zz1_Text', 'S', 'Ümläut ''\"; --')",
    "INSERT INTO case_values VALUES ('Zz_[M]\\Zz0001_[3]\\zz1_Lang', 'L', printf('%.*c', 100000, 'x'))",
    "UPDATE visited_nodes SET flag = 2",
    "INSERT INTO visited_nodes VALUES ('kein pfad', 1)",
    "UPDATE case_state SET value = 'x' WHERE key = 'main_filter'",
    "INSERT INTO case_state VALUES ('unbekannt', '3')",
    "INSERT INTO properties VALUES ('', 'S', 'leer')",
    "INSERT INTO properties VALUES ('Notiz', 'S', printf('%.*c', 5000, 'n'))",
    "UPDATE properties SET type = 'I', value = '3000000000'",
    "INSERT INTO notices VALUES (1, 1, 1, 'heute', x'00')",
};

void changeBySql(const QString& path, QRandomGenerator& random)
{
    const int count = int(sizeof(kSqlChanges) / sizeof(kSqlChanges[0]));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mutation"));
        db.setDatabaseName(path);
        if (db.open()) {
            // The changes need not survive a crash: no waits for the disk.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            for (int i = random.bounded(1, 4); i > 0; --i)
                QSqlQuery(db).exec(QString::fromUtf8(kSqlChanges[random.bounded(count)]));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("mutation"));
}

QByteArray changeBytes(QByteArray file, QRandomGenerator& random)
{
    switch (random.bounded(3)) {
    case 0:
        for (int i = random.bounded(1, 9); i > 0 && !file.isEmpty(); --i)
            file[random.bounded(file.size())] = char(random.bounded(256));
        return file;
    case 1:
        return file.left(random.bounded(file.size() + 1));
    default: {
        const int pageSize = 4096;
        const int page = random.bounded(qMax(1, file.size() / pageSize));
        for (int i = page * pageSize + random.bounded(100); i < qMin(file.size(), (page + 1) * pageSize); ++i)
            file[i] = char(random.bounded(256));
        return file;
    }
    }
}

} // namespace

class CaseFileFuzzDriver : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A case file as the program writes it, with values of every type.
    QString seed(const QString& name, int rows)
    {
        const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
        Steuer* steuer = vn_neuesProjekt(slot);
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Jürgen"));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum"), DatenTyp(QDate(1970, 5, 1)));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Kinder"), DatenTyp(2));
        steuer->setValue(QStringLiteral("Aa_[F]\\Aa0001_\\aa1_Verheiratet"), DatenTyp(true));
        steuer->setValue(QStringLiteral("Ad_[M]\\Ad0020_(2)\\ad20_Notiz"), DatenTyp::longText(QStringLiteral("a\nb")));
        for (int i = 0; i < rows; ++i)
            steuer->setValue(QStringLiteral("Bu_[M]\\Bu0001_[%1]\\bu1_Betrag").arg(i), DatenTyp::amount(i * 1.5));
        steuer->setProperty(QStringLiteral("FallName"), DatenTyp("Muster"));
        steuer->setMainFilter(5);
        steuer->addVisitedNode(vnPath(QStringLiteral("AA[M]\\AA0001")), true);
        const QString path = m_dir.filePath(name);
        const int saved = CaseStore::save(path, slot);
        DeleteSteuerPtr(slot);
        return saved == 0 ? path : QString();
    }

    enum class MutationKind { Sql, Bytes, SqlAndBytes };

    // The kind's share of the 400 changed files. Each file's changes come
    // from a generator seeded with its number, so each can be made again alone.
    void runMutations(MutationKind kind)
    {
        const QString original = seed(QStringLiteral("original.tolm2017"), 40);
        QVERIFY(!original.isEmpty());
        const QString work = m_dir.filePath(QStringLiteral("arbeit.tolm2017"));
        for (int i = int(kind); i < 400; i += 3) {
            QRandomGenerator random(20171231 + i);
            QFile::remove(work);
            QVERIFY(QFile::copy(original, work));
            if (kind != MutationKind::Bytes)
                changeBySql(work, random);
            QByteArray bytes = contentsOf(work);
            if (kind != MutationKind::Sql)
                bytes = changeBytes(bytes, random);
            run(bytes);
        }
    }

private slots:
    void seeds()
    {
        for (int rows : {0, 3, 400}) {
            const QString path = seed(QStringLiteral("seed%1.tolm2017").arg(rows), rows);
            QVERIFY(!path.isEmpty());
            run(contentsOf(path));
        }
        run(QByteArray());
        run(QByteArray("SQLite format 3\0", 16));
    }

    // 400 changed files, a third each changed by SQL, by bytes, and by both.
    void mutatedBySql() { runMutations(MutationKind::Sql); }
    void mutatedByBytes() { runMutations(MutationKind::Bytes); }
    void mutatedBySqlAndBytes() { runMutations(MutationKind::SqlAndBytes); }
};

FENU_TEST_MAIN(CaseFileFuzzDriver)
#include "fuzz_casefile_driver.moc"
