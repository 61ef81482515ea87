/*
 * Checks the writer that turns the resource tables into the product database. copyResources() puts
 * the tables into a temporary folder, with one text changed if asked, and forms() reads the masks
 * from the real resources, so a changed table is judged against unchanged masks. A
 * ProductDatabaseWriter then has to read() the copy: writesTheTables() goes on to write() and
 * queries the result, while refusesWhatDoesNotExist() expects read() to fail with a fitting error.
 * letterRtf() tests the conversion of letter texts without any files.
 */
#include "fenutest.h"

#include "interview/formcatalog.h"
#include "productdatabasewriter.h"

#include <QDir>
#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

const QString kSource = QStringLiteral(FENU_SOURCE_DIR "/resources");

FormCatalog forms()
{
    QList<QPair<QString, QByteArray>> files;
    QDirIterator it(kSource + QStringLiteral("/forms"), {QStringLiteral("*.forms")});
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        files.append({it.fileName(), file.readAll()});
    }
    QStringList errors;
    return FormCatalog::read(files, &errors);
}

// The tables the writer reads, copied, with one text replaced.
void copyResources(const QString& to, const QString& file = QString(), const QString& from = QString(),
                   const QString& replacement = QString())
{
    // entryList() with QDir::Files does not go down into subfolders, so letters/dokumente has its
    // own entry. A folder the writer comes to need must be added here, or the copy will lack it.
    for (const QString& folder : {QStringLiteral("bescheid"), QStringLiteral("letters"), QStringLiteral("letters/dokumente"),
                                  QStringLiteral("taxvars")}) {
        QDir().mkpath(to + QLatin1Char('/') + folder);
        for (const QString& name : QDir(kSource + QLatin1Char('/') + folder).entryList(QDir::Files)) {
            QFile in(kSource + QLatin1Char('/') + folder + QLatin1Char('/') + name);
            in.open(QIODevice::ReadOnly);
            QString text = QString::fromUtf8(in.readAll());
            // file is a path such as "letters/letters.tsv". With the default empty argument
            // nothing matches, and the tables are copied with their wording unchanged. Where it
            // matches, each occurrence of the text is replaced.
            if (folder + QLatin1Char('/') + name == file)
                text.replace(from, replacement);
            QFile out(to + QLatin1Char('/') + folder + QLatin1Char('/') + name);
            out.open(QIODevice::WriteOnly);
            out.write(text.toUtf8());
        }
    }
}

} // namespace

class TestProductDb : public QObject
{
    Q_OBJECT

private slots:
    void writesTheTables()
    {
        QTemporaryDir dir;
        copyResources(dir.path());
        const FormCatalog catalog = forms();
        ProductDatabaseWriter writer(dir.path(), catalog);
        QVERIFY2(writer.read(), qPrintable(writer.errors().join(QLatin1Char('\n'))));
        // The name ends in .mdb, yet the content is an SQLite database, as the driver used below
        // shows.
        const QString path = dir.filePath(QStringLiteral("main18.mdb"));
        QVERIFY(writer.write(path));
        {
            // The inner block makes the query and the connection object go away before
            // removeDatabase() is called; Qt warns of a connection still in use otherwise.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("SELECT Nr, Brief FROM Musterbriefe WHERE Id=10 AND Nr>=150 ORDER BY Nr")));
            QVERIFY(query.next());
            // The first wording from 150 on speaks for one person, the next one for several.
            QCOMPARE(query.value(0).toInt(), 150);
            QVERIFY(query.value(1).toString().contains(QStringLiteral("füge ich")));
            QVERIFY(query.next());
            QVERIFY(query.value(1).toString().contains(QStringLiteral("fügen wir")));
            QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM Bescheidpruefungstexte WHERE var LIKE 'Default_%'")));
            QVERIFY(query.next() && query.value(0).toInt() >= 5);
            // The export's catalogue: the letters placed, their RTF wording,
            // the kinds, the life situations and the documents.
            QVERIFY(query.exec(QStringLiteral("SELECT b.Lebenssachverhalt, l.Thema, a.Art, m.Brief, m.Condition FROM MBriefe b "
                                              "JOIN MBLebenssachverhalt l ON l.ID = b.Lebenssachverhalt JOIN MBArt a "
                                              "ON a.ID = b.Art JOIN Musterbriefe m ON m.Id = b.Id AND m.Nr = 1 "
                                              "WHERE b.Id = 10")));
            // The joins are inner ones, so a row comes back only if the letter's life situation,
            // its kind and its text with Nr 1 are all present.
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 10);
            QVERIFY(!query.value(1).toString().isEmpty() && !query.value(2).toString().isEmpty());
            QVERIFY(query.value(3).toString().contains(QStringLiteral("füge ich bei.\\par")));
            // A NULL column passes as well as an empty text, since QString compares the two as
            // equal.
            QCOMPARE(query.value(4).toString(), QString());
            QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM MBDokumente")));
            QVERIFY(query.next() && query.value(0).toInt() >= 1);
            QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM Videos")));
            // The table must exist even though it stays empty; without it the query above would
            // fail.
            QVERIFY(query.next() && query.value(0).toInt() == 0);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }

    void letterRtf_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("rtf");
        QTest::newRow("paragraphs") << "<p>Sehr geehrte Damen und Herren,</p>\n<p>a &amp; b</p>"
                                    << "Sehr geehrte Damen und Herren,\\par a & b\\par ";
        // The backslashes inside a macro are passed on single, because they belong to its path,
        // while the braces of the next row get a backslash each. A heading becomes bold text that
        // is switched off again before its paragraph ends.
        QTest::newRow("heading, break, macro") << "<h3>Einspruch $Y()</h3><p>$GET(Aa_[M]\\Aa0001_\\aa1_Name)<br>x</p>"
                                               << "\\b Einspruch $Y()\\b0\\par $GET(Aa_[M]\\Aa0001_\\aa1_Name)\\line x\\par ";
        QTest::newRow("braces") << "<p>{x}</p>" << "\\{x\\}\\par ";
    }

    void letterRtf()
    {
        QFETCH(QString, html);
        QFETCH(QString, rtf);
        QCOMPARE(ProductDatabaseWriter::letterRtf(html), rtf);
    }

    void refusesWhatDoesNotExist_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("error");
        // Each row breaks one reference in a shipped table. The text to replace must occur there
        // exactly, tabs included: if it no longer does, the copy stays sound, read() succeeds and
        // the row fails.
        QTest::newRow("form path") << "bescheid/dialogeinsprung.tsv" << "SA[M]\\SA0001" << "SA[M]\\SA0999"
                                   << "Pfad SA[M]\\SA0999 nennt keine Eingabemaske";
        QTest::newRow("letter id") << "bescheid/bescheidpruefungstexte.tsv" << "\t10,11\n" << "\t10,99\n"
                                   << "Musterbrief 99 gibt es nicht";
        // The newline in front and the tab behind tie the match to a whole first column, so the
        // same word elsewhere in the table is left alone.
        QTest::newRow("notice variable") << "bescheid/bescheidpruefungstexte.tsv" << "\nEinkommen\t" << "\nEinkommn\t"
                                         << "Einkommn ist keine Bescheidvariable";
        // The tab in front spares a Default_Steuer that starts a line. Only places that refer to
        // it are misspelled, which leaves them without a target.
        QTest::newRow("reference") << "bescheid/bescheidpruefungstexte.tsv" << "\tDefault_Steuer\t" << "\tDefault_Stuer\t"
                                   << "Verweis auf unbekannte Zeile Default_Stuer";
        QTest::newRow("tax variable") << "bescheid/dialogeinsprung.tsv" << "\nSonderausgaben.Aktuell.Summe"
                                      << "\nSonderausgaben.Summe" << "Sonderausgaben.Summe ist keine Variable";
        // Renumbering 18 to 17 makes the second row with that id.
        QTest::newRow("letter twice") << "letters/letters.tsv" << "\n18\t" << "\n17\t" << "Id 17";
        QTest::newRow("document is a path") << "letters/mbdokumente.tsv" << "\nAnleitung-Musterbriefe.pdf\t"
                                             << "\n../Anleitung-Musterbriefe.pdf\t" << "ist kein PDF-Dateiname";
        QTest::newRow("placed letter") << "letters/mbriefe.tsv" << "\n18\t" << "\n19\t" << "Musterbrief 19 gibt es nicht";
    }
    void refusesWhatDoesNotExist()
    {
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, error);
        QTemporaryDir dir;
        copyResources(dir.path(), file, from, to);
        const FormCatalog catalog = forms();
        ProductDatabaseWriter writer(dir.path(), catalog);
        QVERIFY(!writer.read());
        // The expected text need only be part of the joined errors, as one change may cause
        // several. On failure the errors found are printed.
        QVERIFY2(writer.errors().join(QLatin1Char('\n')).contains(error), qPrintable(writer.errors().join(QLatin1Char('\n'))));
    }
};

FENU_TEST_MAIN(TestProductDb)
#include "tst_productdb.moc"
