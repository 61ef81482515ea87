// The imports from other programs: the dispatch by import id with its
// checks, the form values of another program, the program's own case files
// of another mode read into a spare slot, the duty roster and the bookings
// exported as CSV.
#include "casefilefixture.h"
#include "core/data/datentyp.h"
#include "core/model/datenbaseentry.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "accounts/konten/journal.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/crypto/passworddigest.h"
#include "core/case/casepassword.h"
#include "core/project/project.h"
#include "core/commands/wmcommand.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "core/text/csvreader.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/case/projektindexundoredo.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "logbook/fabuxmlimport.h"
#include "widgets/dialog/dialogbutton.h"
#include "gui/dialogs/dbdialog.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnpassword.h"
#include "imports/forms/formvalues.h"
#include "interview/formcatalog.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/casestartwizard.h"
#include "mainapp/programimports/caseimports.h"
#include "mainapp/programimports/dutyroster.h"
#include "mainapp/programimports/formularimport.h"
#include "mainapp/programimports/importwizard.h"
#include "mainapp/programimports/launchers.h"
#include "mainapp/programimports/programimports.h"
#include "ztools/inc/export/bookings/bookingscsv.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using FenuTest::RecordingWindow;
using KvoServices::ScriptedUserInteraction;

namespace {

const QString kBirthDate = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum");

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    CaseFileFixture::writeBytes(path, content);
    return path;
}

// The dispatch with every import recorded instead of run.
class RecordingImports : public ProgramImports
{
public:
    using ProgramImports::ProgramImports;
    QStringList calls;

protected:
    void bookingImport(int id) override { calls << QStringLiteral("booking %1").arg(id); }
    void formularImport(int kind, const QString& title, const QString& intro) override
    {
        calls << QStringLiteral("formular %1 %2").arg(kind).arg(title);
        QVERIFY(intro.startsWith(QStringLiteral("<p>Dieser Assistent")));
    }
    void eurImport(unsigned long mode, int withForms, const QString& dlgPath) override
    {
        calls << QStringLiteral("eur %1 %2 %3").arg(mode).arg(withForms).arg(dlgPath);
    }
    void logbookImport(bool commutingOnly) override { calls << QStringLiteral("logbook %1").arg(commutingOnly); }
    void mobileLogbookImport() override { calls << QStringLiteral("mobile"); }
    void dutyRoster() override { calls << QStringLiteral("roster"); }
    int elsterXmlImport(int id) override
    {
        calls << QStringLiteral("elster %1").arg(id);
        return 16;
    }
    void landlordWizard() override { calls << QStringLiteral("landlord"); }
    void receiptCollector() override { calls << QStringLiteral("receipts"); }
    void miniJobs() override { calls << QStringLiteral("minijobs"); }
    void coPayments() override { calls << QStringLiteral("copayments"); }
    QString askIncomeTaxCase() override
    {
        calls << QStringLiteral("ask");
        return answer;
    }
    int incomeTaxForPlanning(const QString& path) override
    {
        calls << QStringLiteral("planning %1").arg(path);
        return result;
    }

public:
    QString answer;
    int result = 0;
};

// The journal's table on top of the window stack, counting its reads.
class CountingSource : public DBDataSource
{
public:
    void Requery() override { ++requeries; }
    int GetStatus() const override { return 0; }
    int requeries = 0;
};

class TableDialog : public DBDialog
{
public:
    TableDialog(const QString& path, CountingSource* source) : DBDialog(path, 0), m_source(source) {}
    DBDataSource* dataSource() const override { return m_source; }

private:
    CountingSource* m_source;
};

// Fills the file page of a program import's wizard and goes through it.
ScriptedUserInteraction::DialogStep wizardWith(const QString& path)
{
    return [path](QDialog& dialog) {
        auto& wizard = static_cast<ProgramImportWizard&>(dialog);
        wizard.findChild<QLineEdit*>(QStringLiteral("datei"))->setText(path);
        for (int page = 0; page < wizard.pages().size(); ++page)
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
        return wizard.result();
    };
}

QByteArray formValues(const QByteArray& values, const QByteArray& root = "FenuFormularwerte version=\"1\" jahr=\"2017\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n" + values + "</FenuFormularwerte>\n";
}

const QByteArray kOfficeValues = "<Wert pfad=\"G_[M]\\G0001_\" feld=\"g1_Gewinn\">12.345,67</Wert>\n"
                                 "<Wert pfad=\"N_[M]\\N0002_\" feld=\"n2_Arbeitstage\">220</Wert>\n";

// A case file of the mode with the values, written through the case store.
void writeCase(const QString& path, quint32 mode, const QList<QPair<QString, DatenTyp>>& values,
               const QString& password = QString(), int year = 2017,
               const std::function<void(ProjektIndex)>& more = {})
{
    const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
    Steuer* steuer = vn_neuesProjekt(work);
    steuer->setProgramMode(mode);
    steuer->setTaxYear(year);
    for (const auto& value : values)
        steuer->setValue(value.first, value.second);
    if (!password.isEmpty()) {
        steuer->setProperty(CasePassword::kDigestProperty, DatenTyp(PasswordDigest::makeDigest(password)));
        steuer->setProperty(CasePassword::kProtectionProperty, DatenTyp(CasePassword::kProtectionOn));
    }
    if (more)
        more(work);
    QCOMPARE(CaseStore::save(path, work), int(CaseFileOk));
    DeleteSteuerPtr(work);
}

// The active case's values, to see that a refused import left it as it was.
QString caseValues()
{
    QStringList all;
    for (const DatenBase::Entry& entry : ModeFixture::activeCase()->allValues())
        all << entry.path + QLatin1Char('=') + entry.value.toQString();
    return all.join(QLatin1Char('|'));
}

// The case slots that hold a case.
int usedSlots()
{
    int used = 0;
    for (int slot = 1; slot < ProjektIndex::kSlotCount; ++slot)
        used += GetSteuerPtr(ProjektIndex(slot)) ? 1 : 0;
    return used;
}

} // namespace

class ProgramImportsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ModeFixture::startWith();
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        ModeFixture::activeCase()->setProgramMode(PROGRAM_MODE::EST);
        ModeFixture::activeCase()->setTaxYear(2017);
        ModeFixture::activeCase()->setValue(kBirthDate, DatenTyp(QDate(1970, 5, 1)));
    }
    void cleanup() { ModeFixture::cleanUp(); }

    void dispatch_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("calls");
        const quint32 est = PROGRAM_MODE::EST;
        QTest::newRow("bank csv") << est << 25 << "booking 25";
        QTest::newRow("assign") << est << 1369 << "booking 1369";
        QTest::newRow("receipts") << est << 29 << "receipts";
        QTest::newRow("mini-jobs") << est << 40 << "minijobs";
        QTest::newRow("co-payments") << est << 41 << "copayments";
        QTest::newRow("olbrin") << est << 34 << "formular 8 Import aus FENU Olbrin";
        QTest::newRow("quarvo") << est << 45 << "formular 8 Import aus Quarvo Business Software";
        QTest::newRow("dranvik") << est << 37 << "formular 7 Import aus FENU Dranvik";
        QTest::newRow("dranvik wizard") << est << 1363 << "landlord";
        QTest::newRow("profit, income tax") << est << 35 << "eur 1 1 ";
        QTest::newRow("profit, vat") << quint32(PROGRAM_MODE::UST) << 62 << "eur 128 1 ";
        QTest::newRow("profit, profit case") << quint32(PROGRAM_MODE::EUE) << 35 << "eur 512 0 ";
        QTest::newRow("profit into form without its dialog") << est << 44 << "";
        QTest::newRow("logbook") << est << 36 << "logbook 0";
        QTest::newRow("logbook other") << est << 63 << "logbook 0";
        QTest::newRow("mobile logbook") << quint32(PROGRAM_MODE::FAHRTENBUCH) << 39 << "mobile";
        QTest::newRow("planning, nothing chosen") << quint32(PROGRAM_MODE::UST) << 42 << "ask";
        QTest::newRow("elster") << est << 51 << "elster 51";
        QTest::newRow("roster") << est << 64 << "roster";
        QTest::newRow("ignored") << est << 1340 << "";
        QTest::newRow("unknown") << est << 7 << "";
    }
    void dispatch()
    {
        QFETCH(quint32, mode);
        QFETCH(int, id);
        QFETCH(QString, calls);
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        RecordingWindow window;
        ScriptedUserInteraction script;
        RecordingImports imports(window);
        imports.importFromOtherPrograms(id);
        QCOMPARE(imports.calls.join(QLatin1Char('|')), calls);
        QCOMPARE(script.transcript().size(), 0);
    }

    // Without the birth date the ids for the persons' forms stop with a hint
    // in the income-tax modes only; the others go on.
    void personalDataFirst_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("stops");
        QTest::newRow("office, income tax") << quint32(PROGRAM_MODE::EST) << 34 << true;
        QTest::newRow("mini-jobs, pre-entry") << quint32(PROGRAM_MODE::EST_VORSCHAU) << 40 << false;
        QTest::newRow("profit, vat") << quint32(PROGRAM_MODE::UST) << 35 << false;
        QTest::newRow("roster, income tax") << quint32(PROGRAM_MODE::EST) << 64 << false;
    }
    void personalDataFirst()
    {
        QFETCH(quint32, mode);
        QFETCH(int, id);
        QFETCH(bool, stops);
        ModeFixture::activeCase()->setValue(kBirthDate, DatenTyp(QString()));
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        RecordingWindow window;
        ScriptedUserInteraction script;
        RecordingImports imports(window);
        imports.importFromOtherPrograms(id);
        QCOMPARE(imports.calls.isEmpty(), stops);
        QCOMPARE(script.transcript().size(), stops ? 1 : 0);
        if (stops)
            QVERIFY(script.last().text.contains(QStringLiteral("persönlichen Angaben")));
    }

    // Unknown ids of the two smaller entry points are logged, nothing else.
    void unknownIdsAreLogged()
    {
        RecordingWindow window;
        ScriptedUserInteraction script;
        RecordingImports imports(window);
        KvoPlatformApi::LogCapture log;
        imports.runZusatzmodulImport(34);
        imports.slotImportFromEst(0);
        QVERIFY(log.contains(QStringLiteral("unbekanntes Zusatzmodul(id) ")));
        QVERIFY(log.contains(QStringLiteral("unbekannter EST-Import(id) ")));
        QVERIFY(imports.calls.isEmpty());
        QCOMPARE(script.transcript().size(), 0);
    }

    // 42: the chosen file goes to the planning import; its error is shown,
    // success opens the journal.
    void incomeTaxForPlanning()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        RecordingWindow window;
        ScriptedUserInteraction script;
        RecordingImports imports(window);
        imports.answer = QStringLiteral("/tmp/x.tolm2017");
        imports.result = CaseFileMissing;
        imports.importFromOtherPrograms(42);
        QCOMPARE(imports.calls, QStringList({QStringLiteral("ask"), QStringLiteral("planning /tmp/x.tolm2017")}));
        QCOMPARE(script.transcript().size(), 1);
    }

    void startWizardStubIsSilent()
    {
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        QCOMPARE(startWizardStub(nullptr, 0), 128);
        QCOMPARE(script.transcript().size(), 0);
        QVERIFY(log.lines().isEmpty());
    }

    // "Import aus einem anderen Programm" with a case open asks where the
    // values go: "Nein" into the open case with its person, "Ja" into a new
    // case after the save question, cancel (or cancelling the save question)
    // changes nothing.
    void importAsksWhereTheValuesGo_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("saveAnswer"); // -1: no save question expected
        QTest::addColumn<bool>("imported");
        QTest::addColumn<bool>("personKept");
        using KVO::DialogButton;
        QTest::newRow("no: the open case") << int(DialogButton::No) << true << -1 << true << true;
        QTest::newRow("yes: a new case") << int(DialogButton::Yes) << false << -1 << true << false;
        QTest::newRow("yes, changed: saved first") << int(DialogButton::Yes) << true << int(DialogButton::Discard) << true << false;
        QTest::newRow("yes, save question cancelled") << int(DialogButton::Yes) << true << int(DialogButton::Cancel) << false << true;
        QTest::newRow("cancel") << int(DialogButton::Cancel) << true << -1 << false << true;
    }
    void importAsksWhereTheValuesGo()
    {
        QFETCH(int, answer);
        QFETCH(bool, changed);
        QFETCH(int, saveAnswer);
        QFETCH(bool, imported);
        QFETCH(bool, personKept);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("werte.xml"), formValues(kOfficeValues));
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.removeViewController();
        window.realSaves = false;
        window.setCaseOpen(true);
        ModeFixture::activeCase()->setValue(CaseFileFixture::kLastName, DatenTyp(QStringLiteral("Muster")));
        if (!changed)
            ModeFixture::activeCase()->ClearSichernNoetig();
        ScriptedUserInteraction script;
        script.answerChoice(answer);
        if (saveAnswer >= 0)
            script.answerChoice(saveAnswer);
        if (imported)
            script.answerDialog(wizardWith(path));

        QCOMPARE(SendQtWmCommand(window, CommandId::ImportFromOtherProgram, 0), 1l);
        QCoreApplication::sendPostedEvents();

        QCOMPARE(script.transcript().first().text.contains(QStringLiteral("in eine neue Datei importieren?")), true);
        QCOMPARE(script.pendingAnswers(), 0);
        Steuer* active = ModeFixture::activeCase();
        QCOMPARE(active->getValue(QStringLiteral("G_[M]\\G0001_\\g1_Gewinn")).toDouble(), imported ? 12345.67 : 0.0);
        QCOMPARE(active->getValue(CaseFileFixture::kLastName).toQString(), personKept ? QStringLiteral("Muster") : QString());
    }

    // The form values of the office programs: business and employment forms
    // filled, the case marked changed.
    void officeValuesAreStored()
    {
        QTemporaryDir dir;
        // A name that looks like a placeholder is told as it stands.
        const QString path = writeFile(dir, QStringLiteral("olbrin %0.xml"), formValues(kOfficeValues));
        ModeFixture::activeCase()->ClearSichernNoetig();
        ScriptedUserInteraction script;
        script.answerDialog(wizardWith(path));
        QCOMPARE(vn_xmlFormularImport(8, QString(), QStringLiteral("Import"), QStringLiteral("<p>x</p>")), 16);
        QCOMPARE(ModeFixture::activeCase()->getValue(QStringLiteral("G_[M]\\G0001_\\g1_Gewinn")).toDouble(), 12345.67);
        QCOMPARE(ModeFixture::activeCase()->getValue(QStringLiteral("N_[M]\\N0002_\\n2_Arbeitstage")).toInt(), 220);
        QVERIFY(ModeFixture::activeCase()->SichernNoetig() != 0);
        QVERIFY2(script.last().text.contains(QStringLiteral("olbrin %0.xml&quot; wurden 2 Werte")), qPrintable(script.last().text));
    }

    // An import of another program's values is one undo step, as a takeover
    // is: undone from any form it wrote, the wage is the case's again and
    // the profit gone; redone, the file's again. After a change no step
    // knows (a child removed) nothing is redone over it.
    void importIsOneUndoStep()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::EnableIndoRedo, OptionSection::Private);
        const QString wage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
        const QString profit = QStringLiteral("G_[M]\\G0001_\\g1_Gewinn");
        const QString child = QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Vorname");
        Steuer* active = ModeFixture::activeCase();
        active->setValue(wage, DatenTyp::amount(42000));
        active->setValue(child, DatenTyp(QStringLiteral("Emma")));
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("werte.xml"),
                                       formValues(kOfficeValues + "<Wert pfad=\"N_[M]\\N0001_\" feld=\"n1_Bruttoarbeitslohn\">"
                                                                  "24.000,00</Wert>\n"));
        ScriptedUserInteraction script;
        QString summary;
        script.answerDialog([path, &summary](QDialog& dialog) {
            auto& wizard = static_cast<ProgramImportWizard&>(dialog);
            wizard.findChild<QLineEdit*>(QStringLiteral("datei"))->setText(path);
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            summary = wizard.findChild<QLabel*>(QStringLiteral("zusammenfassung"))->text();
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizard.result();
        });
        QCOMPARE(vn_ElsterXmlImport(0), 16);
        QVERIFY2(!summary.contains(QStringLiteral("rückgängig")), qPrintable(summary));
        QCOMPARE(active->getValue(wage).toDouble(), 24000.0);
        QCoreApplication::sendPostedEvents();

        ProjektIndexUndoRedo* history = GetUndoRedo(ProjektIndex::activeIndex());
        QVERIFY(history->undo(QStringLiteral("N[M]\\N0001")));
        QCOMPARE(active->getValue(wage).toDouble(), 42000.0);
        QVERIFY(active->getValue(profit).isEmptyValue());
        QVERIFY(!history->canUndo(QStringLiteral("G[M]\\G0001")));
        QVERIFY(history->redo(QStringLiteral("G[M]\\G0001")));
        QCOMPARE(active->getValue(wage).toDouble(), 24000.0);
        QCOMPARE(active->getValue(profit).toDouble(), 12345.67);
        QVERIFY(history->undo(QStringLiteral("G[M]\\G0001")));
        QCoreApplication::sendPostedEvents();

        QVERIFY(active->GetDB(QStringLiteral("Ki_[M]\\Ki0000_"))->removeListEntry(QStringLiteral("Ki0001_"), 1));
        QVERIFY(!history->canRedo(QStringLiteral("N[M]\\N0001")));
        QVERIFY(!history->redo(QStringLiteral("N[M]\\N0001")));
        QCOMPARE(active->getValue(wage).toDouble(), 42000.0);
    }

    // The summary names each value that replaces one of the case with the
    // one it replaces; a new value or an equal one is listed as it comes.
    void replacedValuesAreNamedInTheSummary()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("werte.xml"),
                                       formValues(kOfficeValues + "<Wert pfad=\"N_[M]\\N0001_\" feld=\"n1_Bruttoarbeitslohn\">"
                                                                  "24.000,00</Wert>\n"));
        Steuer* active = ModeFixture::activeCase();
        active->setValue(QStringLiteral("G_[M]\\G0001_\\g1_Gewinn"), DatenTyp::amount(51600));
        active->setValue(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(24000));
        const FormValues read = FormValues::read(path, FormValues::Kind::Office, 2017, FormCatalog::instance());
        const QStringList summary = read.summary(*active);
        QCOMPARE(summary.size(), 3);
        QVERIFY2(summary.at(0).endsWith(QStringLiteral(": 12.345,67 (bisher 51.600,00)")), qPrintable(summary.at(0)));
        QVERIFY2(summary.at(1).endsWith(QStringLiteral(": 220")), qPrintable(summary.at(1)));
        QVERIFY2(summary.at(2).endsWith(QStringLiteral(": 24.000,00")), qPrintable(summary.at(2)));
    }

    // A file refused as a whole, or a value that does not fit: the case as it
    // was, and the user reads why.
    void refusedFormValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("bad amount") << 8 << formValues(kOfficeValues + "<Wert pfad=\"G_[M]\\G0001_\" feld=\"g1_Gewerbesteuermessbetrag\">viel</Wert>\n")
                                    << "Zeile 5";
        QTest::newRow("rental form in office import") << 8 << formValues("<Wert pfad=\"V_[M]\\V0000_\\V0001_{1}\" feld=\"v1_Mieteinnahmen\">1,00</Wert>\n")
                                                     << "gehört nicht";
        QTest::newRow("office form in landlord import") << 7 << formValues(kOfficeValues) << "gehört nicht";
        QTest::newRow("computed field") << 8 << formValues("<Wert pfad=\"N_[M]\\N0002_\" feld=\"n2_SummeWerbungskosten\">1,00</Wert>\n")
                                        << "kein Eingabefeld";
        QTest::newRow("unknown form") << 8 << formValues("<Wert pfad=\"X_[M]\\X0001_\" feld=\"x\">1</Wert>\n") << "kein Formular";
        QTest::newRow("other year") << 8 << formValues(kOfficeValues, "FenuFormularwerte version=\"1\" jahr=\"2016\"") << "2016";
        QTest::newRow("newer format") << 8 << formValues(kOfficeValues, "FenuFormularwerte version=\"2\" jahr=\"2017\"") << "Format 2";
        QTest::newRow("other schema") << 8 << QByteArray("<FenuBuchungen version=\"1\"/>") << "keine Formularwerte";
        QTest::newRow("truncated") << 8 << formValues(kOfficeValues).left(120) << "unvollständig";
        QTest::newRow("empty file") << 8 << QByteArray() << "keine Formularwerte";
        QTest::newRow("no values") << 8 << formValues("") << "keine Werte";
        QTest::newRow("a field twice") << 8 << formValues(kOfficeValues + kOfficeValues.left(kOfficeValues.indexOf('\n') + 1))
                                       << "Zeile 5: Gewinn";
        QTest::newRow("amount beyond the computation")
            << 8 << formValues("<Wert pfad=\"G_[M]\\G0001_\" feld=\"g1_Gewinn\">10.000.000.000,01</Wert>\n")
            << "10.000.000.000,00 €";
        const QByteArray entityValue = "<FenuFormularwerte version=\"1\" jahr=\"2017\">\n"
                                       "<Wert pfad=\"G_[M]\\G0001_\" feld=\"g1_Gewinn\">&g;</Wert>\n</FenuFormularwerte>\n";
        QTest::newRow("internal entity") << 8 << QByteArray("<!DOCTYPE FenuFormularwerte [<!ENTITY g \"99,00\">]>\n" + entityValue)
                                         << "Entitäten";
        QTest::newRow("external entity")
            << 8 << QByteArray("<!DOCTYPE FenuFormularwerte [<!ENTITY g SYSTEM \"gewinn.txt\">]>\n" + entityValue) << "Entitäten";
    }
    void refusedFormValues()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("werte.xml"), content);
        const QString before = caseValues();
        ScriptedUserInteraction script;
        script.answerDialog(wizardWith(path));
        QCOMPARE(vn_xmlFormularImport(kind, QString(), QStringLiteral("Import"), QString()), 0);
        QCOMPARE(caseValues(), before);
        bool told = false;
        for (const auto& entry : script.transcript())
            told = told || entry.text.contains(reason);
        if (!told) {
            // A refused value is listed on the summary page, not in a box.
            const FormValues read = FormValues::read(path, kind == 7 ? FormValues::Kind::Landlord : FormValues::Kind::Office,
                                                     2017, FormCatalog::instance());
            told = read.refusals.join(QLatin1Char('\n')).contains(reason);
        }
        QVERIFY2(told, qPrintable(reason));
    }

    // Case files of another mode: their values into the income-tax return.
    void caseImports_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("from");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("into");
        QTest::newRow("mini-jobs") << quint32(PROGRAM_MODE::MINIJOB) << "Zmm_[M]\\Zmm0001_(16)\\zmm1_Arbeitslohn" << 2400.0
                                   << "Hh_[M]\\Hh0001_\\hh1_Minijobs";
        QTest::newRow("co-payments") << quint32(PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG) << "Zmz_[M]\\Zmz0001_[0]\\zmz1_Zuzahlungen"
                                     << 180.5 << "Agb_[M]\\Agb0001_\\agb1_Krankheitskosten";
    }
    void caseImports()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, from);
        QFETCH(double, amount);
        QFETCH(QString, into);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("modul.tolm2017"));
        writeCase(path, mode, {{from, DatenTyp::amount(amount)}});
        const QByteArray file = CaseFileFixture::contentsOf(path);
        ScriptedUserInteraction script;
        script.answerDialog(wizardWith(path));
        QCOMPARE(mode == PROGRAM_MODE::MINIJOB ? importZMM2EST() : importZMZ2EST(), 16);
        QCOMPARE(ModeFixture::activeCase()->getValue(into).toDouble(), amount);
        QCOMPARE(CaseFileFixture::contentsOf(path), file);
        QCOMPARE(usedSlots(), 1);
    }

    // The refusals of a case file: the case as it was, the spare slot free.
    void refusedCaseFiles_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reason");
        QTest::newRow("other mode") << quint32(PROGRAM_MODE::EST) << 2017 << "" << "ist nicht";
        QTest::newRow("other year") << quint32(PROGRAM_MODE::MINIJOB) << 2016 << "" << "Jahr 2016";
        QTest::newRow("password refused") << quint32(PROGRAM_MODE::MINIJOB) << 2017 << "geheim" << "Passwort";
        QTest::newRow("damaged") << quint32(0) << 2017 << "" << "beschädigt";
    }
    void refusedCaseFiles()
    {
        QFETCH(quint32, mode);
        QFETCH(int, year);
        QFETCH(QString, password);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("modul.tolm2017"));
        if (mode == 0)
            writeFile(dir, QStringLiteral("modul.tolm2017"), "kein Fall");
        else
            writeCase(path, mode, {{QStringLiteral("Zmm_[M]\\Zmm0001_(16)\\zmm1_Arbeitslohn"), DatenTyp::amount(100.0)}}, password, year);
        const QString before = caseValues();
        const int usedBefore = usedSlots();
        ScriptedUserInteraction script;
        script.answerDialog(wizardWith(path));
        for (int i = 0; i < kPasswordAttempts; ++i)
            script.answerText(QStringLiteral("falsch"));
        QCOMPARE(importZMM2EST(), 0);
        QCOMPARE(caseValues(), before);
        bool told = false;
        for (const auto& entry : script.transcript())
            told = told || entry.text.contains(reason);
        QVERIFY2(told, qPrintable(reason));
        QCOMPARE(usedSlots(), usedBefore);
    }

    // A duty roster: the work days per month; a bad date refuses the file.
    void dutyRoster()
    {
        QTemporaryDir dir;
        const QString good = writeFile(dir, QStringLiteral("plan.csv"),
                                       "Datum;Schicht;Von;Bis\n02.01.2017;Früh;06:00;14:00\n03.01.2017;frei;;\n"
                                       "03.02.2017;Spät;14:00;22:00\n03.02.2017;Spät;14:00;22:00\n");
        const DutyRoster roster = DutyRoster::read(good, 2017);
        QVERIFY(roster.errors.isEmpty());
        QCOMPARE(roster.workDaysPerMonth, (QMap<int, int>{{1, 1}, {2, 1}}));
        for (const QByteArray& bad : {QByteArray("Datum;Schicht;Von;Bis\n31.02.2017;Früh;06:00;14:00\n"),
                                      QByteArray("Datum;Schicht;Von;Bis\n02.01.2016;Früh;06:00;14:00\n"),
                                      QByteArray("Datum;Schicht;Von;Bis\n02.01.2017;Früh;6 Uhr;14:00\n"),
                                      QByteArray("Tag;Von\n02.01.2017;06:00\n")}) {
            const DutyRoster refused = DutyRoster::read(writeFile(dir, QStringLiteral("bad.csv"), bad), 2017);
            QCOMPARE(refused.errors.size(), 1);
            QVERIFY(refused.workDaysPerMonth.isEmpty());
        }

        ScriptedUserInteraction script;
        script.answerDialog([good](QDialog& dialog) {
            auto& wizard = static_cast<MyRosterAssi&>(dialog);
            wizard.findChild<QLineEdit*>(QStringLiteral("datei"))->setText(good);
            wizard.findChild<QPushButton*>(QStringLiteral("einlesen"))->click();
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizard.result();
        });
        launchMyRosterAssi(nullptr);
        QCOMPARE(ModeFixture::activeCase()->getValue(QStringLiteral("N_[M]\\N0002_\\n2_Arbeitstage")).toInt(), 2);
    }


    // The profit of a profit determination into the chosen income kind.
    void profitIntoIncomeTax()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("eur.eur2017"));
        writeCase(path, PROGRAM_MODE::EUE, {}, QString(), 2017, [](ProjektIndex slot) {
            KontoGlobal* accounts = GetKontoGlobal(slot, true);
            QVERIFY(Journal(*accounts).buchen(BuchungsEingabe::einfach(QDate(2017, 3, 1), QString(), QStringLiteral("Honorar"),
                                                                       1200, 8400, EuroType(1000.0), 0),
                                              nullptr) > 0);
        });
        ScriptedUserInteraction script;
        script.answerDialog(wizardWith(path)).answerChoice(1);
        QCOMPARE(vn_eurimport(1, 1, QString()), 16);
        QCOMPARE(ModeFixture::activeCase()->getValue(QStringLiteral("S_[M]\\S0001_\\s1_Gewinn")).toDouble(), 1000.0);
        QCOMPARE(ModeFixture::activeCase()->getValue(QStringLiteral("G_[M]\\G0001_\\g1_Gewinn")).toDouble(), 0.0);
    }

    // In the profit determination the bookings of another one join the
    // journal: new numbers, one already there and one into the locked
    // period left out, a reversed pair behind. A booking the chart refuses
    // lists its reason and nothing is joined.
    void bookingsIntoJournal()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        ModeFixture::activeCase()->setProgramMode(PROGRAM_MODE::EUE);
        const auto booking = [](int month, const char* receipt, const char* text, double euro) {
            return BuchungsEingabe::einfach(QDate(2017, month, 10), QLatin1String(receipt), QLatin1String(text), 1200,
                                            8400, EuroType(euro), 0);
        };
        KontoGlobal* target = GetKontoGlobal(ProjektIndex::activeIndex(), true);
        QVERIFY(Journal(*target).buchen(booking(3, "R-2", "schon da", 200.0), nullptr) > 0);
        target->setFestgeschriebenBis(QDate(2017, 1, 31));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("andere.eur2017"));
        writeCase(path, PROGRAM_MODE::EUE, {}, QString(), 2017, [&booking](ProjektIndex slot) {
            Journal journal(*GetKontoGlobal(slot, true));
            QVERIFY(journal.buchen(booking(1, "R-1", "gesperrt", 100.0), nullptr) > 0);
            QVERIFY(journal.buchen(booking(3, "R-2", "schon da", 200.0), nullptr) > 0);
            QVERIFY(journal.buchen(booking(4, "R-3", "neu", 300.0), nullptr) > 0);
            QString error;
            QVERIFY(journal.stornieren(journal.buchen(booking(5, "R-4", "storniert", 400.0), nullptr), &error));
        });
        const auto journalTexts = [target] {
            QStringList texts;
            for (const Buchung& entry : Journal(*target).buchungen())
                texts << QStringLiteral("%1 %2").arg(entry.nummer).arg(entry.text);
            return texts.join(QLatin1Char('|'));
        };

        target->bookkeeping()->value(QStringLiteral("UPDATE eurKontenplan SET Aktiv = 0 WHERE Nummer = 8400"));
        {
            ScriptedUserInteraction script;
            script.answerDialog(wizardWith(path));
            QCOMPARE(vn_eurimport(0x200, 0, QString()), 0);
            QCOMPARE(journalTexts(), QStringLiteral("1 schon da"));
        }
        target->bookkeeping()->value(QStringLiteral("UPDATE eurKontenplan SET Aktiv = 1 WHERE Nummer = 8400"));
        ScriptedUserInteraction script;
        QStringList summary;
        QString shown;
        script.answerDialog([path, &summary, &shown](QDialog& dialog) {
            auto& wizard = static_cast<ProgramImportWizard&>(dialog);
            wizard.findChild<QLineEdit*>(QStringLiteral("datei"))->setText(path);
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            summary = wizard.source().summary();
            shown = wizard.findChild<QLabel*>(QStringLiteral("zusammenfassung"))->text();
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizard.result();
        });
        ModeFixture::activeCase()->ClearSichernNoetig();
        QCOMPARE(vn_eurimport(0x200, 0, QString()), 16);
        // The journal is no value of the case: the import says before that
        // it cannot be undone.
        QVERIFY2(shown.endsWith(QStringLiteral("Dieser Import kann nicht rückgängig gemacht werden.")), qPrintable(shown));
        QCOMPARE(journalTexts(), QStringLiteral("1 schon da|2 neu"));
        QCOMPARE(summary, (QStringList{QStringLiteral("1 Buchung kommt mit neuer Nummer ins Journal."),
                                       QStringLiteral("1 Buchung ist schon im Journal (gleiche Belegnummer, gleiches "
                                                      "Datum, gleicher Betrag) und bleibt weg."),
                                       QStringLiteral("1 Buchung fällt in den festgeschriebenen Zeitraum und bleibt "
                                                      "weg.")}));
        QVERIFY(ModeFixture::activeCase()->SichernNoetig() != 0);
    }

    // The partial import: the company data, the account and template this
    // case lacks, and the bookings of the chosen period, one of them on the
    // account it adds. A period that ends before it begins stays on the page.
    void partialProfitImport()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        ModeFixture::activeCase()->setProgramMode(PROGRAM_MODE::EUE);
        KontoGlobal* target = GetKontoGlobal(ProjektIndex::activeIndex(), true);
        QVERIFY(target->bookkeeping());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("teil.eur2017"));
        const QString company = QStringLiteral("Kont_[M]\\Stamm001_\\st1_NachnameUnternehmer");
        // The profit determination's own master data form ("Betriebsdaten").
        const QString business = QStringLiteral("Kont_[M]\\Stamm001_[0]\\st1_Firma");
        writeCase(path, PROGRAM_MODE::EUE,
                  {{company, DatenTyp(QStringLiteral("Muster"))}, {business, DatenTyp(QStringLiteral("Muster Atelier"))}},
                  QString(), 2017,
                  [](ProjektIndex slot) {
                      KontoGlobal* accounts = GetKontoGlobal(slot, true);
                      KontoDB* db = accounts->bookkeeping();
                      db->value(QStringLiteral("INSERT INTO eurKontenplan (Nummer, Bezeichnung, Art, Kategorie, Kennzahl, "
                                               "Steuerschluessel, Aktiv, Eigen) SELECT 8999, 'Eigene Erlöse', Art, "
                                               "Kategorie, Kennzahl, Steuerschluessel, 1, 1 FROM eurKontenplan WHERE Nummer = 8400"));
                      db->value(QStringLiteral("INSERT INTO eurBuchungsvorlage (VorlageID, Bezeichnung, Konto, Gegenkonto, "
                                               "Betrag, Steuerschluessel, Buchungstext, Intervall, Naechste, Ende, "
                                               "Ausfuehrung) VALUES (900, 'Eigene Vorlage', 1200, 8999, 1000, 0, 'Honorar', "
                                               "0, '', '', 0)"));
                      Journal journal(*accounts);
                      QVERIFY(journal.buchen(BuchungsEingabe::einfach(QDate(2017, 1, 5), QStringLiteral("J"),
                                                                      QStringLiteral("Januar"), 1200, 8400, EuroType(10.0), 0),
                                             nullptr) > 0);
                      QVERIFY(journal.buchen(BuchungsEingabe::einfach(QDate(2017, 4, 5), QStringLiteral("A"),
                                                                      QStringLiteral("April"), 1200, 8999, EuroType(20.0), 0),
                                             nullptr) > 0);
                  });
        ScriptedUserInteraction script;
        script.answerDialog([path](QDialog& dialog) {
            auto& wizard = static_cast<ProgramImportWizard&>(dialog);
            wizard.findChild<QLineEdit*>(QStringLiteral("datei"))->setText(path);
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            auto* from = wizard.findChild<QDateEdit*>(QStringLiteral("von"));
            auto* to = wizard.findChild<QDateEdit*>(QStringLiteral("bis"));
            to->setDate(QDate(2017, 1, 31));
            from->setDate(QDate(2017, 2, 1));
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            to->setDate(QDate(2017, 12, 31));
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizard.result();
        });
        QCOMPARE(vn_eurTeilimportAssi(nullptr), 16);
        bool told = false;
        for (const auto& entry : script.transcript())
            told = told || entry.text.contains(QStringLiteral("endet vor seinem Beginn"));
        QVERIFY(told);
        QCOMPARE(ModeFixture::activeCase()->getValue(company).toQString(), QStringLiteral("Muster"));
        QCOMPARE(ModeFixture::activeCase()->getValue(business).toQString(), QStringLiteral("Muster Atelier"));
        KontoDB* db = target->bookkeeping();
        QCOMPARE(db->value(QStringLiteral("SELECT Bezeichnung FROM eurKontenplan WHERE Nummer = 8999")).toString(),
                 QStringLiteral("Eigene Erlöse"));
        QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM eurBuchungsvorlage WHERE Bezeichnung = 'Eigene Vorlage'")).toInt(), 1);
        QStringList texts;
        for (const Buchung& entry : Journal(*target).buchungen())
            texts << entry.text;
        QCOMPARE(texts, QStringList{QStringLiteral("April")});
    }

    // The table open in the window (the journal) reads its records anew
    // after an import into the bookkeeping, also when the navigation opened
    // it again while the partial import's wizard ran.
    void openTableShowsImport_data()
    {
        QTest::addColumn<bool>("partial");
        QTest::newRow("bookings") << false;
        QTest::newRow("partial import") << true;
    }
    void openTableShowsImport()
    {
        QFETCH(bool, partial);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        ModeFixture::activeCase()->setProgramMode(PROGRAM_MODE::EUE);
        QVERIFY(GetKontoGlobal(ProjektIndex::activeIndex(), true)->bookkeeping());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("andere.eur2017"));
        writeCase(path, PROGRAM_MODE::EUE, {}, QString(), 2017, [](ProjektIndex slot) {
            QVERIFY(Journal(*GetKontoGlobal(slot, true))
                        .buchen(BuchungsEingabe::einfach(QDate(2017, 5, 2), QStringLiteral("R-9"), QStringLiteral("neu"),
                                                         1200, 8400, EuroType(50.0), 0),
                                nullptr)
                    > 0);
        });
        CountingSource source;
        const auto openJournal = [&source] {
            GetFensterStack(1)->push(new TableDialog(QStringLiteral("KONT_PL[M]\\BUCH010"), &source));
        };
        RecordingWindow window;
        ScriptedUserInteraction script;
        if (partial) {
            script.answerDialog([&](QDialog& dialog) {
                openJournal();
                return wizardWith(path)(dialog);
            });
            ProgramImports(window).importEurTeil();
        } else {
            openJournal();
            script.answerDialog(wizardWith(path));
            ProgramImports(window).importFromOtherPrograms(ProgramImports::ProfitFile);
        }
        QCOMPARE(Journal(*GetKontoGlobal(ProjektIndex::activeIndex(), false)).buchungen().size(), 1);
        QVERIFY(source.requeries > 0);
        GetFensterStack(1)->KillAll();
    }

    // 42: the master data of an income-tax case into the business case; a
    // case of another kind is refused with a hint.
    void masterDataForPlanning()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::UST);
        ModeFixture::activeCase()->setProgramMode(PROGRAM_MODE::UST);
        QTemporaryDir dir;
        const QString est = dir.filePath(QStringLiteral("est.tolm2017"));
        writeCase(est, PROGRAM_MODE::EST,
                  {{QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp(QStringLiteral("Muster"))},
                   {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Wohnort"), DatenTyp(QStringLiteral("Leipzig"))},
                   {QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Beide"), DatenTyp(QStringLiteral("231/123/45678"))}});
        const QString other = dir.filePath(QStringLiteral("eur.eur2017"));
        writeCase(other, PROGRAM_MODE::EUE, {});
        {
            ScriptedUserInteraction script;
            QCOMPARE(importEST2Investitionsplanung(other), int(CaseFileDeclined));
            QVERIFY(script.last().text.contains(QStringLiteral("Einkommensteuererklärung")));
        }
        ScriptedUserInteraction script;
        script.answerChoice(KVO::DialogButton::Yes);
        QCOMPARE(importEST2Investitionsplanung(est), int(CaseFileOk));
        const Steuer* steuer = ModeFixture::activeCase();
        QCOMPARE(steuer->getValue(QStringLiteral("Kont_[M]\\Stamm001_\\st1_NachnameUnternehmer")).toQString(), QStringLiteral("Muster"));
        QCOMPARE(steuer->getValue(QStringLiteral("Kont_[M]\\Stamm001_\\st1_Ort")).toQString(), QStringLiteral("Leipzig"));
        QCOMPARE(steuer->getValue(QStringLiteral("Kont_[M]\\Ad0031_[0]\\ad31_Steuernummer.Beide")).toQString(),
                 QStringLiteral("231/123/45678"));
    }

    // The mobile logbook's sample: vehicles and trips; a second run finds
    // its trips as conflicts and skips or replaces them.
    void mobileLogbook()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::FAHRTENBUCH);
        ModeFixture::activeCase()->setProgramMode(PROGRAM_MODE::FAHRTENBUCH);
        FabuDB& db = *GetFabuGlobalExternal(ProjektIndex::activeIndex().slot())->database();
        const QString sample = QFINDTESTDATA("../../../resources/samples/mobiles-fahrtenbuch.xml");
        const auto count = [&db](const char* table) {
            return db.value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
        };
        FabuXmlImport first = FabuXmlImport::read(sample, 2017, db);
        QVERIFY2(first.fehler.isEmpty(), qPrintable(first.fehler.join(QLatin1Char('\n'))));
        QCOMPARE(first.konflikte(), 0);
        QString message;
        QVERIFY(first.schreiben(db, false, true, &message));
        QCOMPARE(count("fabuFahrzeuge"), 1);
        QCOMPARE(count("fabuFahrer"), 1);
        QCOMPARE(count("fabuFahrten"), 2);
        QCOMPARE(count("fabuKosten"), 1);

        FabuXmlImport again = FabuXmlImport::read(sample, 2017, db);
        QCOMPARE(again.konflikte(), 2);
        QVERIFY(again.fahrzeuge.first().vorhanden);
        QVERIFY(again.schreiben(db, false, false, &message));
        QCOMPARE(count("fabuFahrten"), 2);
        QVERIFY(message.contains(QStringLiteral("Übersprungen: 2")));
        QVERIFY(again.schreiben(db, true, false, &message));
        QCOMPARE(count("fabuFahrten"), 2);
        QVERIFY(message.contains(QStringLiteral("2 ersetzte")));
        QCOMPARE(count("fabuFahrzeuge"), 1);
    }

    void mobileLogbookRefusals_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("reason");
        const QByteArray vehicle = "<Fahrzeug kennzeichen=\"B-X 1\" art=\"0\"/>";
        QTest::newRow("arrives before it departs")
            << vehicle + "<Fahrt kennzeichen=\"B-X 1\" abfahrt=\"2017-03-01T09:00\" ankunft=\"2017-03-01T08:00\" kmAbfahrt=\"1\" kmAnkunft=\"2\"/>"
            << "vor der Abfahrt";
        QTest::newRow("odometer back")
            << vehicle + "<Fahrt kennzeichen=\"B-X 1\" abfahrt=\"2017-03-01T08:00\" ankunft=\"2017-03-01T09:00\" kmAbfahrt=\"5\" kmAnkunft=\"2\"/>"
            << "Kilometerstand";
        QTest::newRow("other year")
            << vehicle + "<Fahrt kennzeichen=\"B-X 1\" abfahrt=\"2016-03-01T08:00\" ankunft=\"2016-03-01T09:00\" kmAbfahrt=\"1\" kmAnkunft=\"2\"/>"
            << "nicht im Jahr";
        QTest::newRow("unknown vehicle")
            << QByteArray("<Fahrt kennzeichen=\"B-Y 2\" abfahrt=\"2017-03-01T08:00\" ankunft=\"2017-03-01T09:00\" kmAbfahrt=\"1\" kmAnkunft=\"2\"/>")
            << "unbekannt";
        QTest::newRow("truncated") << vehicle + "<Fahrt kennzeichen=" << "unvollständig";
    }
    void mobileLogbookRefusals()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, reason);
        KVO::Project::setCurrentModi(PROGRAM_MODE::FAHRTENBUCH);
        ModeFixture::activeCase()->setProgramMode(PROGRAM_MODE::FAHRTENBUCH);
        FabuDB& db = *GetFabuGlobalExternal(ProjektIndex::activeIndex().slot())->database();
        QTemporaryDir dir;
        QByteArray content = "<?xml version=\"1.0\"?>\n<MobilesFahrtenbuch version=\"1\">\n" + entry;
        if (!entry.endsWith("="))
            content += "\n</MobilesFahrtenbuch>\n";
        const FabuXmlImport read = FabuXmlImport::read(writeFile(dir, QStringLiteral("m.xml"), content), 2017, db);
        QVERIFY2(read.fehler.join(QLatin1Char('\n')).contains(reason), qPrintable(read.fehler.join(QLatin1Char('\n'))));
        QString message;
        QVERIFY(!read.schreiben(db, true, true, &message));
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM fabuFahrzeuge")).toInt(), 0);
    }

    // A kind outside its table is its entry 0.
    void mobileLogbookKindOutsideTable()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::FAHRTENBUCH);
        ModeFixture::activeCase()->setProgramMode(PROGRAM_MODE::FAHRTENBUCH);
        FabuDB& db = *GetFabuGlobalExternal(ProjektIndex::activeIndex().slot())->database();
        QTemporaryDir dir;
        const FabuXmlImport read = FabuXmlImport::read(
            writeFile(dir, QStringLiteral("m.xml"),
                      "<MobilesFahrtenbuch version=\"1\"><Fahrzeug kennzeichen=\"B-X 1\" art=\"42\"/>"
                      "<Fahrt kennzeichen=\"B-X 1\" art=\"99\" abfahrt=\"2017-03-01T08:00\" ankunft=\"2017-03-01T09:00\" "
                      "kmAbfahrt=\"1\" kmAnkunft=\"2\"/></MobilesFahrtenbuch>"),
            2017, db);
        QVERIFY(read.fehler.isEmpty());
        QCOMPARE(read.fahrzeuge.first().art, 0);
        QCOMPARE(read.fahrten.first().art, 0);
    }

    // Seven pages, six without the logbook's costs; the default dialog is
    // asked for afterwards, queued.
    void mobileLogbookPages()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::FAHRTENBUCH);
        for (const bool costs : {true, false}) {
            vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(costs ? 1 : 0),
                                                           QStringLiteral("COMPONENTSDB_OPTION_COMP_FABU_KOSTEN"));
            int pages = 0;
            ScriptedUserInteraction script;
            script.answerDialog([&pages](QDialog& dialog) {
                pages = static_cast<kvoOverlayWizzardDialog&>(dialog).pages().size();
                return 0;
            });
            QCOMPARE(launchFabuXmlImport(nullptr), 0);
            QCOMPARE(pages, costs ? 7 : 6);
        }
    }

    // The bookings as CSV, read back; without accounts nothing is asked
    // and the user is told why.
    void bookingsCsv()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("buchungen.csv"));
        {
            ScriptedUserInteraction script;
            BookingsCsv::exportBuchungenAsCSV(nullptr, ProjektIndex::activeIndex());
            QCOMPARE(script.transcript().size(), 1);
            QVERIFY(script.last().text.contains(QStringLiteral("keine Buchungen")));
        }
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        ModeFixture::activeCase()->setProgramMode(PROGRAM_MODE::EUE);
        KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), true);
        QVERIFY(Journal(*accounts).buchen(BuchungsEingabe::einfach(QDate(2017, 3, 1), QStringLiteral("R;1"),
                                                                   QStringLiteral("Honorar \"März\""), 1200, 8400,
                                                                   EuroType(1190.0), 0),
                                          nullptr) > 0);
        ScriptedUserInteraction script;
        script.answerFiles({path});
        BookingsCsv::exportBuchungenAsCSV(nullptr, ProjektIndex::activeIndex());
        const CsvTable table = CsvReader::read(path);
        QVERIFY(table.ok());
        QCOMPARE(table.header.size(), 11);
        QVERIFY(!table.rows.isEmpty());
        const QStringList first = table.rows.first();
        QCOMPARE(first.at(1), QStringLiteral("01.03.2017"));
        QCOMPARE(first.at(3), QStringLiteral("R;1"));
        QCOMPARE(first.at(4), QStringLiteral("Honorar \"März\""));
        QCOMPARE(first.at(8), QStringLiteral("1190,00"));
        QVERIFY(script.last().text.contains(QStringLiteral("exportiert")));
    }
};

FENU_TEST_MAIN(ProgramImportsTest)
#include "tst_programimports.moc"
