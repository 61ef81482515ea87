// Spouses' cases: one person's data copied and removed per owner, the
// split-and-merge run with its dialog and the takeover's call back, the
// spouse's and the taxpayer's copies, a spouse taken from another file and
// the PDF of a filed return.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefilefixture.h"
#include "recordingwindow.h"

#include "core/case/casepassword.h"
#include "core/case/casestore.h"
#include "core/case/lockfile.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/recent/recentprojectlist.h"
#include "elster/api/steuerbescheid.h"
#include "elster/notices/elsterbds.h"
#include "elster/notices/elsterbdsliste.h"
#include "elster/notices/losst.h"
#include "gui/cases/ehegattendaten.h"
#include "gui/widgets/vndirselector.h"
#include "gui/widgets/vntoggle.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/fenuiosave.h"
#include "mainapp/fenuiosplit.h"
#include "mainapp/fenuiospouses.h"
#include "mainapp/filter/vndueauswahl.h"
#include "mainapp/trennenzusammenfuehrendialog.h"
#include "widgets/dialog/dialogbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDir>
#include <QSignalSpy>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include <unistd.h>

using KvoServices::AskKind;
using KvoServices::ScriptedUserInteraction;

namespace {

const QString kTaxpayer = QStringLiteral("Aa_[M]\\Aa0001_\\");
const QString kSpouse = QStringLiteral("Aa_[M]\\Aa0006_\\");
const QString kTaxpayerWage = QStringLiteral("N_[M]\\N0001_\\n1_Steuerklasse");
const QString kSpouseWage = QStringLiteral("N_[F]\\N0001_\\n1_Steuerklasse");
const QString kPassword = QStringLiteral("Geheim!7");
const QDate kMarried(2017, 5, 20);

struct Person
{
    QString first;
    QString last;  // a spouse without a name of their own: empty
    QDate born;
    int taxClass = 0;
};

void putPersons(Steuer* steuer, const std::optional<Person>& taxpayer, const std::optional<Person>& spouse)
{
    if (taxpayer) {
        steuer->setValue(kTaxpayer + QStringLiteral("aa1_Vorname"), DatenTyp(taxpayer->first));
        steuer->setValue(kTaxpayer + QStringLiteral("aa1_Name"), DatenTyp(taxpayer->last));
        steuer->setValue(kTaxpayer + QStringLiteral("aa1_Geburtsdatum"), DatenTyp(taxpayer->born));
        steuer->setValue(kTaxpayer + QStringLiteral("aa1_Wohnort"), DatenTyp("Kassel"));
        steuer->setValue(kTaxpayerWage, DatenTyp(taxpayer->taxClass));
    }
    if (spouse) {
        steuer->setValue(kSpouse + QStringLiteral("aa6_Vorname"), DatenTyp(spouse->first));
        if (!spouse->last.isEmpty())
            steuer->setValue(kSpouse + QStringLiteral("aa6_abweichenderFName"), DatenTyp(spouse->last));
        steuer->setValue(kSpouse + QStringLiteral("aa6_Geburtsdatum"), DatenTyp(spouse->born));
        steuer->setValue(kSpouseWage, DatenTyp(spouse->taxClass));
    }
}

// A case file of the persons, protected by the password when one is given.
void writeCase(const QString& path, const std::optional<Person>& taxpayer, const std::optional<Person>& spouse,
               const QString& password = QString())
{
    const ProjektIndex slot(ProjektIndex::kSlotCount - 1);
    Steuer* steuer = vn_neuesProjekt(slot);
    putPersons(steuer, taxpayer, spouse);
    if (!password.isEmpty())
        CasePassword::setPassword(steuer, password);
    QCOMPARE(vn_sichernDB(path, slot), 0);
    DeleteSteuerPtr(slot);
}

// The case a file holds, in a slot of its own; null when it does not load.
Steuer* readCase(const QString& path)
{
    const ProjektIndex slot(ProjektIndex::kSlotCount - 1);
    DeleteSteuerPtr(slot);
    return vn_ladenDB(path, slot, 0, nullptr, 0) == 0 ? GetSteuerPtr(slot) : nullptr;
}

QString text(const Steuer* steuer, const QString& path)
{
    return steuer->getValue(path).toQString();
}

const Person kMax{QStringLiteral("Max"), QStringLiteral("Muster"), QDate(1980, 1, 2), 3};
const Person kErika{QStringLiteral("Erika"), QString(), QDate(1982, 3, 4), 5};
const Person kAnna{QStringLiteral("Anna"), QStringLiteral("Schmidt"), QDate(1985, 6, 7), 1};
const Person kBen{QStringLiteral("Ben"), QString(), QDate(1984, 8, 9), 4};

bool allSlotsFree()
{
    return vn_getNextFreeSteuerPtrIndex().slot() == ProjektIndex::kFirstFreeSlot
           && !GetSteuerPtr(ProjektIndex(ProjektIndex::kWorkSlot));
}

// A scripted step for the partial takeover's topic page: once the page has
// loaded, its link of the action (the page's tree as it was built goes to
// tree, when given).
KvoServices::ScriptedUserInteraction::DialogStep choosePage(const char* action, QString* tree = nullptr)
{
    return [action, tree](QDialog& dialog) {
        auto* page = qobject_cast<vnDueAuswahl*>(&dialog);
        if (!page)
            return int(QDialog::Rejected);
        if (tree)
            *tree = vnDueAuswahl::teilDueHtmlTree();
        // The page reports its rows' choices once it has loaded.
        QSignalSpy loaded(page->browser(), &VNQWebKit::loadFinished);
        loaded.wait(10000);
        page->linkClicked(QUrl(QStringLiteral("vnaction:///") + QLatin1String(action)));
        return page->result();
    };
}

} // namespace

class SpousesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FenuTest::RecordingWindow> m_window;

    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    Steuer* active() const { return GetSteuerPtr(ProjektIndex::activeIndex()); }

private slots:
    void init()
    {
        CaseFileFixture::startAfresh();
        FenuTest::startWith();
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        GetGlobal()->SetfileDir(m_dir.path());
        // One window for the whole test: a second window sets the
        // application's style sheet anew, which the widgets the topic page's
        // web view leaves behind do not survive.
        if (!m_window) {
            m_window = std::make_unique<FenuTest::RecordingWindow>(FenuTest::RecordingWindow::RunsAsTheProgram);
            m_window->createMainNaviView();
        }
        m_window->setFName(QString());
        m_window->rebuildNaviView();
        applyTrennenZusammenfuehren(0);
    }

    void cleanupTestCase() { m_window.reset(); }

    void cleanup()
    {
        LockFile::cleanUpLockFile();
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(filePath(name));
    }

    // A person's data move with the owner: the person record through its
    // field table (a spouse keeps a name and an address only where they
    // differ), the records kept per person from [F] to [M] and back.
    void personDataMoveBetweenOwners()
    {
        Steuer* steuer = active();
        putPersons(steuer, kMax, kErika);
        steuer->setValue(kSpouse + QStringLiteral("aa6_abweichendeAnschrift"), DatenTyp(true));
        steuer->setValue(kSpouse + QStringLiteral("aa6_Wohnort"), DatenTyp("Fulda"));

        QVERIFY(KopiereSteuerPtr(ProjektIndex::activeIndex(), ProjektIndex(ProjektIndex::kWorkSlot), true));
        Steuer* copy = GetSteuerPtr(ProjektIndex(ProjektIndex::kWorkSlot));
        QCOMPARE(copy->SichernNoetig(), 0);
        DatendesEheGattenkopieren(copy, copy, BesitzerFrau, BesitzerMann, QDate());
        QCOMPARE(text(copy, kTaxpayer + QStringLiteral("aa1_Vorname")), QStringLiteral("Erika"));
        // The spouse's name was the taxpayer's, the address her own.
        QCOMPARE(text(copy, kTaxpayer + QStringLiteral("aa1_Name")), QStringLiteral("Muster"));
        QCOMPARE(text(copy, kTaxpayer + QStringLiteral("aa1_Wohnort")), QStringLiteral("Fulda"));
        QCOMPARE(copy->getValue(kTaxpayerWage).toInt(), 5);

        // Into a case whose taxpayer has another name and lives elsewhere.
        Steuer* other = vn_neuesProjekt(ProjektIndex(ProjektIndex::kFirstFreeSlot));
        putPersons(other, kAnna, std::nullopt);
        other->setValue(kTaxpayer + QStringLiteral("_aa1_Bundesland"), DatenTyp(9));
        DatendesEheGattenkopieren(steuer, other, BesitzerMann, BesitzerFrau, QDate());
        // Same town, and no state given: the same address.
        QVERIFY(!other->getValue(kSpouse + QStringLiteral("aa6_abweichendeAnschrift")).toBool());
        QCOMPARE(text(other, kSpouse + QStringLiteral("aa6_Vorname")), QStringLiteral("Max"));
        QCOMPARE(text(other, kSpouse + QStringLiteral("aa6_abweichenderFName")), QStringLiteral("Muster"));
        QCOMPARE(other->getValue(kSpouseWage).toInt(), 3);
        QCOMPARE(text(other, kTaxpayer + QStringLiteral("aa1_Vorname")), QStringLiteral("Anna"));

        DatendesEheGattenloeschen(steuer, BesitzerFrau, true);
        QVERIFY(!steuer->GetDB(QStringLiteral("Aa_[M]\\Aa0006_")));
        QVERIFY(!steuer->GetDB(QStringLiteral("N_[F]\\N0001_")));
        QCOMPARE(text(steuer, kTaxpayer + QStringLiteral("aa1_Vorname")), QStringLiteral("Max"));
        DeleteSteuerPtr(ProjektIndex(ProjektIndex::kWorkSlot));
        DeleteSteuerPtr(ProjektIndex(ProjektIndex::kFirstFreeSlot));
    }

    // Runs of the split and merge after a marriage: which person becomes
    // the spouse, what the partner case loses first, and that no slot stays
    // taken however the run ends.
    void marriageRuns_data()
    {
        QTest::addColumn<bool>("taxpayerEntered");
        QTest::addColumn<QString>("partnerFile"); // "couple", "single", "protected", "broken"
        QTest::addColumn<int>("choice");          // position in the box; -1 closes it
        QTest::addColumn<int>("takeoverMode");    // -1: the run stopped before
        QTest::addColumn<QString>("spouse");      // first name the open case's spouse has afterwards
        QTest::addColumn<QString>("lastMessage");
        QTest::newRow("taxpayer never edited") << false << "couple" << 0 << -1 << "" << "Bitte erst die persönlichen "
                                                                                         "Daten des Steuerpflichtigen "
                                                                                         "eingeben.";
        QTest::newRow("partner's taxpayer") << true << "couple" << 0 << 4 << "Anna" << "";
        QTest::newRow("partner's spouse") << true << "couple" << 1 << 6 << "Ben" << "";
        QTest::newRow("no spouse record: no box") << true << "single" << -2 << 4 << "Anna" << "";
        QTest::newRow("box closed") << true << "couple" << -1 << -1 << "" << "";
        QTest::newRow("load error") << true << "broken" << 0 << -1 << "" << "";
        QTest::newRow("refused password") << true << "protected" << 0 << -1 << "" << "";
    }

    void marriageRuns()
    {
        QFETCH(bool, taxpayerEntered);
        QFETCH(QString, partnerFile);
        QFETCH(int, choice);
        QFETCH(int, takeoverMode);
        QFETCH(QString, spouse);
        QFETCH(QString, lastMessage);

        if (taxpayerEntered) {
            putPersons(active(), kMax, std::nullopt);
            active()->setValue(kTaxpayer + QStringLiteral("aa1_VerheiratetSeit"), DatenTyp(kMarried));
        } else {
            active()->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"), true);
        }
        const QString partner = filePath(QStringLiteral("partner.tolm2017"));
        if (partnerFile == QLatin1String("broken"))
            CaseFileFixture::writeBytes(partner, "kein Fall");
        else
            writeCase(partner, kAnna, partnerFile == QLatin1String("single") ? std::nullopt : std::optional<Person>(kBen),
                      partnerFile == QLatin1String("protected") ? kPassword : QString());
        GetGlobal()->setDatenuebernahmeModus(-1);

        ScriptedUserInteraction script;
        script.answerFiles({partner});
        if (partnerFile == QLatin1String("protected"))
            script.answerNothing();
        if (choice >= 0)
            script.answerChoice(choice);
        else if (choice == -1)
            script.answerNothing();
        script.answerDialog(choosePage("teildatenuebernahme"));
        m_window->TrennenZusammenfuehrenHeirat_Akt();

        QCOMPARE(GetGlobal()->getDatenuebernahmeModus(), takeoverMode);
        QCOMPARE(text(active(), kSpouse + QStringLiteral("aa6_Vorname")), spouse);
        QVERIFY(allSlotsFree());
        if (!lastMessage.isEmpty()) {
            QCOMPARE(script.transcript().size(), 1);
            QCOMPARE(script.last().title, QStringLiteral("Achtung"));
            QVERIFY(script.last().text.contains(lastMessage));
        }
        if (partnerFile == QLatin1String("couple") && choice >= 0 && takeoverMode > 0) {
            const QList<KvoServices::TranscriptEntry>& asked = script.transcript();
            QCOMPARE(asked.at(1).kind, AskKind::Choice);
            QCOMPARE(asked.at(1).title, QStringLiteral("Auswahl"));
            QVERIFY(asked.at(1).text.contains(QStringLiteral("als Ehepartner übernehmen?")));
            QCOMPARE(asked.at(1).buttons, QStringList({QStringLiteral("Anna Schmidt"), QStringLiteral("Ben Schmidt")}));
        }
        if (!spouse.isEmpty()) {
            // The partner's other person stays out; the marriage is entered.
            const int taxClass = spouse == QLatin1String("Anna") ? kAnna.taxClass : kBen.taxClass;
            QCOMPARE(active()->getValue(kSpouseWage).toInt(), taxClass);
            // The partner case's common name comes with either person.
            QCOMPARE(text(active(), kSpouse + QStringLiteral("aa6_abweichenderFName")), QStringLiteral("Schmidt"));
            QCOMPARE(active()->getValue(kTaxpayer + QStringLiteral("aa1_Familienstand")).toInt(), 1);
            QCOMPARE(active()->getValue(kTaxpayer + QStringLiteral("aa1_VerheiratetSeit")).toDate(), kMarried);
            QCOMPARE(text(active(), kTaxpayer + QStringLiteral("aa1_Vorname")), QStringLiteral("Max"));
            QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("DatenuebernahmeAusProgrammAuswahl"),
                                                    OptionSection::Private)
                         .toInt(),
                     int(DueTeildatenuebernahme));
        }
    }

    // The topic page cancelled applies nothing but frees the partner's
    // slot; a second call back changes nothing.
    void applyOnlyOnce()
    {
        putPersons(active(), kMax, std::nullopt);
        const QString partner = filePath(QStringLiteral("partner.tolm2017"));
        writeCase(partner, kAnna, std::nullopt);
        ScriptedUserInteraction script;
        QString tree;
        script.answerFiles({partner}).answerDialog(choosePage("abbrechen", &tree));
        m_window->TrennenZusammenfuehrenHeirat_Akt();
        QCOMPARE(script.transcript().at(1).title, QStringLiteral("Teildatenübernahme"));
        // The marriage takes the partner's person: the page offers it only as "A".
        QVERIFY(tree.contains(QStringLiteral("checked=\"checked\" name=\"NodeRadio\" value=\"AAa_[M]\\Aa0001_\"")));
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("DatenuebernahmeAusProgrammAuswahl"),
                                                OptionSection::Private)
                     .toInt(),
                 0);
        QVERIFY(allSlotsFree());
        QVERIFY(!active()->GetDB(QStringLiteral("Aa_[M]\\Aa0006_")));

        applyTrennenZusammenfuehren(1);
        QVERIFY(!active()->GetDB(QStringLiteral("Aa_[M]\\Aa0006_")));
        QVERIFY(allSlotsFree());
    }

    // The command's dialog: a case without a marriage goes to the topic
    // page, which offers the personal data as "N" only; cancelled, nothing
    // is taken and no slot stays.
    void commandOffersTheTopics()
    {
        putPersons(active(), kMax, std::nullopt);
        const QString partner = filePath(QStringLiteral("partner.tolm2017"));
        writeCase(partner, kAnna, kBen);
        ScriptedUserInteraction script;
        script.answerDialog([&partner](QDialog& dialog) {
            auto& split = static_cast<TrennenZusammenfuehrenDialog&>(dialog);
            split.fileSelector()->setPath(partner);
            split.command(TrennenZusammenfuehrenDialog::Weiter);
            return split.result();
        });
        QString tree;
        script.answerDialog(choosePage("abbrechen", &tree));
        vnCommandEvt event(m_window.get(), CommandId::SeparateOrMergeSpouses);
        QCOMPARE(m_window->command(&event), 1);
        QCOMPARE(GetGlobal()->getDatenuebernahmeModus(), 5);
        QCOMPARE(script.last().title, QStringLiteral("Teildatenübernahme"));
        QVERIFY(tree.contains(QStringLiteral("checked=\"checked\" name=\"NodeRadio\" value=\"NAa_[M]\\Aa0001_\"")));
        QVERIFY(!tree.contains(QStringLiteral("value=\"AAa_[M]\\Aa0001_\"")));
        QVERIFY(!active()->GetDB(QStringLiteral("Aa_[M]\\Aa0006_")));
        QVERIFY(allSlotsFree());
    }

    // The dialog: the toggle chooses the year of the files offered and the
    // folder they are looked for in; "Löschen" empties the choice; "Weiter"
    // wants a file and, for a marriage, the marriage date.
    void dialogControls()
    {
        const QString lastYearFolder = filePath(QStringLiteral("vorjahr"));
        vnOptionsGlobal::updateOptionData(DatenTyp(lastYearFolder), QStringLiteral("SaveDir"), QStringLiteral("Vorjahr"));
        const bool marriage = true;
        TrennenZusammenfuehrenDialog dialog(m_window.get(), &marriage);
        QCOMPARE(dialog.kind, 2);
        QVERIFY(dialog.fileSelector()->filter().contains(QStringLiteral("*.tolm2017")));
        QCOMPARE(dialog.fileSelector()->defaultDir(), GetGlobal()->getSaveDir());

        dialog.previousYearToggle()->switches().first()->click();
        QCOMPARE(dialog.previousYear, 1);
        QVERIFY(dialog.fileSelector()->filter().contains(QStringLiteral("*.tolm2016")));
        QCOMPARE(dialog.fileSelector()->defaultDir(), lastYearFolder);

        ScriptedUserInteraction script;
        QCOMPARE(dialog.command(TrennenZusammenfuehrenDialog::Weiter), 1);
        QCOMPARE(script.last().text, QStringLiteral("Sie müssen erst eine Datei auswählen."));
        dialog.fileSelector()->setPath(filePath(QStringLiteral("partner.tolm2016")));
        QCOMPARE(dialog.command(TrennenZusammenfuehrenDialog::Weiter), 1);
        QVERIFY(script.last().text.startsWith(QStringLiteral("Sie müssen erst das Heiratsdatum")));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        QCOMPARE(dialog.command(TrennenZusammenfuehrenDialog::Loeschen), 1);
        QVERIFY(dialog.path.isEmpty());
        QVERIFY(dialog.fileSelector()->path().isEmpty());
        QCOMPARE(dialog.previousYearToggle()->value(), 0);
        QCOMPARE(dialog.kind, 2);
        QCOMPARE(dialog.command(TrennenZusammenfuehrenDialog::Weiter), 1);
        QCOMPARE(script.last().text, QStringLiteral("Sie müssen erst eine Datei auswählen."));
    }

    // The spouse written as a case of its own: the copy holds the spouse
    // once, as its taxpayer; the open case keeps both persons, its file
    // name, its lock and the recent list.
    void spouseCopyLeavesTheOpenCase()
    {
        const QString own = filePath(QStringLiteral("paar.tolm2017"));
        writeCase(own, kMax, kErika);
        QVERIFY(FenuTest::loadThroughGate(*m_window, own, 0, false) == 1);
        const QStringList recent = RecentProjectList::paths();
        const QString copyPath = filePath(QStringLiteral("erika.tolm2017"));
        ScriptedUserInteraction script;
        script.answerFiles({copyPath});
        m_window->exportEhegatte();

        QCOMPARE(m_window->getFName(), own);
        QVERIFY(LockFile::holds(own));
        QVERIFY(!LockFile::holds(copyPath));
        QCOMPARE(RecentProjectList::paths(), recent);
        QCOMPARE(text(active(), kSpouse + QStringLiteral("aa6_Vorname")), QStringLiteral("Erika"));
        QCOMPARE(text(active(), kTaxpayer + QStringLiteral("aa1_Vorname")), QStringLiteral("Max"));
        QVERIFY(allSlotsFree());

        const Steuer* copy = readCase(copyPath);
        QVERIFY(copy);
        QCOMPARE(text(copy, kTaxpayer + QStringLiteral("aa1_Vorname")), QStringLiteral("Erika"));
        QCOMPARE(text(copy, kTaxpayer + QStringLiteral("aa1_Name")), QStringLiteral("Muster"));
        QCOMPARE(copy->getValue(kTaxpayerWage).toInt(), kErika.taxClass);
        QVERIFY(!const_cast<Steuer*>(copy)->GetDB(QStringLiteral("Aa_[M]\\Aa0006_")));
        QVERIFY(!const_cast<Steuer*>(copy)->GetDB(QStringLiteral("N_[F]\\N0001_")));
    }

    // From a sample case each person's copy is written as an ordinary case
    // of its own; the sample's file and its mark stay as they were.
    void copiesOfASampleCaseAreWritten_data()
    {
        QTest::addColumn<bool>("spouse");
        QTest::addColumn<QString>("taxpayer");
        QTest::newRow("the taxpayer's data") << false << "Max";
        QTest::newRow("the spouse's data") << true << "Erika";
    }

    void copiesOfASampleCaseAreWritten()
    {
        QFETCH(bool, spouse);
        QFETCH(QString, taxpayer);
        const QString sample = filePath(QStringLiteral("muster.tolm2017"));
        writeCase(sample, kMax, kErika);
        QVERIFY(FenuTest::loadThroughGate(*m_window, sample, 0, false) == 1);
        active()->setProperty(OptionKey::Musterfall, DatenTyp(1));
        active()->ClearSichernNoetig();
        const QByteArray before = CaseFileFixture::contentsOf(sample);
        const QString copyPath = filePath(QStringLiteral("kopie.tolm2017"));
        ScriptedUserInteraction script;
        script.answerFiles({copyPath});
        spouse ? m_window->exportEhegatte() : m_window->exportStpfl();

        QCOMPARE(CaseFileFixture::contentsOf(sample), before);
        QCOMPARE(m_window->getFName(), sample);
        QVERIFY(vn_isSampleCase());
        QCOMPARE(active()->SichernNoetig(), 0);
        QVERIFY(allSlotsFree());
        const Steuer* copy = readCase(copyPath);
        QVERIFY2(copy, qPrintable(script.last().text));
        QCOMPARE(text(copy, kTaxpayer + QStringLiteral("aa1_Vorname")), taxpayer);
        QVERIFY(!copy->property(OptionKey::Musterfall).toBool());
        DeleteSteuerPtr(ProjektIndex(ProjektIndex::kSlotCount - 1));
    }

    // A copy aimed at a case file this program has open is refused with a
    // message naming it, also through a link, and the file keeps both
    // persons; the save-as that follows lets the user choose another name.
    void copyOntoAnOpenFileIsRefused_data()
    {
        QTest::addColumn<QString>("target"); // "own", "link", "other slot"
        QTest::newRow("the open case's file") << "own";
        QTest::newRow("a link to it") << "link";
        QTest::newRow("another slot's file") << "other slot";
    }

    void copyOntoAnOpenFileIsRefused()
    {
        QFETCH(QString, target);
        const QString own = filePath(QStringLiteral("paar <b>.tolm2017"));
        writeCase(own, kMax, kErika);
        QVERIFY(FenuTest::loadThroughGate(*m_window, own, 0, false) == 1);
        QString aimed = own;
        const ProjektIndex otherSlot(ProjektIndex::kFirstFreeSlot);
        if (target == QLatin1String("link")) {
            aimed = filePath(QStringLiteral("verweis.tolm2017"));
            QVERIFY(QFile::link(own, aimed));
        } else if (target == QLatin1String("other slot")) {
            aimed = filePath(QStringLiteral("partner.tolm2017"));
            writeCase(aimed, kAnna, kBen);
            QCOMPARE(vn_ladenDB(aimed, otherSlot, 0, nullptr, 0), 0);
        }
        const QByteArray before = CaseFileFixture::contentsOf(aimed);
        ScriptedUserInteraction script;
        script.answerFiles({aimed});
        m_window->exportEhegatte();
        DeleteSteuerPtr(otherSlot);

        QCOMPARE(CaseFileFixture::contentsOf(aimed), before);
        const QList<KvoServices::TranscriptEntry>& asked = script.transcript();
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(1).kind, AskKind::Message);
        QVERIFY2(asked.at(1).text.contains(QDir::toNativeSeparators(aimed).toHtmlEscaped()), qPrintable(asked.at(1).text));
        QVERIFY(asked.at(1).text.contains(QStringLiteral("Eine Kopie kann sie nicht ersetzen")));
        QCOMPARE(asked.at(2).kind, AskKind::SaveFile);
        QCOMPARE(m_window->getFName(), own);
        QVERIFY(LockFile::holds(own));
        QVERIFY(allSlotsFree());
    }

    // Every export refuses a case file this program has open as its target
    // with the copies' message, however it is named, and writes nothing.
    void exportOntoAnOpenFileIsRefused_data()
    {
        QTest::addColumn<QString>("exported"); // "notice", "return", "pdf"
        QTest::addColumn<QString>("target");   // "own", "link", "hard link"
        for (const char* exported : {"notice", "return", "pdf"}) {
            for (const char* target : {"own", "link", "hard link"})
                QTest::newRow(qPrintable(QStringLiteral("%1 onto %2").arg(QLatin1String(exported), QLatin1String(target))))
                    << QString::fromLatin1(exported) << QString::fromLatin1(target);
        }
    }

    void exportOntoAnOpenFileIsRefused()
    {
        QFETCH(QString, exported);
        QFETCH(QString, target);
        const QString own = filePath(QStringLiteral("paar.tolm2017"));
        writeCase(own, kMax, kErika);
        QVERIFY(FenuTest::loadThroughGate(*m_window, own, 0, false) == 1);
        active()->setValue(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(39550));
        ElsterAPI::Error error;
        const ElsterAPI::SteuerbescheidData notice = ElsterAPI::SteuerbescheidData::fromString(
            QStringLiteral("0100000001|T|9198012345678\n0100000002|D|15.06.2018\n0100000004|B|-1234,56\n"), &error);
        active()->Losst()->createElsterBDSListe(0)->append(new ElsterBDS(
            ElsterAPI::Steuerbescheid(notice, ElsterAPI::SteuerbescheidInfo(), ElsterAPI::MetaData(), error)));
        QString aimed = own;
        if (target == QLatin1String("link")) {
            aimed = filePath(QStringLiteral("verweis.json"));
            QVERIFY(QFile::link(own, aimed));
        } else if (target == QLatin1String("hard link")) {
            aimed = filePath(QStringLiteral("zweiter Name.pdf"));
            QCOMPARE(::link(QFile::encodeName(own).constData(), QFile::encodeName(aimed).constData()), 0);
        }
        const QByteArray before = CaseFileFixture::contentsOf(own);
        ScriptedUserInteraction script;
        script.answerFiles({aimed});
        if (exported == QLatin1String("notice"))
            m_window->exportSteuerbescheidJSONFromFile();
        else if (exported == QLatin1String("return"))
            m_window->exportElsterDataToJSON();
        else
            m_window->exportElsterPDFStpfl();

        QCOMPARE(CaseFileFixture::contentsOf(own), before);
        QVERIFY2(script.last().text.contains(QStringLiteral("Eine Kopie kann sie nicht ersetzen")), qPrintable(script.last().text));
        QVERIFY(script.last().text.contains(QDir::toNativeSeparators(aimed).toHtmlEscaped()));
        QVERIFY(LockFile::holds(own));
        QCOMPARE(m_window->getFName(), own);
    }

    // A spouse from another file comes in only after a load with its
    // password; a refused password changes nothing.
    void spouseFromAnotherFile_data()
    {
        QTest::addColumn<QString>("password"); // null: the question is closed
        QTest::addColumn<QString>("spouse");
        QTest::newRow("password given") << kPassword << "Anna";
        QTest::newRow("password refused") << QString() << "";
    }

    void spouseFromAnotherFile()
    {
        QFETCH(QString, password);
        QFETCH(QString, spouse);
        putPersons(active(), kMax, std::nullopt);
        const QString other = filePath(QStringLiteral("anna.tolm2017"));
        writeCase(other, kAnna, std::nullopt, kPassword);
        ScriptedUserInteraction script;
        script.answerFiles({other});
        CaseFileFixture::answerInOrder(script, {password});
        m_window->importEhegatte();
        QCOMPARE(text(active(), kSpouse + QStringLiteral("aa6_Vorname")), spouse);
        QCOMPARE(text(active(), kTaxpayer + QStringLiteral("aa1_Vorname")), QStringLiteral("Max"));
        QVERIFY(allSlotsFree());
    }

    // The taxpayer's PDF is of both in a joint return, of the taxpayer alone
    // when each spouse files a return.
    void taxpayerPdfOwner_data()
    {
        QTest::addColumn<int>("assessment");
        QTest::addColumn<int>("owner");
        QTest::newRow("joint") << 2 << int(BesitzerBeide);
        QTest::newRow("separate") << 8 << int(BesitzerMann);
    }

    void taxpayerPdfOwner()
    {
        QFETCH(int, assessment);
        QFETCH(int, owner);
        putPersons(active(), kMax, kErika);
        active()->setValue(kTaxpayer + QStringLiteral("aa1_Familienstand"), DatenTyp(1));
        active()->setValue(kTaxpayer + QStringLiteral("aa1_VerheiratetSeit"), DatenTyp(QDate(2010, 1, 1)));
        active()->setValue(kTaxpayer + QStringLiteral("aa1_beideEintragen"), DatenTyp(true));
        active()->setValue(kTaxpayer + QStringLiteral("aa1_Veranlagungsart"), DatenTyp(assessment));
        QCOMPARE(int(SpouseCopies::taxpayerPdfOwner()), owner);
    }

    // A PDF into a folder that does not exist: the user learns it, no file
    // is left.
    void pdfIntoMissingFolder()
    {
        putPersons(active(), kMax, std::nullopt);
        const QString pdf = filePath(QStringLiteral("fehlt/erklaerung.pdf"));
        ScriptedUserInteraction script;
        script.answerFiles({pdf});
        m_window->exportElsterPDFStpfl();
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        QVERIFY(script.last().text.contains(QStringLiteral("PDF-Datei konnte nicht geschrieben werden")));
        QVERIFY(!QFile::exists(pdf));
    }
};

FENU_TEST_MAIN(SpousesTest)
#include "tst_spouses.moc"
