// The booking imports of the main window: the XML bookings, the dialog
// "Zuordnung der Buchungen", the receipt collector's dump, the CSV route
// into the turnovers, the online banking and the home-finance routes.
#include "core/options/vnoption.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "accounts/booking/sks0001.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/umsatzuebernahme.h"
#include "core/data/tabliste.h"
#include "core/ini/fenuini.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/text/checkedreader.h"
#include "core/text/stringhelper.h"
#include "core/case/projektindexundoredo.h"
#include "gui/dialogs/formundo.h"
#include "gui/application/workinprogress.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "taxobjects/steuervariable.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"
#include "imports/tree/vnimporttree.h"
#include "imports/tree/vnimporttreedialog.h"
#include "imports/tree/vnimporttreemodel.h"
#include "imports/wizard/csvpreviewmodel.h"
#include "imports/wizard/vncsvwizzarddialog.h"
#include "imports/invoices/kundencsvexport.h"
#include "imports/invoices/rebcsvimport.h"
#include "imports/invoices/rechnungsimport.h"
#include "imports/xml/importxml.h"
#include "interview/formularinhalt.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "kvoservices/observer/coreobserver.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/fenu_p.h"
#include "mainapp/fenuimpo.h"
#include "widgets/dialog/kvodialog.h"
#include "widgets/dialog/dialogbutton.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

using FenuTest::RecordingWindow;
using KvoServices::ScriptedUserInteraction;
using KvoServices::UserAnswer;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

QByteArray xmlBookings(const QByteArray& bookings)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FenuBuchungen version=\"1\"><Import quelle=\"Bank\">" + bookings
           + "</Import></FenuBuchungen>\n";
}

const QByteArray kTwoBookings = "<Buchung datum=\"2017-02-01\" betrag=\"-20.00\"><Name>UNICEF</Name><Zweck>Spende</Zweck></Buchung>"
                                "<Buchung datum=\"2017-02-03\" betrag=\"1500.00\"><Name>Firma</Name><Zweck>Lohn</Zweck></Buchung>";

const QByteArray kCsv = "Buchungstag;Betrag;Auftraggeber;Verwendungszweck\n"
                        "01.03.2017;-350,00;Vermieter;Miete März\n"
                        "02.03.2017;1.190,00;Kunde;Rechnung 1\n";

// Fills the CSV wizard's file page and goes through to its end.
ScriptedUserInteraction::DialogStep csvWizardWith(const QString& path)
{
    return [path](QDialog& dialog) {
        auto& wizard = static_cast<vnCSVWizzardDialog&>(dialog);
        wizard.findChild<QLineEdit*>(QStringLiteral("datei"))->setText(path);
        for (int page = 0; page < 3; ++page)
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
        // The preview shows the file's columns whole.
        if (const QAbstractItemView* preview = wizard.findChild<QTableView*>(QStringLiteral("vorschau"))) {
            for (int column = 0; column < preview->model()->columnCount(); ++column)
                if (static_cast<const QTableView*>(preview)->horizontalHeader()->sectionSize(column)
                    < preview->sizeHintForColumn(column))
                    return -1;
        }
        return wizard.result();
    };
}

// Answers the USB-stick question with the button.
ScriptedUserInteraction::DialogStep usbAnswer(KVO::DialogButton::ButtonType button)
{
    return [=](QDialog& dialog) {
        auto& box = static_cast<KVO::Dialog&>(dialog);
        box.button(button)->click();
        return box.result();
    };
}

KontoGlobal* accounts()
{
    return GetKontoGlobal(ProjektIndex::activeIndex(), false);
}

int turnovers()
{
    QSqlQuery query = accounts()->bookkeeping()->query();
    accounts()->bookkeeping()->exec(query, QStringLiteral("SELECT COUNT(*) FROM eurUmsatz"));
    return query.next() ? query.value(0).toInt() : -1;
}

QVariant queryValue(const QString& sql)
{
    return accounts()->bookkeeping()->value(sql);
}

const QByteArray kInvoiceHeader =
    "Rechnungsnummer;Kunde;Rechnungsdatum;Betrag;Rechnungsart;Erlöskonto;Steuerschlüssel;Fällig;Leistung;Bezahlt am;"
    "Zahlungskonto\n";

// An income-tax case of 2017 whose steps can be undone.
Steuer* incomeTaxCaseWithUndo()
{
    KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
    Steuer* steuer = ModeFixture::activeCase();
    steuer->setProgramMode(PROGRAM_MODE::EST);
    steuer->setTaxYear(2017);
    vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("enableIndoRedo"), QStringLiteral("Private"));
    return steuer;
}

// 20 € paid from the giro account, assigned to the donations.
HbsQifBuchung donationPayment(const QString& to)
{
    HbsQifBuchung payment(12, 0);
    payment.setData(to, QDate(2017, 3, 1), EuroType(-20.0), QStringLiteral("Zahlung"), QStringLiteral("2060400"),
                    QStringLiteral("Giro"), QString(), 0);
    payment.setForm(QStringLiteral("Sa_[M]\\Sa0001_"));
    return payment;
}

void startProfitCase()
{
    ModeFixture::startWith();
    KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
    ModeFixture::activeCase()->setTaxYear(2017);
    ModeFixture::activeCase()->setProgramMode(PROGRAM_MODE::EUE);
    accounts()->bookkeeping();
}

void setDump(const QVector<Zeile>& rows, int count)
{
    vnOptionsGlobal::updateOptionData(DatenTyp::table(TabListeSum(rows)), QStringLiteral("PrivatImportDump"),
                                      QStringLiteral("Private"));
    vnOptionsGlobal::getOption(QStringLiteral("PrivatImportDump"), QStringLiteral("Private"))
        ->setProperty(QStringLiteral("IMPORT_DUMP_COUNT"), count);
}

Zeile dumpRow(const QString& category, const QDate& date, double euro)
{
    return Zeile({DatenTyp(category), DatenTyp(date), DatenTyp(QStringLiteral("Beleg")), DatenTyp::amount(euro)});
}

} // namespace

class BookingImportsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { ModeFixture::startWith(); }
    void cleanup() { ModeFixture::cleanUp(); }

    // Every file counts: the first reads two bookings, the second is not
    // ours; the two are merged, one hint names the second, the dialog shows.
    // Reading the first again gives the hint that nothing new was read.
    void xmlFilesEachCount()
    {
        QTemporaryDir dir;
        const QString good = writeFile(dir, QStringLiteral("gut.xml"), xmlBookings(kTwoBookings));
        const QString other = writeFile(dir, QStringLiteral("fremd.xml"), "<DataSet/>");
        RecordingWindow window;
        QVERIFY(!window.existImportBuchungen());
        ScriptedUserInteraction script;
        script.answerFiles({good, other});
        QVERIFY(window.importXmlBuchungen(1344));
        QVERIFY(window.existImportBuchungen());
        QCOMPARE(window.getImportTree()->count(), 2);
        QVERIFY(window.importTreeDialog());
        QCOMPARE(FenuIni().getString(QStringLiteral("LastXMLFile")), good);
        QVERIFY(script.transcript().at(1).text.contains(QStringLiteral("fremd.xml")));
        QVERIFY(!script.transcript().at(1).text.contains(QStringLiteral("gut.xml")));

        script.clearTranscript();
        script.answerFiles({good});
        QVERIFY(window.importXmlBuchungen(1344));
        QCOMPARE(window.getImportTree()->count(), 2);
        QVERIFY(script.last().text.contains(QStringLiteral("keine neuen Daten")));
        QVERIFY(!window.importXmlBuchungen(25));
    }

    // Imported bookings belong to the case they were imported into: another
    // case opened or made takes them and their dialog away, at once; the
    // case set aside in another slot for a while keeps them.
    void importedBookingsStayWithTheirCase_data()
    {
        QTest::addColumn<bool>("opened");  // another case opened; otherwise a new one made
        QTest::newRow("another case opened") << true;
        QTest::newRow("a new case made") << false;
    }
    void importedBookingsStayWithTheirCase()
    {
        QFETCH(bool, opened);
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("andere.tolm2017"));
        QCOMPARE(CaseStore::save(other, ProjektIndex::activeIndex()), 0);
        vn_neuesProjekt(ProjektIndex::activeIndex());
        RecordingWindow window;
        ScriptedUserInteraction script;
        script.answerFiles({writeFile(dir, QStringLiteral("konto.xml"), xmlBookings(kTwoBookings))});
        QVERIFY(window.importXmlBuchungen(1344));
        QVERIFY(window.importTreeDialog());

        const ProjektIndex aside = vn_getNextFreeSteuerPtrIndex();
        CaseSlots::install(aside, CaseSlots::take(ProjektIndex::defaultIndex()));
        QCoreApplication::sendPostedEvents();
        CaseSlots::install(ProjektIndex::defaultIndex(), CaseSlots::take(aside));
        QCoreApplication::sendPostedEvents();
        QVERIFY(window.existImportBuchungen());
        QCOMPARE(window.getImportTree()->count(), 2);

        if (opened)
            QCOMPARE(CaseStore::load(other, ProjektIndex::activeIndex(), 0, nullptr, 0), 0);
        else
            vn_neuesProjekt(ProjektIndex::activeIndex());
        QVERIFY(!window.existImportBuchungen());
        QCoreApplication::sendPostedEvents();
        QVERIFY(!window.importTreeDialog());
        QCOMPARE(window.getImportTree()->count(), 0);
        window.showImportTreeDialog(0);
        QCOMPARE(window.importTreeDialog()->model()->rowCount(), 0);
    }

    // A file nested too deep, with too many attributes on an element or too
    // large is refused and named with the reason; one at the limits is read.
    void xmlFilesAtAndBeyondTheLimits_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason"); // empty: read
        // Root and source are the first two levels.
        const auto nested = [](int levels) {
            return xmlBookings(kTwoBookings + QByteArray("<x>").repeated(levels - 2) + QByteArray("</x>").repeated(levels - 2));
        };
        QTest::newRow("at the nesting limit") << nested(256) << QString();
        QTest::newRow("a level over it") << nested(257) << KvoPlatformApi::CheckedReader::tooDeep();
        QTest::newRow("50,000 levels") << nested(50000) << KvoPlatformApi::CheckedReader::tooDeep();
        QByteArray attributes;
        for (int i = 0; i < 100000; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("100,000 attributes") << xmlBookings(kTwoBookings + "<x" + attributes + "/>")
                                            << KvoPlatformApi::CheckedReader::tooManyAttributes();
        const QByteArray atSize = xmlBookings(kTwoBookings).leftJustified(ImportXml::kMaxFileBytes, ' ');
        QTest::newRow("at the size limit") << atSize << QString();
        QTest::newRow("a byte over it") << atSize + ' ' << QStringLiteral("Die Datei ist größer als 32 MB");
    }

    void xmlFilesAtAndBeyondTheLimits()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("buchungen.xml"), content);
        RecordingWindow window;
        ScriptedUserInteraction script;
        script.answerFiles({path});
        QVERIFY(window.importXmlBuchungen(1344));
        QCOMPARE(window.getImportTree()->count(), reason.isEmpty() ? 2 : 0);
        if (!reason.isEmpty()) {
            const QString shown = script.transcript().at(1).text;
            QVERIFY2(shown.contains(QStringLiteral("buchungen.xml, ") + reason), qPrintable(shown));
        }
    }

    // The one-time hint shows when the dialog is first made, never again.
    void hintOnce()
    {
        RecordingWindow window;
        ScriptedUserInteraction script;
        QCOMPARE(window.showImportTreeDialog(0), 1);
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(script.last().text.contains(QStringLiteral("zum ersten Mal")));
        QCOMPARE(FenuIni().getInt(QStringLiteral("Times.ZuordnungsDialog")), 1);
        window.showImportTreeDialog(0);
        delete window.importTreeDialog();
        window.setImportTreeDialog(nullptr);
        window.showImportTreeDialog(0);
        QCOMPARE(script.transcript().size(), 1);
    }

    // Nothing imported: a hint. A name without ".xml" gets it; no to the
    // overwrite question asks again; a cancel then writes nothing.
    void saveAsXml()
    {
        QTemporaryDir dir;
        RecordingWindow window;
        int id = 1367;
        {
            ScriptedUserInteraction script;
            QCOMPARE(window.saveImportAsXml(id), 0);
            QVERIFY(script.last().text.contains(QStringLiteral("noch keinen Import")));
        }
        HbsQifBuchung booking(12, 0);
        booking.setData(QStringLiteral("A"), QDate(2017, 1, 2), EuroType(5.0), QString(), QString(), QString(), QString(), 0);
        window.getImportTree()->create(QStringLiteral("Bank"), HbsQifBuchungListe{booking});
        const QString existing = writeFile(dir, QStringLiteral("alt.xml"), "alt");
        {
            ScriptedUserInteraction script;
            script.answerFiles({dir.filePath(QStringLiteral("alt"))}).answerChoice(KVO::DialogButton::No).answerNothing();
            QCOMPARE(window.saveImportAsXml(id), 0);
            QCOMPARE(script.transcript().size(), 3);
            QVERIFY(script.transcript().at(1).text.contains(QStringLiteral("existiert schon")));
            QFile file(existing);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("alt"));
        }
        {
            ScriptedUserInteraction script;
            script.answerFiles({dir.filePath(QStringLiteral("neu.xml.bak"))});
            QCOMPARE(window.saveImportAsXml(id), 1);
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("neu.xml.bak"))));
        }
    }

    void splitLastFilePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("no separator") << QStringLiteral("buchungen.xml") << QString();
        QTest::newRow("slash") << QStringLiteral("/a/b/c.xml") << QStringLiteral("/a/b");
        QTest::newRow("backslash") << QStringLiteral("C:\\a\\c.xml") << QStringLiteral("C:\\a");
    }

    void splitLastFilePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QString gotFolder, file;
        ::splitLastFilePath(path, gotFolder, file);
        QCOMPARE(gotFolder, folder);
        QCOMPARE(file, path);
        QVERIFY(!::splitLastFilePath(QString(), gotFolder, file));
        QVERIFY(!gotFolder.isEmpty());
    }

    void dumpCategories_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three parts") << QStringLiteral(" Auto : Tanken : Shell ") << QStringLiteral("Auto:Tanken");
        QTest::newRow("one part") << QStringLiteral(" Porto ") << QStringLiteral("Porto");
        QTest::newRow("empty") << QString() << QStringLiteral("Ohne Kategorie");
        QTest::newRow("empty parts") << QStringLiteral("::Arzt") << QStringLiteral("Arzt");
    }

    void dumpCategories()
    {
        QFETCH(QString, category);
        QFETCH(QString, expected);
        setDump({dumpRow(category, QDate(2017, 5, 1), 12.5), Zeile()}, 2);
        HbsQifBuchungListe list;
        QCOMPARE(readPrivatImportDump(list), 1);
        QCOMPARE(list.first().name(), expected);
        QCOMPARE(list.first().category(), expected);
        QCOMPARE(list.first().amount().cents(), qint64(1250));
        vnOption* dump = vnOptionsGlobal::getOption(QStringLiteral("PrivatImportDump"), QStringLiteral("Private"));
        QCOMPARE(dump->data().toTable().getNumRows(), 0);
        QCOMPARE(dump->property(QStringLiteral("IMPORT_DUMP_COUNT")).toInt(), 0);
    }

    // The collector writes the option file while the program is not
    // running: the next start finds the rows with their count, and what
    // it took is gone at the start after that.
    void dumpFromTheOptionFile()
    {
        setDump({dumpRow(QStringLiteral("Porto"), QDate(2017, 5, 1), 2.5)}, 1);
        vnOptionsGlobal::getOption(QStringLiteral("PrivatImportDump"), QStringLiteral("Private"))->write();
        vnOptionsGlobal::releaseStore();
        HbsQifBuchungListe list;
        QCOMPARE(readPrivatImportDump(list), 1);
        vnOptionsGlobal::releaseStore();
        vnOption* dump = vnOptionsGlobal::getOption(QStringLiteral("PrivatImportDump"), QStringLiteral("Private"));
        QCOMPARE(dump->data().toTable().getNumRows(), 0);
        QCOMPARE(dump->property(QStringLiteral("IMPORT_DUMP_COUNT")).toInt(), 0);
    }

    // A count that disagrees, or a row that is no booking: nothing, the
    // dump kept, a hint naming what is wrong.
    void dumpMismatchKeepsTheDump()
    {
        ScriptedUserInteraction script;
        setDump({dumpRow(QStringLiteral("A"), QDate(2017, 5, 1), 1)}, 2);
        HbsQifBuchungListe list;
        QCOMPARE(readPrivatImportDump(list), 0);
        QVERIFY(list.isEmpty());
        QVERIFY(script.last().text.contains(QStringLiteral("meldet 2 Zeilen")));
        setDump({dumpRow(QStringLiteral("A"), QDate(2017, 5, 1), 1), dumpRow(QStringLiteral("B"), QDate(), 2)}, 2);
        QCOMPARE(readPrivatImportDump(list), 0);
        QVERIFY(script.last().text.contains(QStringLiteral("Zeile 2")));
        vnOption* dump = vnOptionsGlobal::getOption(QStringLiteral("PrivatImportDump"), QStringLiteral("Private"));
        QCOMPARE(dump->data().toTable().getNumRows(), 2);

        // Only empty rows: nothing handed over, and the user is told so.
        setDump({Zeile()}, 1);
        QCOMPARE(readPrivatImportDump(list), 0);
        QVERIFY(script.last().text.contains(QStringLiteral("keine Belege")));
    }

    // In the profit determination the CSV bookings become turnovers (and
    // are posted); the dialog does not show. A cancelled wizard touches
    // nothing.
    void csvIntoTurnovers()
    {
        startProfitCase();
        QTemporaryDir dir;
        const QString csv = writeFile(dir, QStringLiteral("giro.csv"), kCsv);
        RecordingWindow window;
        {
            ScriptedUserInteraction script;
            QCOMPARE(window.runImportWizzard(25), 0);
            QCOMPARE(turnovers(), 0);
        }
        ScriptedUserInteraction script;
        script.answerDialog(csvWizardWith(csv));
        QCOMPARE(window.runImportWizzard(25), -2);
        QCOMPARE(turnovers(), 2);
        QVERIFY(!window.importTreeDialog());
        QVERIFY(window.getImportTree()->isEmpty());
    }

    // The customers for form letters: none gives a hint and no file; a
    // cancelled file dialog writes nothing; a chosen file is written.
    void customersForFormLetters()
    {
        startProfitCase();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kunden.csv"));
        ScriptedUserInteraction script;
        QCOMPARE(kvoKundenCsvExportAssi::start(nullptr, 0), 0);
        QVERIFY(script.last().text.contains(QStringLiteral("keine Kunden")));
        QSqlQuery query = accounts()->bookkeeping()->query();
        QVERIFY(accounts()->bookkeeping()->exec(
            query, QStringLiteral("INSERT INTO eurKunde VALUES (1, 'Kunde', 'Weg 1', '04109', 'Leipzig', 'DE', '', '')")));
        script.answerNothing();
        QCOMPARE(kvoKundenCsvExportAssi::start(nullptr, 0), 0);
        QVERIFY(!QFile::exists(path));
        script.answerFiles({path});
        QCOMPARE(kvoKundenCsvExportAssi::start(nullptr, 0), 1);
        QVERIFY(script.last().text.contains(QStringLiteral("Ein Kunde wurde")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\"Kunde\";\"Weg 1\";\"04109\""));
    }

    // Invoice kinds, then invoices of a kind: the kind gives the account,
    // the tax key and the due date; a customer that is missing is made; a
    // paid invoice keeps its payment, an open one is to be paid to the bank.
    // Outside the profit determination nothing is imported.
    void invoicesFromCsv()
    {
        {
            ScriptedUserInteraction script;
            QCOMPARE(vn_RebCsvimport(0), 0);
            QVERIFY(script.last().text.contains(QStringLiteral("Einnahmen-Überschuss-Rechnung")));
        }
        startProfitCase();
        QSqlQuery query = accounts()->bookkeeping()->query();
        QVERIFY(accounts()->bookkeeping()->exec(
            query, QStringLiteral("INSERT INTO eurKunde VALUES (1, 'Stadtwerke', '', '', '', 'DE', '', '')")));
        QTemporaryDir dir;
        const QString kinds = writeFile(dir, QStringLiteral("arten.csv"),
                                        "Bezeichnung;Erlöskonto;Steuerschlüssel;Zahlungsziel\nBeratung;8400;;30\n");
        const QString invoices = writeFile(dir, QStringLiteral("rechnungen.csv"),
                                           kInvoiceHeader + "R-1;Stadtwerke;01.03.2017;1.190,00;Beratung;;;;Beratung März;;\n"
                                                            "R-2;Neu GmbH;2017-03-05;119,00;;8400;0;;;20.03.2017;1200\n");
        ScriptedUserInteraction script;
        script.answerDialog(csvWizardWith(kinds));
        QCOMPARE(vn_RebCsvimport(1), 1);
        script.answerDialog(csvWizardWith(invoices));
        QCOMPARE(vn_RebCsvimport(0), 1);
        QVERIFY(script.last().text.contains(QStringLiteral("2 Rechnungen wurden importiert")));
        QCOMPARE(queryValue(QStringLiteral("SELECT KundeID || Faellig || Betrag || Konto || Steuerschluessel || Text || "
                                           "Zahlungskonto FROM eurRechnung WHERE Rechnungsnummer = 'R-1'"))
                     .toString(),
                 QStringLiteral("12017-03-3111900084003Beratung März1200"));
        QCOMPARE(queryValue(QStringLiteral("SELECT k.Name || r.Faellig || r.Steuerschluessel || r.Bezahlt || r.Zahlungskonto "
                                           "FROM eurRechnung r JOIN eurKunde k ON k.KundeID = r.KundeID "
                                           "WHERE Rechnungsnummer = 'R-2'"))
                     .toString(),
                 QStringLiteral("Neu GmbH02017-03-201200"));
        // The same file again: every invoice is there already, nothing more.
        script.answerDialog(csvWizardWith(invoices));
        QCOMPARE(vn_RebCsvimport(0), 0);
        QCOMPARE(queryValue(QStringLiteral("SELECT COUNT(*) FROM eurRechnung")).toInt(), 2);
    }

    // Each bad row is named with its line and reason; nothing is kept.
    void invoiceRowsWithErrors_data()
    {
        QTest::addColumn<int>("inhalt");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        const int invoices = int(RechnungsImport::Inhalt::Rechnungen);
        const int kinds = int(RechnungsImport::Inhalt::Rechnungsarten);
        const QByteArray good = "R-1;Kunde;01.03.2017;10,00;;8400;;;;;\n";
        QTest::newRow("date") << invoices << good + "R-2;Kunde;31.02.2017;10,00;;8400;;;;;\n" << 3
                              << QStringLiteral("Rechnungsdatum \"31.02.2017\" ungültig");
        QTest::newRow("amount") << invoices << good + "R-2;Kunde;01.03.2017;1.234,5x;;8400;;;;;\n" << 3
                                << QStringLiteral("Betrag \"1.234,5x\"");
        QTest::newRow("credit") << invoices << QByteArray("R-2;Kunde;01.03.2017;-5,00;;8400;;;;;\n") << 2
                                << QStringLiteral("kein Betrag über 0,00 €");
        QTest::newRow("account") << invoices << QByteArray("R-2;Kunde;01.03.2017;5,00;;9998;;;;;\n") << 2
                                 << QStringLiteral("Erlöskonto 9998 gibt es im Kontenplan nicht");
        QTest::newRow("no account") << invoices << QByteArray("R-2;Kunde;01.03.2017;5,00;;;;;;;\n") << 2
                                    << QStringLiteral("Erlöskonto fehlt");
        QTest::newRow("tax key") << invoices << QByteArray("R-2;Kunde;01.03.2017;5,00;;8400;77;;;;\n") << 2
                                 << QStringLiteral("Steuerschlüssel 77 gibt es nicht");
        QTest::newRow("kind") << invoices << QByteArray("R-2;Kunde;01.03.2017;5,00;Pflege;;;;;;\n") << 2
                              << QStringLiteral("Rechnungsart \"Pflege\" gibt es nicht");
        QTest::newRow("twice") << invoices << good + good << 3 << QStringLiteral("Rechnung R-1 steht mehrfach");
        QTest::newRow("known") << invoices << QByteArray("R-0;Kunde;01.03.2017;5,00;;8400;;;;;\n") << 2
                               << QStringLiteral("Rechnung R-0 gibt es bereits");
        QTest::newRow("paid where") << invoices << QByteArray("R-2;Kunde;01.03.2017;5,00;;8400;;;;02.03.2017;9997\n") << 2
                                    << QStringLiteral("Zahlungskonto 9997 gibt es im Kontenplan nicht");
        QTest::newRow("kind twice") << kinds << QByteArray("Beratung;8400;;\nBeratung;8400;;\n") << 3
                                    << QStringLiteral("steht mehrfach in der Datei");
        QTest::newRow("term") << kinds << QByteArray("Beratung;8400;;viele\n") << 2
                              << QStringLiteral("Zahlungsziel \"viele\"");
    }

    void invoiceRowsWithErrors()
    {
        QFETCH(int, inhalt);
        QFETCH(QByteArray, rows);
        QFETCH(int, line);
        QFETCH(QString, reason);
        startProfitCase();
        QSqlQuery query = accounts()->bookkeeping()->query();
        QVERIFY(accounts()->bookkeeping()->exec(
            query, QStringLiteral("INSERT INTO eurRechnung VALUES (1, 'R-0', 1, '2017-01-02', '', 500, 8400, 3, '', '', 0, 0)")));
        const auto kind = RechnungsImport::Inhalt(inhalt);
        const QByteArray header = kind == RechnungsImport::Inhalt::Rechnungen
                                      ? kInvoiceHeader
                                      : QByteArray("Bezeichnung;Erlöskonto;Steuerschlüssel;Zahlungsziel\n");
        const CsvTable table = CsvReader::parse(header + rows);
        RechnungsImport import(*accounts(), kind);
        QVector<TextLineError> errors;
        QVERIFY(!import.lesen(table, CsvColumns::guess(RechnungsImport::felder(kind), table.header), errors));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().line, line);
        QVERIFY2(errors.first().reason.contains(reason), qPrintable(errors.first().reason));
        QCOMPARE(import.anzahl(), 0);
    }

    // A write that fails half-way leaves the invoices and the customers as
    // they were and says so.
    void failingInvoiceWriteWritesNothing()
    {
        startProfitCase();
        QSqlQuery query = accounts()->bookkeeping()->query();
        QVERIFY(accounts()->bookkeeping()->exec(
            query, QStringLiteral("CREATE TRIGGER voll BEFORE INSERT ON eurRechnung WHEN NEW.Rechnungsnummer = 'R-2' BEGIN "
                                  "SELECT RAISE(ABORT, 'Datenträger voll'); END")));
        QTemporaryDir dir;
        const QString invoices = writeFile(dir, QStringLiteral("rechnungen.csv"),
                                           kInvoiceHeader + "R-1;Eins;01.03.2017;10,00;;8400;;;;;\n"
                                                            "R-2;Zwei;01.03.2017;10,00;;8400;;;;;\n");
        ScriptedUserInteraction script;
        script.answerDialog(csvWizardWith(invoices));
        QCOMPARE(vn_RebCsvimport(0), 0);
        QVERIFY(script.last().text.contains(QStringLiteral("Es wurde nichts importiert")));
        QCOMPARE(queryValue(QStringLiteral("SELECT COUNT(*) FROM eurRechnung")).toInt(), 0);
        QCOMPARE(queryValue(QStringLiteral("SELECT COUNT(*) FROM eurKunde")).toInt(), 0);
    }

    // A write that fails leaves eurUmsatz as it was and says so.
    void failingTurnoverWriteWritesNothing()
    {
        startProfitCase();
        QTemporaryDir dir;
        const QString csv = writeFile(dir, QStringLiteral("giro.csv"), kCsv);
        QSqlQuery query = accounts()->bookkeeping()->query();
        QVERIFY(accounts()->bookkeeping()->exec(
            query, QStringLiteral("CREATE TRIGGER voll BEFORE INSERT ON eurUmsatz WHEN NEW.Betrag > 0 BEGIN "
                                  "SELECT RAISE(ABORT, 'Datenträger voll'); END")));
        RecordingWindow window;
        ScriptedUserInteraction script;
        script.answerDialog(csvWizardWith(csv));
        QCOMPARE(window.runImportWizzard(25), 0);
        QCOMPARE(turnovers(), 0);
        QVERIFY(script.last().text.contains(QStringLiteral("nichts importiert")));
    }

    // Outside the profit determination a CSV with a bad line lists it and
    // imports nothing; a good one fills the tree and shows the dialog.
    void csvIntoTheTree()
    {
        QTemporaryDir dir;
        RecordingWindow window;
        {
            ScriptedUserInteraction script;
            script.answerDialog(csvWizardWith(writeFile(dir, QStringLiteral("bad.csv"), kCsv + "31.02.2017;1,00;X;Y\n")));
            QCOMPARE(window.runImportWizzard(25), 0);
            QVERIFY(window.getImportTree()->isEmpty());
        }
        ScriptedUserInteraction script;
        script.answerDialog(csvWizardWith(writeFile(dir, QStringLiteral("giro.csv"), kCsv)));
        QCOMPARE(window.runImportWizzard(25), 2);
        QCOMPARE(window.getImportTree()->count(), 2);
        QVERIFY(window.importTreeDialog());
        // The category and form columns show their texts whole.
        auto* view = window.importTreeDialog()->findChild<QTableView*>();
        QVERIFY(view);
        for (int column : {int(vnImportTreeModel::Kategorie), int(vnImportTreeModel::Formular)})
            QVERIFY(view->horizontalHeader()->sectionSize(column)
                    >= static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column));
    }

    // A file of many pieces goes through the wizard and into the tree whole.
    void aLargeCsvIntoTheTree()
    {
        QByteArray content = "Buchungstag;Betrag;Auftraggeber;Verwendungszweck\n";
        int rows = 0;
        for (; content.size() < 700 * 1024; ++rows)
            content += QStringLiteral("%1.03.2017;-%2,00;Bäckerei;Beleg %3\n").arg(1 + rows % 28).arg(1 + rows % 50).arg(rows).toUtf8();
        QTemporaryDir dir;
        RecordingWindow window;
        ScriptedUserInteraction script;
        script.answerDialog(csvWizardWith(writeFile(dir, QStringLiteral("gross.csv"), content)));
        QCOMPARE(window.runImportWizzard(25), rows);
        QCOMPARE(window.getImportTree()->count(), rows);
        QCOMPARE(window.importTreeDialog()->findChild<QTableView*>()->model()->rowCount(), rows);
    }

    // The column page's preview shows a field cut and the first columns,
    // every column stays a choice, and the import takes the field whole; the
    // dialog "Zuordnung der Buchungen" shows it cut too. Columns far right in
    // a wide file are proposed by their names and read right.
    void thePreviewCutsTheImportTakesWhole_data()
    {
        QTest::addColumn<int>("payee");  // characters
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("right"); // the booking's columns last
        QTest::newRow("a long field") << 100000 << 4 << false;
        QTest::newRow("many columns") << 10 << CsvPreviewModel::kColumns + 250 << false;
        QTest::newRow("a long field far right") << 600000 << 20000 << true;
    }

    void thePreviewCutsTheImportTakesWhole()
    {
        QFETCH(int, payee);
        QFETCH(int, columns);
        QFETCH(bool, right);
        const int first = right ? columns - 4 : 0;  // the first of the booking's columns
        const QString name = QString(payee, QLatin1Char('x'));
        QByteArrayList header{"Buchungstag", "Betrag", "Empfänger", "Verwendungszweck"};
        QByteArrayList row{"01.03.2017", "-350,00", name.toUtf8(), "Miete"};
        for (int i = 0; i < columns - 4; ++i) {
            header.insert(right ? i : header.size(), "Spalte " + QByteArray::number(i));
            row.insert(right ? i : row.size(), QByteArray());
        }
        const QByteArray content = header.join(';') + "\n" + row.join(';') + "\n";
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("giro.csv"), content);
        RecordingWindow window;
        ScriptedUserInteraction script;
        script.answerDialog([&](QDialog& dialog) {
            auto& wizard = static_cast<vnCSVWizzardDialog&>(dialog);
            wizard.findChild<QLineEdit*>(QStringLiteral("datei"))->setText(path);
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            const QAbstractItemModel* preview = wizard.findChild<QTableView*>(QStringLiteral("vorschau"))->model();
            [&] {
                QCOMPARE(preview->columnCount(), qMin(columns, int(CsvPreviewModel::kColumns)));
                QCOMPARE(preview->headerData(0, Qt::Horizontal).toString(),
                         right ? QStringLiteral("Spalte 0") : QStringLiteral("Buchungstag"));
                if (!right) {
                    const QString shown = preview->index(0, 2).data().toString();
                    QCOMPARE(shown, payee > StringHelper::kShownChars ? name.left(StringHelper::kShownChars) + QChar(0x2026) : name);
                }
                for (const QComboBox* box : wizard.findChildren<QComboBox*>())
                    QCOMPARE(box->count(), columns + 1);
                const auto* payeeBox = wizard.findChild<QComboBox*>(QStringLiteral("name"));
                QCOMPARE(payeeBox->currentText(), QStringLiteral("Empfänger"));
                QCOMPARE(payeeBox->currentData().toInt(), first + 2);
            }();
            for (int page = 1; page < 3; ++page)
                wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizard.result();
        });
        QCOMPARE(window.runImportWizzard(25), 1);
        const HbsQifBuchung taken = window.getImportTree()->bookings().first();
        QCOMPARE(taken.name(), name);
        QCOMPARE(taken.memo(), QStringLiteral("Miete"));
        QCOMPARE(taken.amount().cents(), qint64(-35000));
        const vnImportTreeModel* assignment = window.importTreeDialog()->model();
        QCOMPARE(assignment->index(0, vnImportTreeModel::Name).data().toString().size(),
                 qMin(payee, StringHelper::kShownChars + 1));
    }

    // The columns the user confirmed come back for a file with the same
    // header line, over what its words propose.
    void confirmedColumnsComeBack()
    {
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, QStringLiteral("giro.csv"), "Buchungstag;Betrag;Umsatz;Auftraggeber\n01.03.2017;1,00;-2,50;A\n");
        RecordingWindow window;
        ScriptedUserInteraction script;
        QList<int> shown;
        for (const int chosen : {2, -1}) {
            script.answerDialog([&](QDialog& dialog) {
                auto& wizard = static_cast<vnCSVWizzardDialog&>(dialog);
                wizard.findChild<QLineEdit*>(QStringLiteral("datei"))->setText(path);
                wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
                auto* amount = wizard.findChild<QComboBox*>(QStringLiteral("betrag"));
                shown << amount->currentData().toInt();
                if (chosen >= 0)
                    amount->setCurrentIndex(chosen + 1);
                for (int page = 1; page < 3; ++page)
                    wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
                return wizard.result();
            });
            window.runImportWizzard(25);
        }
        QCOMPARE(shown, (QList<int>{1, 2}));
        QCOMPARE(window.getImportTree()->bookings().first().amount().cents(), qint64(-250));
    }

    // Assigned bookings taken over are in the case's bookings, used by
    // their form, and leave the tree.
    void takeOverIntoTheCase()
    {
        RecordingWindow window;
        HbsQifBuchung spende(12, 0);
        spende.setData(QStringLiteral("UNICEF"), QDate(2017, 2, 1), EuroType(-20.0), QStringLiteral("Spende"), QString(),
                       QStringLiteral("Giro"), QString(), 0);
        window.getImportTree()->create(QStringLiteral("Bank"), HbsQifBuchungListe{spende});
        ScriptedUserInteraction script;
        window.showImportTreeDialog(0);
        vnImportTreeDialog* dialog = window.importTreeDialog();
        const QString form = dialog->model()->bookings().first().form();
        QVERIFY(!form.isEmpty());
        QCOMPARE(dialog->takeOver(), 1);
        QVERIFY(window.getImportTree()->isEmpty());
        auto* record = dynamic_cast<Sks0001_*>(ModeFixture::activeCase()->GetDB(Sks0001_::path(), false, true, false, false));
        QVERIFY(record);
        const QList<KVO::Booking> held = record->getBookingsForDialog(form, true);
        QCOMPARE(held.size(), 1);
        QCOMPARE(held.first().getPerson(), QStringLiteral("UNICEF"));
        QVERIFY(held.first().isAssigned());
    }

    // "In den Fall übernehmen" adds each booking's amount to its form's
    // field (summed per field, money out adding to an expense), marks the
    // value, the case and the undo step, and the computation follows. A
    // booking of a category whose bank amount is no form value is kept for
    // information only; one whose form the program does not have, or that
    // would take a field below zero or into a list entry the user has not
    // made, is listed and stays; one taken over before is not added again.
    void takeOverIntoTheForms_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<QStringList>("bookings"); // category|form|amount
        QTest::addColumn<double>("after");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("told");
        const QString donation = QStringLiteral("2060400|Sa_[M]\\Sa0001_|");
        QTest::newRow("two donations") << 0.0 << QStringList{donation + "-20.00", donation + "-80.00"} << 100.0 << 2
                                       << "Sonderausgaben: Spenden für steuerbegünstigte Zwecke + 100,00 €";
        QTest::newRow("added to the entry") << 50.0 << QStringList{donation + "-20.00"} << 70.0 << 1
                                            << "+ 20,00 €";
        QTest::newRow("net pay: information only") << 0.0 << QStringList{"1010100|N_[M]\\N0001_|1500.00", donation + "-10.00"}
                                                   << 10.0 << 2 << "Lohnsteuerbescheinigung: 1 Buchung";
        QTest::newRow("form not in the program") << 0.0 << QStringList{"2060400|So_[M]\\So0099_|-20.00", donation + "-5.00"}
                                                 << 5.0 << 1 << "Das Formular gibt es in diesem Programm nicht.";
        QTest::newRow("refund below zero") << 10.0 << QStringList{donation + "30.00"} << 10.0 << 0 << "würde damit negativ";
        QTest::newRow("child not entered yet") << 0.0 << QStringList{"2060600|Ki_[M]\\Ki0000_|-185.00", donation + "-10.00"}
                                               << 10.0 << 1 << "Angaben zum 1. Kind&quot; ist noch leer";
    }
    void takeOverIntoTheForms()
    {
        QFETCH(double, before);
        QFETCH(QStringList, bookings);
        QFETCH(double, after);
        QFETCH(int, taken);
        QFETCH(QString, told);
        const QString field = QStringLiteral("Sa_[M]\\Sa0001_\\sa1_SpendenGemeinnuetzig");
        Steuer* steuer = incomeTaxCaseWithUndo();
        if (before != 0)
            steuer->setValue(field, DatenTyp::amount(before));
        steuer->ClearSichernNoetig();
        HbsQifBuchungListe list;
        for (const QString& row : bookings) {
            const QStringList cells = row.split(QLatin1Char('|'));
            HbsQifBuchung booking(12, 0);
            booking.setData(QStringLiteral("Empfänger %1").arg(list.size()), QDate(2017, 3, 1 + list.size()),
                            EuroType::fromPlainText(cells.at(2)), QStringLiteral("Zweck"), cells.at(0),
                            QStringLiteral("Giro"), QString(), 0);
            booking.setForm(cells.at(1));
            list.append(booking);
        }
        RecordingWindow window;
        window.getImportTree()->create(QStringLiteral("Bank"), list);
        ScriptedUserInteraction script;
        window.showImportTreeDialog(0);
        vnImportTreeDialog* dialog = window.importTreeDialog();
        script.clearTranscript();

        QCOMPARE(dialog->takeOver(), taken);
        QVERIFY2(script.last().text.contains(told), qPrintable(script.last().text));
        QCOMPARE(steuer->getValue(field).toDouble(), after);
        QCOMPARE(dialog->model()->rowCount(), bookings.size() - taken);
        QCOMPARE(steuer->SichernNoetig() != 0, taken > 0);
        if (after == before)
            return;
        QVERIFY(steuer->valueStatus(field).isFlag(DatenBase::FromBookings));
        const TSteuer* computation = ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
        QCOMPARE(computation->findVar(QStringLiteral("Sonderausgaben.Aktuell.Spenden.Steuerbeguenstigt"))->toDouble(), after);
        // The same bookings again add nothing; the form's undo takes the step back.
        window.getImportTree()->create(QStringLiteral("Bank"), list);
        window.showImportTreeDialog(0);
        dialog->takeOver();
        QCOMPARE(steuer->getValue(field).toDouble(), after);
        QVERIFY(GetUndoRedo(ProjektIndex::activeIndex())->undo(QStringLiteral("SA[M]\\SA0001")));
        QCOMPARE(steuer->getValue(field).toDouble(), before);
    }

    // A booking taken over again with another category counts once: its
    // amount leaves the first field and goes to the second (or nowhere, for
    // information only), both named in the summary, one undo step per form.
    // A move that would take the first field below zero (the user lowered
    // it) leaves the booking where it is.
    void takenOverTwiceCountsOnce_data()
    {
        QTest::addColumn<QString>("second");  // category|form
        QTest::addColumn<double>("typed");    // donation typed in between; -1: none
        QTest::addColumn<double>("donation");
        QTest::addColumn<double>("churchTax");
        QTest::addColumn<QString>("told");
        QTest::newRow("to church tax") << "2060500|Sa_[M]\\Sa0001_" << -1.0 << 0.0 << 20.0
                                       << "Spenden für steuerbegünstigte Zwecke - 20,00 €";
        QTest::newRow("to information only") << "1010100|N_[M]\\N0001_" << -1.0 << 0.0 << 0.0
                                             << "Lohnsteuerbescheinigung: 1 Buchung";
        QTest::newRow("typed onto the booking's amount") << "2060500|Sa_[M]\\Sa0001_" << 30.0 << 10.0 << 20.0
                                                         << "Spenden für steuerbegünstigte Zwecke - 20,00 €";
        QTest::newRow("first field lowered meanwhile") << "2060500|Sa_[M]\\Sa0001_" << 5.0 << 5.0 << 0.0
                                                       << "würde damit negativ";
    }
    void takenOverTwiceCountsOnce()
    {
        QFETCH(QString, second);
        QFETCH(double, typed);
        QFETCH(double, donation);
        QFETCH(double, churchTax);
        QFETCH(QString, told);
        const QString donationField = QStringLiteral("Sa_[M]\\Sa0001_\\sa1_SpendenGemeinnuetzig");
        const QString churchTaxField = QStringLiteral("Sa_[M]\\Sa0001_\\sa1_KirchensteuerGezahlt");
        Steuer* steuer = incomeTaxCaseWithUndo();
        HbsQifBuchung payment = donationPayment(QStringLiteral("Kirche"));
        RecordingWindow window;
        ScriptedUserInteraction script;
        window.getImportTree()->create(QStringLiteral("Bank"), HbsQifBuchungListe{payment});
        window.showImportTreeDialog(0);
        QCOMPARE(window.importTreeDialog()->takeOver(), 1);
        QCOMPARE(steuer->getValue(donationField).toDouble(), 20.0);
        if (typed >= 0)
            steuer->setValue(donationField, DatenTyp::amount(typed));

        const QStringList cells = second.split(QLatin1Char('|'));
        payment.setCategory(cells.at(0));
        payment.setForm(cells.at(1));
        window.getImportTree()->create(QStringLiteral("Bank"), HbsQifBuchungListe{payment});
        window.showImportTreeDialog(0);
        script.clearTranscript();
        QCOMPARE(window.importTreeDialog()->takeOver(), told.contains(QLatin1String("negativ")) ? 0 : 1);
        QVERIFY2(script.last().text.contains(told), qPrintable(script.last().text));
        QCOMPARE(steuer->getValue(donationField).toDouble(), donation);
        QCOMPARE(steuer->getValue(churchTaxField).toDouble(), churchTax);
        // A field whose whole amount moved on is empty, not a typed 0.
        QCOMPARE(steuer->getValue(donationField).isEmptyValue(), donation == 0.0);
        const TSteuer* computation = ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
        QCOMPARE(computation->findVar(QStringLiteral("Sonderausgaben.Aktuell.Spenden.Steuerbeguenstigt"))->toDouble(),
                 donation);
        auto* record = dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), false, true, false, false));
        QCOMPARE(record->getBookings(true).size(), 1);
        if (typed >= 0)
            return;
        // A third takeover with the first category brings it back.
        payment.setCategory(QStringLiteral("2060400"));
        payment.setForm(QStringLiteral("Sa_[M]\\Sa0001_"));
        window.getImportTree()->create(QStringLiteral("Bank"), HbsQifBuchungListe{payment});
        window.showImportTreeDialog(0);
        QCOMPARE(window.importTreeDialog()->takeOver(), 1);
        QCOMPARE(steuer->getValue(donationField).toDouble(), 20.0);
        QCOMPARE(steuer->getValue(churchTaxField).toDouble(), 0.0);
        QVERIFY(steuer->getValue(churchTaxField).isEmptyValue());
        QVERIFY(!steuer->valueStatus(churchTaxField).isFlag(DatenBase::FromBookings));
        // The form's undo takes that step back whole.
        QVERIFY(GetUndoRedo(ProjektIndex::activeIndex())->undo(QStringLiteral("SA[M]\\SA0001")));
        QVERIFY(steuer->getValue(donationField).isEmptyValue());
        QCOMPARE(steuer->getValue(churchTaxField).toDouble(), churchTax);
    }

    // A booking moved from one form's field to another's is undone whole or
    // not at all: when one of the two fields changed since, both stay, the
    // booking keeps its new use and the user is told why.
    void undoOfAMoveIsWholeOrNothing_data()
    {
        QTest::addColumn<QString>("edited");  // the field changed since the move; empty: none
        QTest::addColumn<double>("donation");
        QTest::addColumn<double>("tools");
        QTest::addColumn<QString>("used");  // the category the case keeps for the booking
        QTest::newRow("nothing changed since") << QString() << 20.0 << 0.0 << "2060400";
        QTest::newRow("the field it went to") << "N_[M]\\N0002_\\n2_Arbeitsmittel" << 0.0 << 35.0 << "2010100";
        QTest::newRow("the field it left") << "Sa_[M]\\Sa0001_\\sa1_SpendenGemeinnuetzig" << 5.0 << 20.0 << "2010100";
    }
    void undoOfAMoveIsWholeOrNothing()
    {
        QFETCH(QString, edited);
        QFETCH(double, donation);
        QFETCH(double, tools);
        QFETCH(QString, used);
        const QString donationField = QStringLiteral("Sa_[M]\\Sa0001_\\sa1_SpendenGemeinnuetzig");
        const QString toolsField = QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel");
        Steuer* steuer = incomeTaxCaseWithUndo();
        HbsQifBuchung payment = donationPayment(QStringLiteral("Händler"));
        RecordingWindow window;
        ScriptedUserInteraction script;
        const auto takeOver = [&window](const HbsQifBuchung& booking) {
            window.getImportTree()->create(QStringLiteral("Bank"), HbsQifBuchungListe{booking});
            window.showImportTreeDialog(0);
            return window.importTreeDialog()->takeOver();
        };
        QCOMPARE(takeOver(payment), 1);
        payment.setCategory(QStringLiteral("2010100"));
        payment.setForm(QStringLiteral("N_[M]\\N0002_"));
        QCOMPARE(takeOver(payment), 1);
        QVERIFY(steuer->getValue(donationField).isEmptyValue());
        QCOMPARE(steuer->getValue(toolsField).toDouble(), 20.0);
        if (edited == toolsField)
            steuer->setValue(edited, DatenTyp::amount(35.0));
        else if (!edited.isEmpty())
            steuer->setValue(edited, DatenTyp::amount(5.0));

        QVERIFY(window.mainWidgetFactory()->openDialogByDlgPath(QStringLiteral("SA[M]\\SA0001")));
        script.clearTranscript();
        window.slotUndo();
        QCOMPARE(steuer->getValue(donationField).toDouble(), donation);
        QCOMPARE(steuer->getValue(toolsField).toDouble(), tools);
        auto* record = dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), false, true, false, false));
        const QList<KVO::Booking> held = record->getBookings(true);
        QCOMPARE(held.size(), 1);
        QCOMPARE(held.first().getCategory(), used);
        QCOMPARE(script.transcript().size(), edited.isEmpty() ? 0 : 1);
        if (!edited.isEmpty())
            QVERIFY2(script.last().text.contains(QLatin1String("verschoben")), qPrintable(script.last().text));
    }

    // A file of the version with one record for the person supported: a
    // support booking is used by the field the load puts its amount in, so
    // taken over again as a donation it leaves the support and counts once.
    void supportBookingOfAnOlderFileCountsOnce()
    {
        const QString support = QStringLiteral("Agb_[M]\\Agb0002_\\Agb0003_{1}\\agb3_Unterhaltsaufwendungen");
        const QString donation = QStringLiteral("Sa_[M]\\Sa0001_\\sa1_SpendenGemeinnuetzig");
        HbsQifBuchung payment(12, 0);
        payment.setData(QStringLiteral("Oma"), QDate(2017, 3, 1), EuroType(-100.0), QStringLiteral("Unterhalt"),
                        QStringLiteral("2060400"), QStringLiteral("Giro"), QString(), 0);
        payment.setForm(QStringLiteral("Sa_[M]\\Sa0001_"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("support.tolm2017"));
        {
            Steuer* steuer = incomeTaxCaseWithUndo();
            steuer->setValue(QStringLiteral("Agb_[M]\\Agb0002_\\agb2_Name"), DatenTyp(QStringLiteral("Oma")));
            steuer->setValue(QStringLiteral("Agb_[M]\\Agb0002_\\agb2_Unterhaltsaufwendungen"), DatenTyp::amount(100.0));
            Sks0001_::registerRecordClass();
            auto* record = dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), true, true, false, false));
            KVO::Booking held;
            held.setID(payment.key());
            held.setSource(ImportTakeover::source());
            held.setAccountID(payment.account());
            held.setDate(payment.date());
            held.setAmount(payment.amount());
            held.setPerson(payment.name());
            held.setCategory(QStringLiteral("2090300"), QStringLiteral("Unterhalt"));
            qint32 added = 0, changed = 0, unchanged = 0;
            QCOMPARE(record->setBookings(KVO::Booking::toJSON({held}), held.getSource(), added, changed, unchanged), 0);
            record->assignBookings({held}, QStringLiteral("Agb_[M]\\Agb0002_"), QStringLiteral("agb2_Unterhaltsaufwendungen"));
            QCOMPARE(CaseStore::save(file, ProjektIndex::activeIndex()), 0);
        }
        QCOMPARE(CaseStore::load(file, ProjektIndex::activeIndex(), 0, nullptr, 0), 0);
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        QCOMPARE(steuer->getValue(support).toDouble(), 100.0);
        RecordingWindow window;
        ScriptedUserInteraction script;
        window.getImportTree()->create(QStringLiteral("Bank"), HbsQifBuchungListe{payment});
        window.showImportTreeDialog(0);
        QCOMPARE(window.importTreeDialog()->takeOver(), 1);
        QVERIFY(steuer->getValue(support).isEmptyValue());
        QCOMPARE(steuer->getValue(donation).toDouble(), 100.0);
    }

    // A takeover that wrote two forms is one step: undo in either form takes
    // it back in both, with the bookings' use, leaves nothing to undo, and
    // the computation's pages are made anew as after an entry; redo writes
    // both again. Bookings offered again after an undo count once; one whose
    // field was typed into since stays used.
    void takeoverOverTwoFormsIsOneUndoStep()
    {
        const QString donation = QStringLiteral("Sa_[M]\\Sa0001_\\sa1_SpendenGemeinnuetzig");
        const QString tools = QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel");
        Steuer* steuer = incomeTaxCaseWithUndo();
        HbsQifBuchungListe list;
        for (const auto& row : {std::make_tuple("2060400", "Sa_[M]\\Sa0001_", -100.0),
                                std::make_tuple("2010100", "N_[M]\\N0002_", -49.9)}) {
            HbsQifBuchung booking(12, 0);
            booking.setData(QStringLiteral("Empfänger %1").arg(list.size()), QDate(2017, 3, 1 + list.size()),
                            EuroType(std::get<2>(row)), QStringLiteral("Zweck"), QString::fromLatin1(std::get<0>(row)),
                            QStringLiteral("Giro"), QString(), 0);
            booking.setForm(QString::fromLatin1(std::get<1>(row)));
            list.append(booking);
        }
        RecordingWindow window;
        window.getImportTree()->create(QStringLiteral("Bank"), list);
        ScriptedUserInteraction script;
        window.showImportTreeDialog(0);
        QCOMPARE(window.importTreeDialog()->takeOver(), 2);
        QCOMPARE(steuer->getValue(donation).toDouble(), 100.0);
        QCOMPARE(steuer->getValue(tools).toDouble(), 49.9);
        const auto computed = [] {
            return ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true)->findVar(
                QStringLiteral("Sonderausgaben.Aktuell.Spenden.Steuerbeguenstigt"))->toDouble();
        };
        QCOMPARE(computed(), 100.0);
        // The categories of the bookings the case uses.
        const auto assigned = [steuer] {
            QStringList categories;
            auto* record = dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), false, true, false, false));
            for (const KVO::Booking& booking : record->getBookings(true)) {
                if (booking.isAssigned())
                    categories << booking.getCategory();
            }
            categories.sort();
            return categories;
        };

        for (const bool redo : {false, true}) {
            QVERIFY(window.mainWidgetFactory()->openDialogByDlgPath(redo ? QStringLiteral("SA[M]\\SA0001")
                                                                         : QStringLiteral("N[M]\\N0002")));
            const std::weak_ptr<const void> pages = window.getViewControllerBase()->getFInhalt(false)->lifetime();
            QSignalSpy undoState(KvoServices::CoreObserver::instance(), &KvoServices::CoreObserver::undoAvailable);
            redo ? window.slotRedo() : window.slotUndo();
            QCOMPARE(steuer->getValue(donation).toDouble(), redo ? 100.0 : 0.0);
            QCOMPARE(steuer->getValue(tools).toDouble(), redo ? 49.9 : 0.0);
            QCOMPARE(undoState.last().first().toBool(), redo);
            QCOMPARE(computed(), redo ? 100.0 : 0.0);
            QVERIFY(pages.expired());
            QCOMPARE(assigned(), redo ? (QStringList{"2010100", "2060400"}) : QStringList());
            // The printout lists the forms as for a case that never had the
            // bookings: none for forms left with only computed zeros.
            QStringList printed;
            for (const FormularSeite* page : window.getViewControllerBase()->getFInhalt(false)->allPages())
                printed << page->dlgPath();
            QCOMPARE(printed.contains(QStringLiteral("N[M]\\N0002")), redo);
            QCOMPARE(printed.contains(QStringLiteral("SA[M]\\SA0001")), redo);
        }

        window.slotUndo();
        window.getImportTree()->create(QStringLiteral("Bank"), list);
        window.showImportTreeDialog(0);
        QCOMPARE(window.importTreeDialog()->takeOver(), 2);
        QCOMPARE(steuer->getValue(donation).toDouble(), 100.0);
        QCOMPARE(steuer->getValue(tools).toDouble(), 49.9);
        QCOMPARE(assigned(), (QStringList{"2010100", "2060400"}));
        // A field typed into since keeps its amount, and its booking its use.
        steuer->setValue(donation, DatenTyp::amount(150.0));
        window.slotUndo();
        QCOMPARE(steuer->getValue(donation).toDouble(), 150.0);
        QCOMPARE(steuer->getValue(tools).toDouble(), 0.0);
        QCOMPARE(assigned(), QStringList{"2060400"});
    }

    // Many bookings are looked at in turns of their own: the window answers
    // between them, with the work running (a second takeover is refused),
    // and the case changes only at the end, as one undo step. "Abbrechen"
    // meanwhile leaves the case as it was and the bookings in the list.
    void manyBookingsInTurns_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("taken over") << false;
        QTest::newRow("cancelled") << true;
    }
    void manyBookingsInTurns()
    {
        QFETCH(bool, cancel);
        const QString donation = QStringLiteral("Sa_[M]\\Sa0001_\\sa1_SpendenGemeinnuetzig");
        constexpr int count = 1200;
        Steuer* steuer = incomeTaxCaseWithUndo();
        steuer->ClearSichernNoetig();
        HbsQifBuchungListe list;
        for (int i = 0; i < count; ++i)
            list.append(donationPayment(QStringLiteral("Verein %1").arg(i)));
        RecordingWindow window;
        window.getImportTree()->create(QStringLiteral("Bank"), list);
        ScriptedUserInteraction script;
        window.showImportTreeDialog(0);
        vnImportTreeDialog* dialog = window.importTreeDialog();
        QCOMPARE(dialog->model()->assignedCount(), count);
        const quint64 stampBefore = steuer->changeStamp();
        script.clearTranscript();

        // Posted before the takeover, it comes back in each turn while the
        // work runs.
        QObject turns;
        int answered = 0;
        int secondTakeover = -1;
        bool changedMeanwhile = false;
        std::function<void()> turn = [&] {
            if (!WorkInProgress::running())
                return;
            ++answered;
            changedMeanwhile = changedMeanwhile || !steuer->getValue(donation).isEmptyValue();
            if (answered == 1)
                secondTakeover = dialog->takeOver();
            if (answered == 2 && cancel)
                dialog->findChild<QProgressDialog*>()->findChild<QPushButton*>()->click();
            QMetaObject::invokeMethod(&turns, turn, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(&turns, turn, Qt::QueuedConnection);
        QCOMPARE(dialog->takeOver(), cancel ? 0 : count);
        QVERIFY(answered >= 2);
        QCOMPARE(secondTakeover, 0);
        QVERIFY(!changedMeanwhile);
        QVERIFY2(script.last().text.contains(cancel ? QLatin1String("abgebrochen") : QLatin1String("1.200 Buchungen")),
                 qPrintable(script.last().text));
        if (cancel) {
            QCOMPARE(steuer->changeStamp(), stampBefore);
            QVERIFY(steuer->getValue(donation).isEmptyValue());
            QCOMPARE(steuer->SichernNoetig(), 0);
            QVERIFY(!steuer->GetDB(Sks0001_::path(), false, true, false, false));
            QCOMPARE(dialog->model()->rowCount(), count);
            QVERIFY(!GetUndoRedo(ProjektIndex::activeIndex())->undo(QStringLiteral("SA[M]\\SA0001")));
            return;
        }
        QCOMPARE(steuer->getValue(donation).toDouble(), 20.0 * count);
        QCOMPARE(dialog->model()->rowCount(), 0);
        QVERIFY(GetUndoRedo(ProjektIndex::activeIndex())->undo(QStringLiteral("SA[M]\\SA0001")));
        QVERIFY(steuer->getValue(donation).isEmptyValue());
        QVERIFY(!GetUndoRedo(ProjektIndex::activeIndex())->undo(QStringLiteral("SA[M]\\SA0001")));
    }

    // Right after a takeover, with no form on screen (the computation page
    // over the form last open), undo takes it back and the title bar's arrow
    // offers what undo does, for the form again once it is shown;
    // the bookings are offered again as they were taken over and the accounts
    // the takeover added to those shown go, redo takes them from the list
    // again, and taken over once more they count once.
    void takeoverUndoneWithoutAFormIsOfferedAgain()
    {
        const QString donation = QStringLiteral("Sa_[M]\\Sa0001_\\sa1_SpendenGemeinnuetzig");
        Steuer* steuer = incomeTaxCaseWithUndo();
        HbsQifBuchungListe list;
        for (const double euro : {-20.0, -80.0}) {
            HbsQifBuchung booking(12, 0);
            booking.setData(QStringLiteral("Empfänger %1").arg(list.size()), QDate(2017, 3, 1 + list.size()),
                            EuroType(euro), QStringLiteral("Spende"), QStringLiteral("2060400"), QStringLiteral("Giro"),
                            QString(), 0);
            booking.setForm(QStringLiteral("Sa_[M]\\Sa0001_"));
            list.append(booking);
        }
        RecordingWindow window;
        QVERIFY(window.mainWidgetFactory()->openDialogByDlgPath(QStringLiteral("AA[M]\\AA0001")));
        vnCentralWidget* area = window.mainWidgetFactory()->getCentralWidget();
        area->showViewer(new QLabel(area));
        window.getImportTree()->create(QStringLiteral("Bank"), list);
        ScriptedUserInteraction script;
        window.showImportTreeDialog(0);
        vnImportTreeDialog* dialog = window.importTreeDialog();
        QSignalSpy undoState(KvoServices::CoreObserver::instance(), &KvoServices::CoreObserver::undoAvailable);
        Sks0001_::registerRecordClass();
        auto* record = dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), true, true, false, false));
        const QString shown = record->getVisibleBookingAccountIds();
        QCOMPARE(dialog->takeOver(), 2);
        QVERIFY(record->getVisibleBookingAccountIds() != shown);
        QVERIFY(!FormUndo::formOnScreen());
        QVERIFY(undoState.last().first().toBool());
        area->showDialogs();
        QVERIFY(FormUndo::formOnScreen());
        QVERIFY(!undoState.last().first().toBool());
        area->showViewer(new QLabel(area));
        QVERIFY(undoState.last().first().toBool());
        QCOMPARE(dialog->model()->rowCount(), 0);

        window.slotUndo();
        QVERIFY(steuer->getValue(donation).isEmptyValue());
        QVERIFY(!undoState.last().first().toBool());
        QCOMPARE(record->getVisibleBookingAccountIds(), shown);
        QCOMPARE(window.getImportTree()->count(), 2);
        QCOMPARE(dialog->model()->rowCount(), 2);
        for (const HbsQifBuchung& offered : dialog->model()->bookings())
            QCOMPARE(offered.form(), QStringLiteral("Sa_[M]\\Sa0001_"));

        window.slotRedo();
        QCOMPARE(steuer->getValue(donation).toDouble(), 100.0);
        QVERIFY(record->getVisibleBookingAccountIds() != shown);
        QVERIFY(window.getImportTree()->isEmpty());
        QCOMPARE(dialog->model()->rowCount(), 0);

        window.slotUndo();
        QCOMPARE(dialog->takeOver(), 2);
        QCOMPARE(steuer->getValue(donation).toDouble(), 100.0);
        // Nothing left to undo but that takeover, and then nothing.
        window.slotUndo();
        window.slotUndo();
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Im Fall gibt es nichts rückgängig zu machen."));
    }

    // A booking of the case's own bank bookings is used as it is: no second
    // copy, and the button's count of unused bookings goes down; the
    // takeover undone, it is unused and offered again.
    void ownBankBookingIsUsedAsItIs()
    {
        Steuer* steuer = incomeTaxCaseWithUndo();
        Sks0001_::registerRecordClass();
        auto* record = dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), true, true, false, false));
        QVERIFY(record);
        KVO::Booking own;
        own.setID(QStringLiteral("b1"));
        own.setSource(QStringLiteral("kontolupe"));
        own.setAccountID(QStringLiteral("DE02120300000000202051"));
        own.setDate(QDate(2017, 3, 1));
        own.setAmount(EuroType(-100.0));
        own.setPerson(QStringLiteral("UNICEF Deutschland"));
        qint32 added = 0, changed = 0, unchanged = 0;
        QCOMPARE(record->setBookings(KVO::Booking::toJSON({own}), own.getSource(), added, changed, unchanged), 0);
        KVO::BookingAccount account;
        account.setSource(own.getSource());
        account.setAccountID(own.getAccountID());
        account.setActive(true);
        KVO::BookingAccounts chosen;
        chosen.appendAccount(account);
        record->setVisibleBookingAccountIds(chosen.toJSON(), true);
        QCOMPARE(record->countUnassignedBookings(own.getSource()), 1);
        HbsQifBuchung imported(12, 0);
        imported.setData(own.getPerson(), own.getDate(), own.getAmount(), QStringLiteral("Spende"), QStringLiteral("2060400"),
                         own.getAccountID(), QStringLiteral("kontolupe/b1"), 0);
        RecordingWindow window;
        window.getImportTree()->create(QStringLiteral("Bank"), HbsQifBuchungListe{imported});
        ScriptedUserInteraction script;
        window.showImportTreeDialog(0);
        QCOMPARE(window.importTreeDialog()->takeOver(), 1);
        const QList<KVO::Booking> held = record->getBookings(true);
        QCOMPARE(held.size(), 1);
        QVERIFY(held.first().isAssigned());
        QCOMPARE(held.first().getField(), QStringLiteral("sa1_SpendenGemeinnuetzig"));
        const QString donation = QStringLiteral("Sa_[M]\\Sa0001_\\sa1_SpendenGemeinnuetzig");
        QCOMPARE(steuer->getValue(donation).toDouble(), 100.0);
        QCOMPARE(record->countUnassignedBookings(own.getSource()), 0);

        window.slotUndo();
        QVERIFY(steuer->getValue(donation).isEmptyValue());
        QCOMPARE(record->getBookings(true).size(), 1);
        QCOMPARE(record->countUnassignedBookings(own.getSource()), 1);
        QCOMPARE(window.importTreeDialog()->model()->rowCount(), 1);
    }

    // The Formular column names the form and its field, never a data path.
    // The report's counts carry the thousands dot like its amounts, in the
    // singular for one.
    void takeoverReportGroupsCounts_data()
    {
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("already");
        QTest::addColumn<QString>("told");
        QTest::newRow("taken") << 499561 << 0 << "499.561 Buchungen wurden in den Fall übernommen.";
        QTest::newRow("already in the case") << 2 << 1250 << "<br>1.250 Buchungen";
        QTest::newRow("below a thousand") << 999 << 0 << "999 Buchungen wurden";
        // Those in the case before leave the list but are not counted as taken now.
        QTest::newRow("all in the case before") << 2 << 2 << "Es wurde keine Buchung in den Fall übernommen.<br>";
        QTest::newRow("one of three before") << 3 << 1 << "2 Buchungen wurden in den Fall übernommen.<br>";
        QTest::newRow("one before") << 3 << 1 << "eingetragen:<br>1 Buchung$";
    }
    void takeoverReportGroupsCounts()
    {
        QFETCH(int, taken);
        QFETCH(int, already);
        QFETCH(QString, told);
        ImportTakeover::Result result;
        for (int i = 0; i < taken; ++i)
            result.taken << QString::number(i);
        result.alreadyInCase = already;
        const QString text = KvoServices::messageHtml(vnImportTreeDialog::takeOverReport(result));
        QVERIFY2(text.contains(QRegularExpression(told)), qPrintable(text));
    }

    void formColumnShowsTheTitle()
    {
        HbsQifBuchung spende(12, 0);
        spende.setData(QStringLiteral("UNICEF"), QDate(2017, 2, 1), EuroType(-20.0), QStringLiteral("Spende"), QString(),
                       QStringLiteral("Giro"), QString(), 0);
        vnImportTree tree(QStringLiteral("Bank"));
        tree.create(QStringLiteral("Bank"), HbsQifBuchungListe{spende});
        vnImportTreeModel model(tree);
        QCOMPARE(model.index(0, vnImportTreeModel::Formular).data().toString(),
                 QStringLiteral("Sonderausgaben – Spenden für steuerbegünstigte Zwecke"));
    }

    // The remembered version decides without a box: 101 the classic
    // version (with the USB question), anything else the current one.
    void rememberedVersion_data()
    {
        QTest::addColumn<int>("remembered");
        QTest::addColumn<QString>("asked");
        QTest::newRow("classic") << 101 << QStringLiteral("vnOptionBox");
        QTest::newRow("current") << 1 << QStringLiteral("nicht gefunden");
    }

    void rememberedVersion()
    {
        QFETCH(int, remembered);
        QFETCH(QString, asked);
        QTemporaryDir dir;
        qputenv("FENU_HOMEFINANCE", dir.filePath(QStringLiteral("fehlt")).toUtf8());
        vnOption* version = vnOptionsGlobal::getOption(QStringLiteral("ImportierenVonWelchemZY"));
        version->setData(DatenTyp(remembered));
        version->setDontAskAgain(true);
        RecordingWindow window;
        window.setProperty("BankverbindungID4TesMarImport", 7u);
        ScriptedUserInteraction script;
        script.answerDialog(usbAnswer(KVO::DialogButton::No));
        QCOMPARE(window.runImportWizzard(1364), 0);
        QVERIFY2(script.transcript().first().text.contains(asked), qPrintable(script.transcript().first().text));
        QCOMPARE(window.property("BankverbindungID4TesMarImport").toString(), QStringLiteral("0"));
        qunsetenv("FENU_HOMEFINANCE");
    }

    // The classic version chosen with "remember", then the USB question
    // cancelled: nothing is remembered, the property keeps its value.
    void classicWithUsbQuestionCancelled()
    {
        RecordingWindow window;
        window.setProperty("BankverbindungID4TesMarImport", 7u);
        ScriptedUserInteraction script;
        script.answer(UserAnswer::choiceWithCheckBox(1, true)).answerDialog(usbAnswer(KVO::DialogButton::Cancel));
        QCOMPARE(window.runImportWizzard(1347), 0);
        QCOMPARE(script.transcript().size(), 2);
        vnOption* version = vnOptionsGlobal::getOption(QStringLiteral("ImportierenVonWelchemZY"));
        QVERIFY(!version->dontAskAgain());
        QVERIFY(!version->isData(DatenTyp(101)));
        QCOMPARE(window.property("BankverbindungID4TesMarImport").toUInt(), 7u);
    }

    // Remembered with the classic version: kept with its own flag, 101
    // stays the value, and both survive a new start.
    void versionRememberedSurvivesARestart()
    {
        RecordingWindow window;
        ScriptedUserInteraction script;
        script.answer(UserAnswer::choiceWithCheckBox(1, true)).answerDialog(usbAnswer(KVO::DialogButton::No)).answerNothing();
        window.runImportWizzard(1347);
        QVERIFY(vnOptionsGlobal::getOption(QStringLiteral("ImportierenVonWelchemZY"))->dontAskAgain());
        vnOptionsGlobal::releaseStore();
        vnOption* version = vnOptionsGlobal::getOption(QStringLiteral("ImportierenVonWelchemZY"));
        QVERIFY(version->dontAskAgain());
        QVERIFY(version->isData(DatenTyp(101)));
    }

    // 1370 in the income-tax return with the component on: the choice box;
    // the first choice starts the banking set-up, the second the old import.
    void onlineBankingChoices()
    {
        ModeFixture::startWith({QStringLiteral("-COMPONENTSDB_OPTION_FEAT_STEUER_AUTOMATIK=1")});
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        RecordingWindow window;
        {
            ScriptedUserInteraction script;
            script.answerNothing();
            QCOMPARE(window.runImportWizzard(1370), 0);
            QCOMPARE(script.transcript().size(), 1);
            QVERIFY(script.transcript().first().title.startsWith(QStringLiteral("Import aus ")));
        }
        {
            ScriptedUserInteraction script;
            script.answerChoice(1);
            QCOMPARE(window.runImportWizzard(1370), 0);
            QVERIFY(script.last().text.contains(QStringLiteral("keine Buchungen für den angegebenen Zeitraum")));
        }
    }

    // Personal data first in the income-tax modes for the ids that need them.
    void personalDataFirst()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        RecordingWindow window;
        ScriptedUserInteraction script;
        window.importFromOtherPrograms(25);
        QVERIFY(script.last().text.contains(QStringLiteral("persönlichen Angaben")));
    }
};

FENU_TEST_MAIN(BookingImportsTest)
#include "tst_bookingimports.moc"
