#include "core/data/datentyp.h"
#include "fenutest.h"
#include "filesizelimit.h"
#include "elstercase.h"

#include "core/case/casestore.h"
#include "core/case/fallinfoxml.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/history/prt.h"
#include "elster/taxoffice/taxofficefolder.h"
#include "gui/print/formdocumentpdf.h"
#include "gui/print/formdocumentview.h"
#include "elster/preview/kvoelstertaxgui.h"
#include "elster/api/elsterjsonrecords.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "gui/print/kvoprintjoboptions.h"
#include "gui/print/vnprinterlist.h"
#include "kvoservices/interaction/scripteduserinteraction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

const QByteArray kReport("%PDF-1.4 Sendebericht\n\xff\x00 binär", 28);

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Where a file cannot be written: below a regular file, or in a read-only
// folder (which the superuser writes all the same).
QString unwritableTarget(const QTemporaryDir& dir, const QString& kind, const QString& name)
{
    if (kind == QLatin1String("below a file")) {
        QFile file(dir.filePath(QStringLiteral("datei")));
        file.open(QIODevice::WriteOnly);
        return dir.filePath(QStringLiteral("datei/") + name);
    }
    const QString folder = dir.filePath(QStringLiteral("schreibgeschuetzt"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return folder + QLatin1Char('/') + name;
}

kvoElsterJahressteuerData returnOf(int besitzer, const QStringList& forms)
{
    return kvoElsterJahressteuerData(ProjektIndex::defaultIndex(), besitzer, forms, false, false, true, false,
                                     ElsterAPI::SteuerbescheidRequest());
}

} // namespace

class TestFilings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
    }

    void filingRoundTripThroughTheCaseFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fall.tolm2017"));
        Steuer* steuer = ElsterCase::make(false);
        QVERIFY(steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 1).isEmpty());

        kvoAbgabeDaten filed(kvoAbgabeDaten::ElsterVersand, 3);
        filed.setZeitpunkt(QDateTime(QDate(2018, 5, 2), QTime(14, 3)));
        filed.setDescription(QStringLiteral("Einkommensteuererklärung 2017"));
        filed.setElsterTelenummer(QStringLiteral("abc|T0123"));
        filed.setElsterBescheidRueck(true);
        QVERIFY(filed.saveFileData(kvoAbgabeDaten::Sendebericht, 0, kReport, QStringLiteral("Sendebericht vom 02.05.2018")));
        QVERIFY(filed.saveFileData(kvoAbgabeDaten::Sendebericht, 1, "zweiter", QString()));
        QVERIFY(filed.saveFileData(kvoAbgabeDaten::ElsterDokument, 0, "Erklärung", QStringLiteral("Erklärung")));
        QVERIFY(!filed.saveFileData(kvoAbgabeDaten::Sendebericht, 2, QByteArray(kvoAbgabeDaten::kMaxFileBytes + 1, 'x'), QString()));
        steuer->Prt()->saveAbgabe(filed);
        QVERIFY(filed.getId() > 0);
        // An earlier filing kept later, and a print with nothing filled in.
        kvoAbgabeDaten earlier(kvoAbgabeDaten::ElsterVersand, 1);
        earlier.setZeitpunkt(QDateTime(QDate(2018, 4, 1), QTime(9, 0)));
        steuer->Prt()->saveAbgabe(earlier);
        kvoAbgabeDaten print;
        steuer->Prt()->saveAbgabe(print);
        QCOMPARE(print.getVorgangstyp(), int(kvoAbgabeDaten::Druck));
        QVERIFY(print.getDescription().startsWith(QStringLiteral("Ausdruck vom ")));
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("AbgabeGedrucktAmDatum"), QStringLiteral("FileProperties")).toDate(),
                 QDate::currentDate());
        QVERIFY(steuer->SichernNoetig());
        QCOMPARE(vn_sichernDB(path, ProjektIndex::defaultIndex()), 0);

        QCOMPARE(vn_ladenDB(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        const Prt_* prt = GetSteuerPtr(ProjektIndex::defaultIndex())->Prt();
        const kvoAbgabeDaten last = prt->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 1);
        QCOMPARE(last, filed);
        QCOMPARE(prt->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 3), filed);
        // A joint filing is the taxpayer's; the spouse filed nothing.
        QVERIFY(prt->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 2).isEmpty());
        QCOMPARE(prt->getAllAbgabenExeptingFirst(kvoAbgabeDaten::ElsterVersand, 1).value(0).getZeitpunkt(),
                 earlier.getZeitpunkt());
        QCOMPARE(prt->getLastAbgabe(kvoAbgabeDaten::Druck, 1).getDescription(), print.getDescription());
        QCOMPARE(prt->getAllAbgabeDaten(1).size(), 3);

        QVERIFY(last.hasFile(kvoAbgabeDaten::Sendebericht, 1));
        QVERIFY(!last.hasFile(kvoAbgabeDaten::Sendebericht, 2));
        QVERIFY(!last.hasFile(kvoAbgabeDaten::Begleitschreiben, 0));
        QString title;
        const QString copy = dir.filePath(QStringLiteral("tmp_bericht"));
        QVERIFY(last.writeFile(kvoAbgabeDaten::Sendebericht, copy, 0, &title));
        QCOMPARE(title, QStringLiteral("Sendebericht vom 02.05.2018"));
        QFile written(copy);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), kReport);
        QVERIFY(FenuTest::isPrivateFile(copy));

        // Report macros read the filing's properties by name.
        const int property = kvoAbgabeDaten::staticMetaObject.indexOfProperty("ElsterTelenummer");
        QVERIFY(property >= 0 && kvoAbgabeDaten::staticMetaObject.property(property).isReadable());
        QCOMPARE(kvoAbgabeDaten::staticMetaObject.property(property).readOnGadget(&last).toString(),
                 QStringLiteral("abc|T0123"));
    }

    void updateReplacesTheFilingOfItsId()
    {
        Steuer* steuer = ElsterCase::make(false);
        kvoAbgabeDaten filed(kvoAbgabeDaten::ElsterVersand, 1);
        steuer->Prt()->saveAbgabe(filed);
        filed.saveFileData(kvoAbgabeDaten::FormulareEigeneUnterlagen, 0, "Akte", QStringLiteral("Akte"));
        steuer->Prt()->update(filed, 1);
        QCOMPARE(steuer->Prt()->getAllAbgabeDaten(1).size(), 1);
        QVERIFY(steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 1).hasFile(kvoAbgabeDaten::FormulareEigeneUnterlagen));
        QVERIFY(steuer->Prt()->remove(filed));
        QVERIFY(steuer->Prt()->getAllAbgabeDaten(1).isEmpty());
    }

    // A case saved before filings were kept has empty tables.
    void caseWithoutFilingsLoadsWithEmptyHistory()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alt.tolm2017"));
        ElsterCase::make(true);
        QCOMPARE(vn_sichernDB(path, ProjektIndex::defaultIndex()), 0);
        QCOMPARE(vn_ladenDB(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        Steuer* steuer = GetSteuerPtr(ProjektIndex::defaultIndex());
        QVERIFY(steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 1).isEmpty());
        QVERIFY(steuer->Prt()->getLastVaStDaten().isEmpty());
        QVERIFY(steuer->Prt()->getVastDUEHintInfoList().isEmpty());
        QVERIFY(!steuer->existBescheid(3));
        QCOMPARE(steuer->getValue(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Vorname")).toQString(), QStringLiteral("Max"));
    }

    void fileThatCannotBeWrittenLeavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("below a file") << QStringLiteral("below a file");
        QTest::newRow("read-only folder") << QStringLiteral("read-only folder");
    }

    void fileThatCannotBeWrittenLeavesNothing()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("read-only folder") && ::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QTemporaryDir dir;
        const QString document = unwritableTarget(dir, kind, QStringLiteral("tmp_dokument"));
        const QString pdf = QFileInfo(document).dir().filePath(QStringLiteral("erklaerung.pdf"));
        const QStringList before = filesIn(QFileInfo(document).path());

        kvoAbgabeDaten filed(kvoAbgabeDaten::ElsterVersand, 1);
        filed.saveFileData(kvoAbgabeDaten::Sendebericht, 0, kReport, QString());
        QVERIFY(!filed.writeFile(kvoAbgabeDaten::Sendebericht, document, 0));

        ElsterCase::make(false)->setValue(ElsterCase::kWage, DatenTyp::amount(42000));
        const kvoElsterJahressteuerData data = returnOf(1, {QStringLiteral("N[M]\\N0001")});
        QVERIFY(!FormDocumentPdf::write(data.document(), pdf));
        KvoServices::ScriptedUserInteraction answers;
        answers.answerFiles({pdf});
        QVERIFY(!kvoElsterTaxGui(nullptr).exportElsterPDF(data));
        QCOMPARE(answers.last().title, QStringLiteral("Fehler"));
        QVERIFY(answers.last().text.contains(QStringLiteral("Die PDF-Datei konnte nicht geschrieben werden.")));
        QVERIFY(answers.last().text.contains(QStringLiteral("erklaerung.pdf")));
        QCOMPARE(filesIn(QFileInfo(document).path()), before);
    }

    void returnShowsTheFormsWithValues()
    {
        Steuer* steuer = ElsterCase::make(true);
        steuer->setValue(ElsterCase::kWage, DatenTyp::amount(42000));
        steuer->setValue(QStringLiteral("N_[M]\\N0001_\\n1_Steuerklasse"), DatenTyp(4));
        steuer->setValue(ElsterCase::kSpouseWage, DatenTyp::amount(31000.5));
        steuer->setValue(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{2}\\ki1_Vorname"), DatenTyp("Lena"));

        const QStringList taxpayers = kvoElsterJahressteuerData::formsWithData(ProjektIndex::defaultIndex(), 1);
        QVERIFY(taxpayers.contains(QStringLiteral("AA[M]\\AA0001")));
        QVERIFY(taxpayers.contains(QStringLiteral("N[M]\\N0001")));
        QVERIFY(taxpayers.contains(QStringLiteral("AA[M]\\KI0000\\KI0001{2}")));
        QVERIFY(!taxpayers.contains(QStringLiteral("AA[M]\\KI0000\\KI0001{1}")));
        QVERIFY(!taxpayers.contains(QStringLiteral("N[F]\\N0001")));
        const QStringList spouses = kvoElsterJahressteuerData::formsWithData(ProjektIndex::defaultIndex(), 2);
        QVERIFY(spouses.contains(QStringLiteral("N[F]\\N0001")) && !spouses.contains(QStringLiteral("N[M]\\N0001")));

        const kvoElsterJahressteuerData data = returnOf(3, {QStringLiteral("N[M]\\N0001"), QStringLiteral("N[F]\\N0001"),
                                                            QStringLiteral("N[M]\\N0002")});
        const FormDocument& document = data.document();
        QCOMPARE(document.title, QStringLiteral("Einkommensteuererklärung 2017"));
        QCOMPARE(document.headLines.value(0),
                 QStringLiteral("Steuerpflichtige Person: Erika Muster, Identifikationsnummer 86 095 742 719"));
        QVERIFY(document.headLines.value(1).startsWith(QStringLiteral("Ehegatte / Lebenspartner: Max")));
        // The form without values is left out.
        QCOMPARE(document.forms.size(), 2);
        QCOMPARE(document.forms.at(0).title, QStringLiteral("Lohnsteuerbescheinigung (steuerpflichtige Person)"));
        const QList<FormDocumentRow> expected = {
            {true, QStringLiteral("Arbeitslohn und Steuerabzüge"), QString()},
            {false, QStringLiteral("Steuerklasse"), QStringLiteral("IV")},
            {false, QStringLiteral("Bruttoarbeitslohn (Zeile 3)"), QStringLiteral("42.000,00 €")},
        };
        QCOMPARE(document.forms.at(0).rows, expected);
        QCOMPARE(document.forms.at(1).rows.value(1).value, QStringLiteral("31.000,50 €"));
        QCOMPARE(data.fileBaseName(), QStringLiteral("Einkommensteuererklaerung2017_Muster"));
    }

    void previewNeedsAForm()
    {
        ElsterCase::make(false)->setValue(ElsterCase::kWage, DatenTyp::amount(42000));
        KvoServices::ScriptedUserInteraction answers;
        QVERIFY(!kvoElsterTaxGui(nullptr).preview(returnOf(1, {}), 15));
        QVERIFY(!kvoElsterTaxGui(nullptr).preview(returnOf(1, {QStringLiteral("N[M]\\N0002")}), 15));
        QCOMPARE(answers.transcript().size(), 2);
        QCOMPARE(answers.last().text, QStringLiteral("Es ist kein Formular mit Angaben für die Erklärung ausgewählt."));

        // Without a main window the preview is a window of its own, one at a time.
        const kvoElsterJahressteuerData data = returnOf(1, kvoElsterJahressteuerData::formsWithData(ProjektIndex::defaultIndex(), 1));
        QVERIFY(kvoElsterTaxGui(nullptr).preview(data, 15));
        QVERIFY(kvoElsterTaxGui(nullptr).preview(data, 15));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<FormDocumentView*> views;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* view = qobject_cast<FormDocumentView*>(widget); view && view->isVisible())
                views.append(view);
        }
        QCOMPARE(views.size(), 1);
        QCOMPARE(views.first()->pageCount(), 1);
        views.first()->close();
    }

    void pdfExportAsksForTheFile()
    {
        Steuer* steuer = ElsterCase::make(false);
        // Enough rows for a second page.
        for (int entry = 1; entry <= 12; ++entry)
            steuer->setValue(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{%1}\\ki1_Vorname").arg(entry), DatenTyp("Kind"));
        const kvoElsterJahressteuerData data = returnOf(1, kvoElsterJahressteuerData::formsWithData(ProjektIndex::defaultIndex(), 1));
        QVERIFY(FormDocumentPainter(data.document()).pageCount() >= 2);

        QTemporaryDir dir;
        KvoServices::ScriptedUserInteraction answers;
        answers.answerFiles({dir.filePath(QStringLiteral("erklaerung"))}).answerNothing();
        QVERIFY(kvoElsterTaxGui(nullptr).exportElsterPDF(data));
        QCOMPARE(answers.transcript().first().kind, KvoServices::AskKind::SaveFile);
        const QString written = dir.filePath(QStringLiteral("erklaerung.pdf"));
        QFile pdf(written);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray content = pdf.readAll();
        QVERIFY(content.startsWith("%PDF-") && content.trimmed().endsWith("%%EOF"));
        QVERIFY(FenuTest::isPrivateFile(written));
        QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("erklaerung.pdf")});
        // Cancelled: nothing.
        QVERIFY(!kvoElsterTaxGui(nullptr).exportElsterPDF(data));
    }

    void filingLandsInTheOutbox()
    {
        QTemporaryDir dir;
        const QString outbox = dir.filePath(QStringLiteral("finanzamt/outbox"));
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(dir.filePath(QStringLiteral("finanzamt"))));
        Steuer* steuer = ElsterCase::make(false);
        steuer->setValue(ElsterCase::kWage, DatenTyp::amount(42000));
        const kvoElsterJahressteuerData data =
            returnOf(1, kvoElsterJahressteuerData::formsWithData(ProjektIndex::defaultIndex(), 1));
        // The office's note comes back with the ticket as written.
        const QString note = QStringLiteral("<b>Bitte Belege</b> $VAL(set(x)), #1|2");
        QDir().mkpath(dir.filePath(QStringLiteral("finanzamt")));
        QFile settings(dir.filePath(QStringLiteral("finanzamt/office.json")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QJsonDocument(QJsonObject{{QStringLiteral("note"), note}}).toJson());
        settings.close();
        QVERIFY(kvoElsterTaxGui(nullptr).send(data, ElsterAPI::CertificateConfiguration(), false, false));

        const kvoAbgabeDaten filed = steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 1);
        const QStringList files = QDir(outbox).entryList(QDir::Files);
        QCOMPARE(files, QStringList{filed.getElsterTelenummer() + QStringLiteral(".json")});
        QVERIFY(FenuTest::isPrivateFile(QDir(outbox).filePath(files.first())));
        QFile file(QDir(outbox).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject handed = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(handed.value(QStringLiteral("format")).toString(), QStringLiteral("fenu-abgabe"));
        QVERIFY(QString::fromUtf8(QJsonDocument(handed).toJson()).contains(QStringLiteral("\"value\": \"42.000,00 €\"")));
        QVERIFY(filed.getFile(kvoAbgabeDaten::ElsterDokument).startsWith("%PDF-"));
        QCOMPARE(filed.getFileTitle(kvoAbgabeDaten::Sendebericht), QStringLiteral("ELSTER Sendebericht"));
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("AbgabeUebertragenAmDatum"), QStringLiteral("FileProperties")).toDate(),
                 QDate::currentDate());
        // The filing list names the filing with its send report.
        const QStringList fields = VNFallInfoXml::entries().last().split(QLatin1Char(','));
        QCOMPARE(fields.size(), int(VNFallInfoXml::FieldCount));
        QCOMPARE(fields.at(VNFallInfoXml::Ticket), filed.getElsterTelenummer());
        QCOMPARE(fields.at(VNFallInfoXml::FilingClass), QStringLiteral("1"));
        QCOMPARE(fields.at(VNFallInfoXml::FilingKind), QStringLiteral("2"));
        QCOMPARE(fields.at(VNFallInfoXml::MajorVersion), QStringLiteral("18"));
        QVERIFY(VNFallInfoXml::fromEncoded(fields.at(VNFallInfoXml::Reports))
                    .contains(QStringLiteral("\\b Telenummer\\b0 \\line %1\\line").arg(filed.getElsterTelenummer())));
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("AbgabeAbgabeElsterInfo"), QStringLiteral("FileProperties")).toQString(),
                 note);
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("AbgabeProgrammversion"), QStringLiteral("FileProperties")).toQString(),
                 QStringLiteral("2018 18.0 1"));

        // A tax office that cannot be used takes nothing, and the case records nothing.
        qputenv(TaxOfficeFolder::rootVariable(),
                QFile::encodeName(unwritableTarget(dir, QStringLiteral("below a file"), QStringLiteral("finanzamt"))));
        KvoServices::ScriptedUserInteraction answers;
        QVERIFY(!kvoElsterTaxGui(nullptr).send(data, ElsterAPI::CertificateConfiguration(), false, false));
        QCOMPARE(answers.last().title, QStringLiteral("ELSTER"));
        QCOMPARE(steuer->Prt()->getAllAbgabeDaten(1).size(), 1);
        qunsetenv(TaxOfficeFolder::rootVariable());
    }

    // A full disk under the office's outbox: the user is told the filing
    // was not stored, the outbox holds nothing of it, and the case records
    // no filing.
    void filingOnAFullDiskIsNotRecorded()
    {
        QTemporaryDir dir;
        const QString office = dir.filePath(QStringLiteral("finanzamt"));
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(office));
        Steuer* steuer = ElsterCase::make(false);
        steuer->setValue(ElsterCase::kWage, DatenTyp::amount(42000));
        const kvoElsterJahressteuerData data =
            returnOf(1, kvoElsterJahressteuerData::formsWithData(ProjektIndex::defaultIndex(), 1));
        QString problem;
        QVERIFY(TaxOfficeFolder(office).prepare(&problem));
        KvoServices::ScriptedUserInteraction answers;
        {
            FenuTest::FileSizeLimit full(0);
            QVERIFY(full.isSet());
            QVERIFY(!kvoElsterTaxGui(nullptr).send(data, ElsterAPI::CertificateConfiguration(), false, false));
        }
        qunsetenv(TaxOfficeFolder::rootVariable());
        QVERIFY2(answers.last().text.contains(QStringLiteral("Die Abgabe konnte nicht gespeichert werden.")),
                 qPrintable(answers.last().text));
        QCOMPARE(filesIn(TaxOfficeFolder(office).path(TaxOfficeFolder::Outbox)), QStringList());
        QVERIFY(steuer->Prt()->getAllAbgabeDaten(1).isEmpty());
        QVERIFY(!vnOptionsGlobal::getOptionData(QStringLiteral("AbgabeUebertragenAmDatum"), QStringLiteral("FileProperties"))
                     .toDate()
                     .isValid());
    }

    void checks()
    {
        QTemporaryDir dir;
        vnElsterCheckOptions options;
        options.taxOfficeRoot = dir.filePath(QStringLiteral("finanzamt"));
        QString error;
        QCOMPARE(kvoElsterVersion::checkElster(options, error), 1);
        QVERIFY(error.isEmpty());
        for (const char* box : {"inbox", "outbox"}) {
            const QFileInfo folder(dir.filePath(QStringLiteral("finanzamt/") + QLatin1String(box)));
            QVERIFY(folder.isDir());
            QCOMPARE(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        }

        options.taxOfficeRoot = unwritableTarget(dir, QStringLiteral("below a file"), QStringLiteral("finanzamt"));
        KvoServices::ScriptedUserInteraction answers;
        QCOMPARE(kvoElsterVersion::checkElster(options, nullptr), 0);
        QCOMPARE(answers.last().title, QStringLiteral("ELSTER"));
        QVERIFY(answers.last().text.startsWith(
            QStringLiteral("Das Finanzamt ist nicht erreichbar. Der Ordner des Finanzamts kann nicht angelegt werden.")));
        QCOMPARE(kvoElsterVersion::checkElster(options, error), 0);
        QCOMPARE(error, QStringLiteral("Der Ordner des Finanzamts kann nicht angelegt werden."));

        QVERIFY(IsElsterSupported());
        QCOMPARE(kvoElsterVersion::checkUpdate(options), 1);
        bool flag = true;
        QVERIFY(!kvoElsterTaxData::isAuthenticationNecessary(3, nullptr, ProjektIndex::defaultIndex(), &flag));
        QVERIFY(!flag);
        flag = true;
        QVERIFY(!kvoAstLoginData::isAstActive(&flag));
        QVERIFY(!flag);
    }
    // The JSON records of the developer's filing tests: what they take and
    // the reasons they give for what they refuse.
    void jsonRecords_data()
    {
        QTest::addColumn<bool>("objection");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("error");
        const QString reasons = QStringLiteral("\"begruendungen\": [{\"titel\": \"Werbungskosten\", \"text\": \"<b>a</b>\\nb\"}]");
        QTest::newRow("objection") << true
                                   << QStringLiteral("{\"besitzer\": 2, \"steuernummer\": \"12/345\", "
                                                     "\"bescheiddatum\": \"2018-05-02\", %1}").arg(reasons)
                                   << QString();
        QTest::newRow("objection syntax") << true << QStringLiteral("{\"besitzer\": 2,") << QStringLiteral("(Zeichen");
        QTest::newRow("objection no date") << true << QStringLiteral("{%1}").arg(reasons)
                                           << QStringLiteral("\"bescheiddatum\" ist kein Datum (JJJJ-MM-TT).");
        QTest::newRow("objection owner 4") << true << QStringLiteral("{\"besitzer\": 4}")
                                           << QStringLiteral("\"besitzer\" ist nicht 1, 2 oder 3.");
        QTest::newRow("objection reason not text")
            << true << QStringLiteral("{\"bescheiddatum\": \"2018-05-02\", \"begruendungen\": [{\"titel\": 3}]}")
            << QStringLiteral("\"titel\" ist kein Text.");
        QTest::newRow("return") << false
                                << QStringLiteral("{\"jahr\": 2017, \"steuernummer\": \"12/345\", \"idnr\": \"86 095 742 719\", "
                                                  "\"personen\": [{\"idnr\": \"86095742719\", \"name\": \"Erika Muster\"}], "
                                                  "\"werte\": {\"N_[M]\\\\N0001_\\\\n1_Bruttoarbeitslohn\": \"42000,00\"}}")
                                << QString();
        QTest::newRow("return other year") << false << QStringLiteral("{\"jahr\": 2016, \"werte\": {}}")
                                           << QStringLiteral("Die Daten gehören nicht zum Steuerjahr 2017.");
        QTest::newRow("return without values") << false << QStringLiteral("{\"jahr\": 2017}")
                                               << QStringLiteral("\"werte\" ist kein Objekt von Werten.");
        QTest::newRow("return value a number") << false << QStringLiteral("{\"jahr\": 2017, \"werte\": {\"a\\\\b\": 3}}")
                                               << QStringLiteral("Der Wert von \"a\\b\" ist kein Text.");
        QTest::newRow("return array") << false << QStringLiteral("[]") << QStringLiteral("Die Daten sind kein JSON-Objekt.");
    }

    void jsonRecords()
    {
        QFETCH(bool, objection);
        QFETCH(QString, json);
        QFETCH(QString, error);
        QString problem = QStringLiteral("vorher");
        if (objection) {
            const kvoElsterEinspruchData data = ElsterAPI::EinspruchData::fromJson(json, problem).toEinspruchData();
            if (error.isEmpty()) {
                QCOMPARE(data.getBesitzer(), 2);
                QCOMPARE(data.getBescheiddatum(), QDate(2018, 5, 2));
                // The file's reasons are plain text: shown as written.
                QCOMPARE(data.getBegruendungen().value(0).text, QStringLiteral("<p>&lt;b&gt;a&lt;/b&gt;<br>b</p>"));
            }
        } else {
            const ElsterAPI::JahressteuerData record = ElsterAPI::JahressteuerData::fromJson(json, problem);
            if (error.isEmpty()) {
                const kvoElsterJahressteuerData data({record}, ProjektIndex::defaultIndex(), 3);
                QCOMPARE(data.holderIdNr(), QStringLiteral("86095742719"));
                QCOMPARE(data.values().value(ElsterCase::kWage), QStringLiteral("42000,00"));
                QCOMPARE(data.document().forms.size(), 1);
                QCOMPARE(data.document().forms.first().title, QStringLiteral("N_[M]\\N0001_"));
                QCOMPARE(data.fileBaseName(), QStringLiteral("Einkommensteuererklaerung2017_Muster"));
            }
        }
        if (error.isEmpty())
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        else
            QVERIFY2(problem.contains(error), qPrintable(problem));
    }

    // The check of a return shows the input check's errors as written; the
    // print writes each copy on the private printer's PDF.
    void checkAndPrintOfAReturn()
    {
        QTemporaryDir dir;
        ElsterCase::make(false)->setValue(ElsterCase::kWage, DatenTyp::amount(42000));
        const kvoElsterJahressteuerData data =
            returnOf(1, kvoElsterJahressteuerData::formsWithData(ProjektIndex::defaultIndex(), 1));
        QStringList errors{QStringLiteral("Anlage N: <b>Lohn</b> %1 fehlt")};
        int checkedOwner = 0;
        const kvoElsterTaxCore::InputCheck before = kvoElsterTaxCore::setInputCheck([&](ProjektIndex, int owner) {
            checkedOwner = owner;
            return errors;
        });
        KvoServices::ScriptedUserInteraction answers;
        QVERIFY(!kvoElsterTaxGui(nullptr).validate(data, true));
        QCOMPARE(checkedOwner, 1);
        QVERIFY(answers.last().text.contains(QStringLiteral("<li>Anlage N: &lt;b&gt;Lohn&lt;/b&gt; %1 fehlt</li>")));
        errors.clear();
        QVERIFY(kvoElsterTaxGui(nullptr).validate(data, false));
        QCOMPARE(answers.transcript().size(), 1);
        QVERIFY(kvoElsterTaxGui(nullptr).validate(data, true));
        QCOMPARE(answers.last().text, QStringLiteral("Die Prüfung hat in der Erklärung keine Fehler gefunden."));
        kvoElsterTaxCore::setInputCheck(nullptr);
        QStringList reasons;
        QVERIFY(!kvoElsterTaxCore::validate(data, &reasons));
        QCOMPARE(reasons, QStringList{QStringLiteral("Die Eingabeprüfung ist nicht eingerichtet.")});
        kvoElsterTaxCore::setInputCheck(before);

        kvoPrintJobOptions options(1, kvoPrintJobOptions::CopyTaxOffice | kvoPrintJobOptions::CopyOwnRecords, true, 2,
                                   QString());
        QCOMPARE(options.copyLines().size(), 4);
        QCOMPARE(kvoPrintJobOptions(1, 0, true, 1, QString()).copyLines(), QStringList{QString()});
        options.setPrinter(vnPrinterList::getPrivatePrinter(QStringLiteral("JSON-TestPrinter"), dir.path()));
        QVERIFY(QFileInfo(options.printer().pdfPath).fileName().startsWith(QStringLiteral("JSON-TestPrinter_")));
        QVERIFY(kvoElsterTaxGui(nullptr).print(data, options));
        QFile pdf(options.printer().pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF-"));

        // A printer file that cannot be written: an error naming it, no file.
        options.setPrinter({vnPrinterList::pdfPrinterName(),
                            unwritableTarget(dir, QStringLiteral("below a file"), QStringLiteral("x.pdf"))});
        QVERIFY(!kvoElsterTaxGui(nullptr).print(data, options));
        QVERIFY(answers.last().text.contains(QStringLiteral("Die PDF-Datei konnte nicht geschrieben werden.")));
    }

    // An objection without a tax number shows why instead of a preview; one
    // with prints its reasons.
    void objectionPreviewAndPrint()
    {
        QTemporaryDir dir;
        const QList<ElsterAPI::BegruendungItem> reasons{{QStringLiteral("Werbungskosten"), QStringLiteral("<p>Fahrten</p>")}};
        kvoElsterEinspruchData withoutNumber(1, QString(), QDate(2018, 5, 2), reasons, false);
        KvoServices::ScriptedUserInteraction answers;
        QVERIFY(!kvoElsterTaxGui(nullptr).preview(withoutNumber, 18));
        QVERIFY(answers.last().text.contains(QStringLiteral("Die Steuernummer des Bescheids fehlt.")));
        kvoElsterEinspruchData objection(1, QStringLiteral("12/345"), QDate(2018, 5, 2), reasons, false);
        QVERIFY(kvoElsterTaxGui(nullptr).preview(objection, 18));
        QCOMPARE(answers.transcript().size(), 1);
        kvoPrintJobOptions options(1, kvoPrintJobOptions::CopyOwnRecords, true, 1, QString());
        options.setPrinter(vnPrinterList::getPrivatePrinter(QStringLiteral("Test"), dir.path()));
        QVERIFY(kvoElsterTaxGui(nullptr).print(objection, options));
        QVERIFY(QFileInfo(options.printer().pdfPath).size() > 0);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<FormDocumentView*>(widget))
                widget->close();
        }
    }
};

FENU_TEST_MAIN(TestFilings)
#include "tst_filings.moc"
