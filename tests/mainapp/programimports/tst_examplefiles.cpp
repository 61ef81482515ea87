// The example files that docs/formats.md shows (resources/samples) read
// through the program's own readers, so that the page and the program agree.
// The mobile logbook's and the receipt collector's examples are read by
// tst_programimports and tools/receipts' test.
#include "fenutest.h"
#include "modefixture.h"

#include "accounts/konten/kontoglobal.h"
#include "core/case/projektindex.h"
#include "core/project/project.h"
#include "core/text/csvreader.h"
#include "elster/api/steuerbescheid.h"
#include "imports/forms/dido.h"
#include "imports/forms/formvalues.h"
#include "imports/homefinance/homefinance.h"
#include "imports/invoices/rechnungsimport.h"
#include "imports/readers/csvbookings.h"
#include "imports/readers/exchangebookings.h"
#include "imports/tree/vnimporttree.h"
#include "imports/xml/importxml.h"
#include "interview/formcatalog.h"
#include "mainapp/programimports/dutyroster.h"

#include <QFile>
#include <QTest>

namespace {

QString example(const QString& name)
{
    return QFINDTESTDATA(QStringLiteral("../../../resources/samples/") + name);
}

QByteArray contentOf(const QString& name)
{
    QFile file(example(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList reasons(const QVector<TextLineError>& errors)
{
    QStringList texts;
    for (const TextLineError& error : errors)
        texts << QStringLiteral("%1: %2").arg(error.line).arg(error.reason);
    return texts;
}

// The donation of 100 € that every bank example holds.
bool holdsTheDonation(const HbsQifBuchungListe& bookings)
{
    for (const HbsQifBuchung& booking : bookings) {
        if (booking.amount().cents() == -10000 && booking.name() == QStringLiteral("Kinderhilfe e.V."))
            return true;
    }
    return false;
}

} // namespace

class ExampleFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { ModeFixture::startWith(); }
    void cleanup() { ModeFixture::cleanUp(); }

    void bankBookings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("count");
        QTest::newRow("CSV") << "bankumsaetze.csv" << "CSV" << 3;
        QTest::newRow("QIF") << "bankumsaetze.qif" << "QIF" << 2;
        QTest::newRow("CAMT.053") << "kontoauszug-camt053.xml" << "CAMT.053" << 2;
        QTest::newRow("MT940") << "kontoauszug.sta" << "MT940" << 2;
    }
    void bankBookings()
    {
        QFETCH(QString, file);
        QFETCH(QString, format);
        QFETCH(int, count);
        HbsQifBuchungListe bookings;
        QVector<TextLineError> errors;
        if (format == QLatin1String("CSV")) {
            const CsvTable table = CsvReader::read(example(file));
            errors = table.errors;
            csvToBookings(table, CsvMapping::guess(table.header), 12, QStringLiteral("Giro"), bookings, errors);
        } else {
            const ExchangeRead read = ExchangeBookings::readFile(example(file), 7);
            QCOMPARE(read.format, format);
            bookings = read.bookings;
            errors = read.errors;
        }
        QVERIFY2(errors.isEmpty(), qPrintable(reasons(errors).join(QLatin1Char('\n'))));
        QCOMPARE(bookings.size(), count);
        QVERIFY(holdsTheDonation(bookings));
    }

    void xmlBookings()
    {
        vnImportTree tree(vnImportTree::treeName());
        QStringList errors;
        int state = 0, flag = 0;
        QCOMPARE(readImportFileXML(ImportXml::kXmlImportId, state, example(QStringLiteral("buchungen.xml")), 0, flag, tree,
                                   &errors),
                 2);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY(holdsTheDonation(tree.bookings()));
    }

    void homeFinanceFolder()
    {
        const QString folder = QFileInfo(example(QStringLiteral("homefinance/version.txt"))).absolutePath();
        QCOMPARE(HomeFinance::connections(folder), QStringList{QStringLiteral("Girokonto")});
        HbsQifBuchungListe bookings;
        QStringList errors;
        QVERIFY2(HomeFinance::readConnection(folder, QStringLiteral("Girokonto"), 3, bookings, errors),
                 qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(bookings.size(), 2);
    }

    // The form values of another program: the office programs take the
    // business and employment forms, a whole return every form.
    void formValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("office program") << int(FormValues::Kind::Office);
        QTest::newRow("whole return") << int(FormValues::Kind::Return);
    }
    void formValues()
    {
        QFETCH(int, kind);
        const FormValues values = FormValues::read(example(QStringLiteral("formularwerte.xml")), FormValues::Kind(kind), 2017,
                                                   FormCatalog::instance());
        QVERIFY2(values.isUsable(), qPrintable(values.error + values.refusals.join(QLatin1Char('\n'))));
        QCOMPARE(values.values.size(), 5);
    }

    void formTestData()
    {
        KvoImport::DidoImportHeader header;
        QMap<QString, QString> fields;
        QCOMPARE(KvoImport::Dido::import(QString::fromUtf8(contentOf(QStringLiteral("formulartestdaten.json"))), 0, header, fields),
                 int(KvoImport::DidoImportInterface::NoError));
        QCOMPARE(header.getVZ(), 2017);
        QCOMPARE(fields.value(QStringLiteral("0201002")), QStringLiteral("38.400,00"));
        QCOMPARE(fields.size(), 5);
    }

    void dutyRoster()
    {
        const DutyRoster roster = DutyRoster::read(example(QStringLiteral("dienstplan.csv")), 2017);
        QVERIFY2(roster.errors.isEmpty(), qPrintable(reasons(roster.errors).join(QLatin1Char('\n'))));
        QCOMPARE(roster.workDaysPerMonth, (QMap<int, int>{{1, 2}, {2, 1}}));
    }

    // Invoice kinds first, then the invoices that name one.
    void invoices()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        ModeFixture::activeCase()->setProgramMode(PROGRAM_MODE::EUE);
        KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
        QVERIFY(accounts && accounts->bookkeeping());
        for (const auto& [file, content] : {std::pair{QStringLiteral("rechnungsarten.csv"), RechnungsImport::Inhalt::Rechnungsarten},
                                            std::pair{QStringLiteral("rechnungen.csv"), RechnungsImport::Inhalt::Rechnungen}}) {
            const CsvTable table = CsvReader::read(example(file));
            QVERIFY(table.ok());
            RechnungsImport import(*accounts, content);
            QVector<TextLineError> errors;
            QVERIFY2(import.lesen(table, CsvColumns::guess(RechnungsImport::felder(content), table.header), errors),
                     qPrintable(reasons(errors).join(QLatin1Char('\n'))));
            QCOMPARE(import.anzahl(), table.rows.size());
            QString failure;
            QVERIFY2(import.schreiben(&failure), qPrintable(failure));
        }
    }

    void noticeRecord()
    {
        ElsterAPI::Error error;
        const ElsterAPI::SteuerbescheidData data = ElsterAPI::SteuerbescheidData::fromString(
            QString::fromUtf8(contentOf(QStringLiteral("steuerbescheid.001"))), &error);
        QVERIFY2(!data.isEmpty(), qPrintable(error.getText()));
        bool ok = false;
        QCOMPARE(data.getFestsetzungsbetrag(&ok).cents(), qint64(-123456));
        QVERIFY(ok);
        QCOMPARE(data.getBescheiddatum(), QDate(2018, 6, 15));
    }

    void noticeJson()
    {
        QJsonParseError error;
        const ElsterAPI::Steuerbescheid notice = ElsterAPI::Steuerbescheid::fromJson(contentOf(QStringLiteral("steuerbescheid.json")), &error);
        QVERIFY(!notice.isEmpty());
        QCOMPARE(notice.getBescheiddatum(), QDate(2018, 6, 15));
        QCOMPARE(notice.getData().getErlaeuterungenSpeziellList().size(), 1);
    }
};

FENU_TEST_MAIN(ExampleFilesTest)
#include "tst_examplefiles.moc"
