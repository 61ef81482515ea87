// The data-access export's two large tables (booking list and ledger
// accounts) against the sqlite3 shell running the same queries with the same
// date and decimal-comma forms on the same file. Prints both times and the
// ratio; the goal is at most 1.5 each, with memory flat (the writer streams).
// Also, on the calling thread (the window's in the program), the wait
// until the export first lets the window answer, by the clock and by CPU,
// and the longest gap between two such moments. The export reads an
// in-memory copy of the file, as the program holds the case's accounts.
//
//   build-release/bench/bench_gdpdu [booking lines]   (default 1,000,000)

#include "ztools/inc/export/gdp/gdpdubuchhaltung.h"
#include "ztools/inc/export/gdp/gdpduexportselection.h"
#include "ztools/inc/export/gdp/gdpdutablefile.h"
#include "ztools/inc/export/gdp/vndomdocumentexporttree.h"

#include "core/case/casefileformat.h"
#include "stallmeter.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>


namespace {

void fill(QSqlDatabase& db, int lines)
{
    QSqlQuery q(db);
    for (const CaseFileFormat::TableStatement& table : CaseFileFormat::accountsTables())
        q.exec(QLatin1String(table.create));
    q.exec(QStringLiteral("CREATE INDEX zeilenKonto ON eurVerbuchtBuchungszeilen(Konto)"));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO eurKontenplan VALUES (?, ?, 0, 0, 0, 0, 1, 0)"));
    const int accounts[] = {1000, 1200, 4210, 4400, 4910, 8400};
    for (int account : accounts) {
        q.addBindValue(account);
        q.addBindValue(QStringLiteral("Konto %1").arg(account));
        q.exec();
    }
    q.exec(QStringLiteral("INSERT INTO eurSteuerschluessel VALUES (0, 'Ohne', 0, 0, 0, 0, 0)"));
    QSqlQuery booking(db);
    booking.prepare(QStringLiteral("INSERT INTO eurVerbucht VALUES (?, ?, ?, ?, ?, 0, 0, 0, '', 0, '')"));
    QSqlQuery line(db);
    line.prepare(QStringLiteral("INSERT INTO eurVerbuchtBuchungszeilen VALUES (?, ?, ?, ?, ?, ?, 0, ?)"));
    for (int n = 1; n <= lines / 2; ++n) {
        const QString day = QDate(2017, 1, 1).addDays(n % 365).toString(Qt::ISODate);
        const QString text = QStringLiteral("Buchung %1; \"Beleg\"").arg(n);
        booking.addBindValue(n);
        booking.addBindValue(day);
        booking.addBindValue(day);
        booking.addBindValue(QStringLiteral("R-%1").arg(n));
        booking.addBindValue(text);
        booking.exec();
        const int debit = accounts[n % 6];
        const int credit = accounts[(n + 1) % 6];
        for (int side = 0; side < 2; ++side) {
            line.addBindValue(2 * n + side);
            line.addBindValue(n);
            line.addBindValue(side ? credit : debit);
            line.addBindValue(side ? debit : credit);
            line.addBindValue(side);
            line.addBindValue(1000 + n % 100000);
            line.addBindValue(text);
            line.exec();
        }
    }
    db.commit();
}

// The same rows in the shell, formatted by SQL.
QString shellQuery(const QString& table)
{
    const QString date = QStringLiteral("strftime('%d.%m.%Y', %1)");
    const QString amount = QStringLiteral("replace(printf('%.2f', bz.Betrag / 100.0), '.', ',')");
    if (table == QLatin1String("Buchungsliste"))
        return QStringLiteral("SELECT %1, %2, b.Buchungsnummer, b.Belegnummer, IIf(b.Storno<>0,'Storno: '||bz.Buchungstext,"
                              "IIf(b.Storniert,'Storniert: '||bz.Buchungstext,bz.Buchungstext)), Konto, Gegenkonto, %3, "
                              "IIF(Haben<>0,'H','S') FROM eurVerbucht b, eurVerbuchtBuchungszeilen bz "
                              "WHERE b.Buchungsnummer=bz.Buchungsnummer ORDER BY b.Belegdatum, bz.Buchungsnummer, bz.ID")
            .arg(date.arg(QStringLiteral("Belegdatum")), date.arg(QStringLiteral("Buchungsdatum")), amount);
    return QStringLiteral("SELECT bz.Konto, kp.Bezeichnung, %1, b.Buchungsnummer, b.Belegnummer, bz.Buchungstext, Gegenkonto, "
                          "%2, IIF(Haben<>0,'H','S') FROM eurVerbucht b JOIN eurVerbuchtBuchungszeilen bz ON "
                          "b.Buchungsnummer=bz.Buchungsnummer LEFT JOIN eurKontenplan kp ON kp.Nummer=bz.Konto "
                          "LEFT JOIN eurSteuerschluessel ss ON (bz.Steuerschluessel=ss.Steuerschluessel OR "
                          "(bz.Steuerschluessel=999999 AND ss.Steuerschluessel=0)) ORDER BY bz.Konto, Buchungsdatum, "
                          "bz.Buchungsnummer, bz.ID")
        .arg(date.arg(QStringLiteral("Buchungsdatum")), amount);
}

// Notes when the writer asks between its rows, where the program's
// progress lets the window answer.
class RowGaps : public GdpduProgress
{
public:
    RowGaps() { m_clock.start(); }
    double firstMs = -1;
    double firstCpuMs = -1;
    double longestMs = 0;

protected:
    bool cancelRequested() override
    {
        const double now = m_clock.nsecsElapsed() / 1e6;
        if (firstMs < 0) {
            firstMs = now;
            firstCpuMs = threadCpuMs() - m_startCpu;
        } else {
            longestMs = qMax(longestMs, now - m_last);
        }
        m_last = now;
        return false;
    }

private:
    QElapsedTimer m_clock;
    double m_startCpu = threadCpuMs();
    double m_last = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("konten.sqlite"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(file);
        db.open();
        fill(db, lines);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    // The export reads the case's accounts as the program holds them: in memory.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("export"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS f").arg(file));
        for (const CaseFileFormat::TableStatement& table : CaseFileFormat::accountsTables()) {
            q.exec(QLatin1String(table.create));
            q.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM f.%1").arg(QLatin1String(table.name)));
        }
        q.exec(QStringLiteral("CREATE INDEX zeilenKonto ON eurVerbuchtBuchungszeilen(Konto)"));
        q.exec(QStringLiteral("DETACH DATABASE f"));
    }

    QTextStream out(stdout);
    out << lines << " booking lines; memory before the exports " << peakMegabytes() << " MiB\n";
    for (const GdpduQueryTable& table : {buildGdpduBuchungsliste(), buildGdpduSachkonten()}) {
        GdpduExportSelection selection;
        selection.targetDir = folder.path();
        QDir().mkpath(selection.writeFolder());
        vnDomDocumentExportTree tree;
        tree.createDataSet();
        RowGaps progress;
        QElapsedTimer timer;
        timer.start();
        // Each table as an export of it alone: its own copy of the database.
        GdpduDatabaseCopy copy(db);
        GdpduTableFileWriter::bookkeeping().writeQueryTable(selection, copy, table, QStringLiteral("17"), tree, progress);
        const qint64 ours = timer.elapsed();

        QProcess shell;
        shell.setStandardOutputFile(folder.filePath(table.stem + QStringLiteral(".shell.csv")));
        timer.restart();
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), QStringLiteral("-separator"), QStringLiteral(";"), file,
                                                shellQuery(table.stem)});
        shell.waitForFinished(-1);
        const qint64 theirs = timer.elapsed();
        out << table.stem << ": ours " << ours << " ms, sqlite3 " << theirs << " ms, ratio "
            << QString::number(theirs > 0 ? double(ours) / double(theirs) : 0.0, 'f', 2) << "; memory "
            << peakMegabytes() << " MiB; first row after " << QString::number(progress.firstMs, 'f', 1) << " ms (CPU "
            << QString::number(progress.firstCpuMs, 'f', 1) << " ms), longest gap between rows "
            << QString::number(progress.longestMs, 'f', 1) << " ms\n";
        out.flush();
    }
    return 0;
}
