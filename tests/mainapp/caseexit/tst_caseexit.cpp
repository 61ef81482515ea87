// The one gate before the open case is ended or replaced: every command the
// command catalogue marks, in every mode that offers it, with an entry typed
// and not stored and with a stored change not saved.
#include "casefilefixture.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "core/case/casehandover.h"
#include "core/case/hortelprojectinfo.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/modefacts.h"
#include "core/project/project.h"
#include "gui/application/workinprogress.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnformview.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/menu/vncommands.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "core/commands/wmcommand.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/interaction/userinteraction.h"
#include "mainapp/backstage/kvo_startcenter.h"
#include "mainapp/backstage/kvo_startcenterwidget.h"
#include "mainapp/mainwindowcommands.h"
#include "services/tabellen/dateneditor.h"
#include "steuer/tools/toolpages.h"
#include "widgets/dialog/dialogbutton.h"
#include "widgets/dialog/kvodialog.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include "gui/application/vncommonapplication.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVector>

#include <functional>
#include <map>
#include <utility>

using KVO::DialogButton;
using KvoServices::AskKind;
using KvoServices::UserAnswer;
using KvoServices::UserRequest;
using TestWindow = FenuTest::RecordingWindow;

namespace {

const QString kSaveQuestion = QStringLiteral("Änderungen speichern");
const QString kDiscardQuestion = QStringLiteral("Daten verwerfen");
const QString kPersonalForm = QStringLiteral("AA[M]\\AA0001");

// Answers what leaving the case asks: the save question or the confirmation
// as the test says, a new case where an import offers the open one, another
// case file where a file is asked for; the rest is left unanswered. Every
// title is recorded.
class LeavingUser : public KvoServices::UserInteraction
{
public:
    explicit LeavingUser(const QString& otherCase) : m_otherCase(otherCase), m_previous(install(this)) {}
    ~LeavingUser() override { install(m_previous); }

    int saveAnswer = DialogButton::Cancel;
    // The answer to entries that fail their checks: correct them (Cancel) or
    // give them up (Discard).
    int failingEntryAnswer = DialogButton::Cancel;
    QStringList titles;
    QStringList texts;

    UserAnswer ask(const UserRequest& request) override
    {
        titles.append(request.title);
        texts.append(request.text);
        if (request.title == QStringLiteral("Eingabe prüfen"))
            return UserAnswer::choice(failingEntryAnswer);
        if (request.title == kSaveQuestion)
            return UserAnswer::choice(saveAnswer);
        if (request.title == kDiscardQuestion)
            return UserAnswer::choice(DialogButton::Cancel);
        if (request.title == QLatin1String("Neue Datei anlegen?") || request.title == QStringLiteral("Datei schließen?"))
            return UserAnswer::choice(DialogButton::Yes);
        if (request.kind == AskKind::OpenFile)
            return UserAnswer::withFiles({m_otherCase});
        return UserAnswer::none();
    }

private:
    QString m_otherCase;
    KvoServices::UserInteraction* m_previous;
};

QString caseFileIn(const QString& name, PROGRAM_MODE mode)
{
    return QDir(FenuTest::homeDir()).filePath(
        name + QStringLiteral(".%1%2").arg(QLatin1String(ModeFactsTable::caseFilesOf(quint32(mode)).fileStem)).arg(2017));
}

QString lastName()
{
    return ModeFixture::activeCase()->getValue(CaseFileFixture::kLastName).toQString();
}

void deliverPosted()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
}

// The input of a field in the window on top: a form's value, a calculator's
// field by its number, a table's field.
QWidget* entryOf(const QString& field)
{
    zWinDialog* top = GetFensterStack(1)->GetTop();
    if (!top)
        return nullptr;
    if (auto* calculator = qobject_cast<CalculatorPage*>(top))
        return calculator->field(field.toInt());
    for (const DatenEditor* table : top->findChildren<DatenEditor*>()) {
        if (QWidget* input = table->eingabe(field))
            return input;
    }
    return top->formView() ? top->formView()->entryWidget(field) : nullptr;
}

// A fresh run of the edition with every mode, a window as the program
// makes it and a new case of the mode.
struct ModeRun
{
    explicit ModeRun(PROGRAM_MODE mode)
    {
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")});
        window = std::make_unique<TestWindow>(TestWindow::RunsAsTheProgram);
        window->show();
        window->doAfterShowMainWindow();
        newCase(mode);
    }
    // A new case of the mode, as the start page's "Neu" makes it.
    void newCase(PROGRAM_MODE mode)
    {
        window->slotHandleModiSelection(mode, CommandId::NewCase, QString());
        deliverPosted();
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::KeinFallAngelegt, OptionSection::Private);
        window->setCaseOpen(true);
    }
    std::unique_ptr<TestWindow> window;
};

// The window the rows of one mode share, as the user keeps the program open
// from case to case: a row leaves the window as its command left it, and the
// next row of the mode gets it back with a new case of the mode, its changes
// given up at the gate, the windows the row opened closed. A window that
// does not come back so, or whose row failed, makes way for a fresh run.
class SharedModeRun
{
public:
    ~SharedModeRun() { end(); }

    // The window with a new, unchanged case of the mode.
    TestWindow& newCaseIn(PROGRAM_MODE mode)
    {
        if (m_run && m_mode == mode && m_run->window->isVisible())
            startOver();
        if (!m_run || !isNewCaseOf(mode)) {
            end();
            m_run = std::make_unique<ModeRun>(mode);
            m_mode = mode;
            m_windows = QApplication::topLevelWidgets();
        }
        return *m_run->window;
    }
    // A row that changes what outlives its window (an option) ends the
    // window after it, so that the next row starts from the defaults.
    void endAfterRow() { m_endAfterRow = true; }
    // After a row: a failed row's window is not shared.
    void afterRow()
    {
        if (QTest::currentTestFailed() || std::exchange(m_endAfterRow, false))
            end();
    }
    bool holds() const { return m_run != nullptr; }
    // A case file a command may go to, written again only when it is no
    // longer as written: the rows of a mode go to the same files.
    void provideCase(const QString& path, PROGRAM_MODE mode)
    {
        const QString key = path + QLatin1Char('|') + QString::number(quint32(mode));
        const auto written = m_cases.constFind(key);
        if (written != m_cases.constEnd() && CaseFileFixture::contentsOf(path) == *written)
            return;
        ModeFixture::writeCase(path, quint32(mode));
        m_cases.insert(key, CaseFileFixture::contentsOf(path));
    }
    void end()
    {
        if (!m_run)
            return;
        closeOthers();
        m_run.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModeFixture::cleanUp();
    }

private:
    void closeOthers()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && !m_windows.contains(widget))
                widget->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void startOver()
    {
        closeOthers();
        LeavingUser user{QString()};
        user.saveAnswer = DialogButton::Discard;
        user.failingEntryAnswer = DialogButton::Discard;
        // A case opened from a file is closed first, so that the new case
        // comes from none (a sample case would stay open otherwise).
        if (!m_run->window->getFName().isEmpty()) {
            SendQtWmCommand(*m_run->window, CommandId::CloseCase, 0);
            deliverPosted();
        }
        m_run->newCase(m_mode);
    }
    bool isNewCaseOf(PROGRAM_MODE mode) const
    {
        return KVO::Project::getCurrentModi() == mode && ModeFixture::activeCase()
               && ModeFixture::activeCase()->SichernNoetig() == 0 && m_run->window->getFName().isEmpty()
               && m_run->window->isVisible();
    }

    std::unique_ptr<ModeRun> m_run;
    PROGRAM_MODE m_mode = PROGRAM_MODE::KEIN_MODUS;
    QWidgetList m_windows;
    QHash<QString, QByteArray> m_cases;
    bool m_endAfterRow = false;
};

} // namespace

class CaseExitTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("FenuTestRowsInParts", "everyCaseEndingCommandAsks")

private slots:
    // The rows of these functions share a window per mode (SharedModeRun).
    void init()
    {
        if (!QByteArrayList{"everyCaseEndingCommandAsks", "everyOtherWayOutAsks"}.contains(QTest::currentTestFunction()))
            m_shared.end();
    }
    void cleanup()
    {
        m_shared.afterRow();
        if (!m_shared.holds())
            ModeFixture::cleanUp();
    }
    void cleanupTestCase() { m_shared.end(); }

    void everyCaseEndingCommandAsks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<bool>("typed"); // typed and not stored; otherwise stored and not saved
        m_shared.end();
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")});
        int marked = 0;
        for (const vnCommandDef& command : vnCommandDefinition::instance().commands())
            marked += command.endsCase != vnCommandDef::KeepsCase;
        // Mode by mode, and a part takes a run of them, so that its rows of
        // a mode share one window.
        struct Row
        {
            const vnCommandDef* command;
            const ModeFacts* facts;
            bool typed;
        };
        QVector<Row> rows;
        for (const ModeFacts* facts = ModeFactsTable::begin(); facts != ModeFactsTable::end(); ++facts) {
            for (const vnCommandDef& command : vnCommandDefinition::instance().commands()) {
                if (command.endsCase == vnCommandDef::KeepsCase || (command.modes & quint32(facts->mode)) == 0
                    || !KVO::Project::isModiAvailible(facts->mode))
                    continue;
                // A switch to the mode that is open, or to one the edition
                // lacks, leaves nothing.
                const PROGRAM_MODE target = command.kind == vnCommandDef::Command
                                                ? MainWindowCommands::modeOfSwitchCommand(command.id)
                                                : PROGRAM_MODE::KEIN_MODUS;
                if (target != PROGRAM_MODE::KEIN_MODUS && (target == facts->mode || !KVO::Project::isModiAvailible(target)))
                    continue;
                for (bool typed : {true, false})
                    rows.append({&command, facts, typed});
            }
        }
        for (int row = 0; row < rows.size(); ++row) {
            const Row& entry = rows.at(row);
            if (FenuTest::rowOfPartInRuns(row, rows.size()))
                QTest::addRow("%s, %s, %s", qPrintable(entry.command->key), entry.facts->shortName,
                              entry.typed ? "typed" : "stored")
                    << entry.command->key << quint32(entry.facts->mode) << entry.typed;
        }
        QVERIFY(marked > 20);
        ModeFixture::cleanUp();
    }

    void everyCaseEndingCommandAsks()
    {
        QFETCH(QString, command);
        QFETCH(quint32, mode);
        QFETCH(bool, typed);
        const PROGRAM_MODE programMode = PROGRAM_MODE(mode);
        TestWindow& window = m_shared.newCaseIn(programMode);
        QCOMPARE(quint32(KVO::Project::getCurrentModi()), mode);
        const vnCommandDef& def = *vnCommandDefinition::instance().command(command);
        if (!vnCommandDefinition::applies(def))
            QSKIP("not offered in this edition");

        const QString own = caseFileIn(QStringLiteral("eigener"), programMode);
        const QString other = caseFileIn(QStringLiteral("anderer"), programMode);
        // The case the commands may go to: the last one, the sample case.
        m_shared.provideCase(other, programMode);
        window.updateLastProject(other);
        CaseHandOver::setLastCase(other);
        const QString sample = vnFhoMainWindow::musterFallDateiname(programMode, true);
        if (!sample.isEmpty())
            m_shared.provideCase(sample, programMode);
        window.setFName(own);
        window.setCaseOpen(true);
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::KeinFallAngelegt, OptionSection::Private);
        QPointer<QLineEdit> field;
        const QString entry = typed ? QStringLiteral("Getippt") : QStringLiteral("Gespeichert");
        if (typed) {
            QVERIFY(window.mainWidgetFactory()->openDialogByDlgPath(kPersonalForm));
            zWinDialog* form = GetFensterStack(1)->GetTop();
            QVERIFY(form && form->formView());
            field = qobject_cast<QLineEdit*>(form->formView()->entryWidget(QStringLiteral("aa1_Name")));
            QVERIFY(field);
            ModeFixture::activeCase()->ClearSichernNoetig();
            QTest::keyClicks(field, entry);
        } else {
            ModeFixture::activeCase()->setValue(CaseFileFixture::kLastName, DatenTyp(entry));
        }
        const bool discards = def.endsCase == vnCommandDef::DiscardsCase;
        const auto run = [&] {
            if (def.kind == vnCommandDef::List) {
                window.updateLastProject(other);
                vnCommandEvt entryEvent(&window, CommandId::RecentProjectFirst);
                window.MenuLastProject(&entryEvent);
            } else {
                std::unique_ptr<vnAction> action(vnCommands::getInstance()->createAction(def, &window));
                action->trigger();
            }
            deliverPosted();
        };

        // Abbrechen keeps the case, its mode and the entry.
        {
            LeavingUser user(other);
            run();
            QVERIFY2(user.titles.contains(discards ? kDiscardQuestion : kSaveQuestion), qPrintable(user.titles.join('|')));
            QCOMPARE(window.getFName(), own);
            QCOMPARE(quint32(KVO::Project::getCurrentModi()), mode);
            QVERIFY2(lastName() == entry || (field && field->text() == entry), qPrintable(lastName()));
        }
        if (discards)
            return;
        // Speichern writes the entry into the case's file.
        LeavingUser user(other);
        user.saveAnswer = DialogButton::Save;
        run();
        QVERIFY2(user.titles.contains(kSaveQuestion), qPrintable(user.titles.join('|')));
        const HortelProjectInfo saved(own);
        QVERIFY(saved.valid());
        QCOMPARE(saved.getProgramInfoPtr()->getNachname(), entry);
    }

    // An entry that fails its check stops the way out of the case at its
    // field, named with why; "Korrigieren" keeps the case and the entry,
    // given up the case is left without the save question: the entry
    // left the case untouched. In each kind of window.
    void failingEntryIsNamed_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");   // where the entry is typed
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caption"); // the field the question names
        QTest::newRow("form") << quint32(PROGRAM_MODE::EST) << kPersonalForm << "aa1_Geburtsdatum" << "31.02.2017"
                              << "Geburtsdatum";
        QTest::newRow("gross-net") << quint32(PROGRAM_MODE::BRUTTO_NETTO) << "WERKZEUG[M]\\R9440" << "0" << "3000x"
                                   << "Bruttoarbeitslohn im Monat";
        QTest::newRow("logbook table") << quint32(PROGRAM_MODE::FAHRTENBUCH) << "FABU[M]\\FABU0001" << "Marke"
                                       << "VW" << "Kennzeichen";
    }

    void failingEntryIsNamed()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(QString, entry);
        QFETCH(QString, caption);
        ModeRun run{PROGRAM_MODE(mode)};
        const QString own = caseFileIn(QStringLiteral("eigener"), PROGRAM_MODE(mode));
        run.window->setFName(own);
        if (GetFensterStack(1)->topDlgPath().compare(page, Qt::CaseInsensitive) != 0)
            QVERIFY(run.window->mainWidgetFactory()->openDialogByDlgPath(page));
        ModeFixture::activeCase()->ClearSichernNoetig();
        QWidget* widget = entryOf(field);
        auto* box = qobject_cast<QComboBox*>(widget);
        QPointer<QLineEdit> input = box ? box->lineEdit() : qobject_cast<QLineEdit*>(widget);
        QVERIFY(input);
        input->clear();
        QTest::keyClicks(input, entry);

        {
            LeavingUser user{QString()};
            SendQtWmCommand(*run.window, CommandId::CloseCase, 0);
            deliverPosted();
            QCOMPARE(user.titles.value(0), QStringLiteral("Eingabe prüfen"));
            QVERIFY2(user.texts.value(0).contains(caption), qPrintable(user.texts.value(0)));
            QCOMPARE(user.titles.size(), 1);
            QCOMPARE(run.window->getFName(), own);
            QVERIFY(input);
            QCOMPARE(input->text(), entry);
        }
        LeavingUser user{QString()};
        user.failingEntryAnswer = DialogButton::Discard;
        user.saveAnswer = DialogButton::Discard;
        SendQtWmCommand(*run.window, CommandId::CloseCase, 0);
        deliverPosted();
        QCOMPARE(user.titles.value(0), QStringLiteral("Eingabe prüfen"));
        QVERIFY2(!user.titles.contains(kSaveQuestion), qPrintable(user.titles.join('|')));
        QVERIFY2(run.window->getFName().isEmpty(), qPrintable(user.titles.join('|')));
    }

    // The ways out that are not catalogue commands pass the gate as well,
    // before anything of the case goes: the window's close, the start
    // centre's tiles into another mode, the start page's links, a second
    // start's case. With an entry typed, an entry that fails its check, a
    // stored change, and a change given up once for a command that then did
    // not leave the case: that answer held for its command alone.
    void everyOtherWayOutAsks_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("state");
        const QStringList ways{"window close",        "tile, new case in another mode",
                               "tile, sample case in another mode", "tile, open in another mode",
                               "tile, batch takeover", "link, sample case",
                               "link, batch takeover", "second start"};
        for (const QString& way : ways) {
            for (const char* state : {"typed", "failing", "stored", "given up before"})
                QTest::addRow("%s, %s", qPrintable(way), state) << way << QString::fromLatin1(state);
        }
        // The planning mode's switch-off asks what becomes of the tried
        // data; the ribbon's "Datei" tab is a menu over the case, whose
        // choices pass the gate.
        for (const char* way : {"planning switch-off", "client selection", "ribbon Datei tab, tile into another mode"}) {
            for (const char* state : {"typed", "stored"})
                QTest::addRow("%s, %s", way, state) << QString::fromLatin1(way) << QString::fromLatin1(state);
        }
        // The start centre window stands in for the window over the case.
        for (const char* state : {"typed", "failing", "stored"})
            QTest::addRow("start centre, new case in another mode, %s", state)
                << QStringLiteral("start centre, new case in another mode") << QString::fromLatin1(state);
    }

    void everyOtherWayOutAsks()
    {
        QFETCH(QString, way);
        QFETCH(QString, state);
        TestWindow& window = m_shared.newCaseIn(PROGRAM_MODE::EST);
        const QString own = caseFileIn(QStringLiteral("eigener"), PROGRAM_MODE::EST);
        const QString other = caseFileIn(QStringLiteral("anderer"), PROGRAM_MODE::EST);
        m_shared.provideCase(other, PROGRAM_MODE::EST);
        window.setFName(own);
        // The tried data are what the planning mode's switch-off asks about.
        const bool planning = way == QLatin1String("planning switch-off");
        if (planning) {
            KvoServices::ScriptedUserInteraction hint;
            hint.answerDialog([](QDialog& dialog) {
                static_cast<KVO::Dialog&>(dialog).button(DialogButton::Yes)->click();
                return dialog.result();
            });
            window.endPlanspielModus(nullptr, CommandId::PlanningOn);
            QVERIFY(window.isPlanspielModusActive());
        }
        QPointer<QLineEdit> field;
        QString entry = QStringLiteral("Gespeichert");
        if (state == QLatin1String("typed") || state == QLatin1String("failing")) {
            const bool failing = state == QLatin1String("failing");
            QVERIFY(window.mainWidgetFactory()->openDialogByDlgPath(kPersonalForm));
            ModeFixture::activeCase()->ClearSichernNoetig();
            field = qobject_cast<QLineEdit*>(entryOf(failing ? QStringLiteral("aa1_Geburtsdatum") : QStringLiteral("aa1_Name")));
            QVERIFY(field);
            entry = failing ? QStringLiteral("31.02.2017") : QStringLiteral("Getippt");
            field->clear();
            QTest::keyClicks(field, entry);
        } else {
            ModeFixture::activeCase()->setValue(CaseFileFixture::kLastName, DatenTyp(entry));
        }
        if (state == QLatin1String("given up before")) {
            LeavingUser user{QString()};
            user.saveAnswer = DialogButton::Discard;
            QVERIFY(window.passCaseGate());
            QCOMPARE(user.titles, QStringList{kSaveQuestion});
        }
        const QString otherMode = QString::number(quint32(PROGRAM_MODE::EUE));
        const std::map<QString, std::function<void()>> ways{
            {"window close", [&] { QVERIFY(!window.close()); }},
            {"tile, new case in another mode", [&] { window.slotHandleModiSelection(PROGRAM_MODE::EUE, CommandId::NewCase); }},
            {"tile, sample case in another mode",
             [&] { window.slotHandleModiSelection(PROGRAM_MODE::EUE, CommandId::SampleCase); }},
            {"tile, open in another mode",
             [&] { window.slotHandleModiSelection(PROGRAM_MODE::EUE, CommandId::OpenCaseFile); }},
            {"tile, batch takeover",
             [&] { window.slotHandleModiSelection(PROGRAM_MODE::KEIN_MODUS, CommandId::BatchTakeover); }},
            {"link, sample case",
             [&] { window.backstageAction(QStringLiteral("Backstage.Modi(%1).Musterfall").arg(otherMode)); }},
            {"link, batch takeover", [&] { window.backstageAction(QStringLiteral("Backstage.Modi(1).Stapel")); }},
            {"second start", [&] { vnCommonApplication::openCaseFileArgument(&window, other); }},
            {"planning switch-off", [&] { window.endPlanspielModus(nullptr, CommandId::PlanningOff); }},
            {"client selection", [&] { SendQtWmCommand(window, CommandId::BackToClientManagement, 0); }},
            {"ribbon Datei tab, tile into another mode",
             [&] {
                 // The start page inside the window, over the case.
                 m_shared.endAfterRow();
                 vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::UseStartcenter, OptionSection::Private);
                 window.setUpToolbar(CentralViewer);
                 vnRibbonToolbarView* tabs = vnRibbonToolbarView::getInstance();
                 QVERIFY(tabs);
                 tabs->showTab(0);
                 QVERIFY(vn_isBackStageActive());
                 window.slotHandleModiSelection(PROGRAM_MODE::EUE, CommandId::NewCase);
             }},
            {"start centre, new case in another mode",
             [&] {
                 window.setUpToolbar(CentralViewer);
                 vnRibbonToolbarView::getInstance()->showTab(0);
                 auto* centre = window.findChild<KVO_StartCenter*>(QStringLiteral("KVO_StartCenter"));
                 QVERIFY(centre);
                 centre->startCenterWidget()->findChild<QButtonGroup*>()->button(int(PROGRAM_MODE::EUE))->setChecked(true);
                 centre->startCenterWidget()->newFile();
             }},
        };

        LeavingUser user(other);
        ways.at(way)();
        deliverPosted();
        const QString first = state == QLatin1String("failing") ? QStringLiteral("Eingabe prüfen")
                              : planning                        ? QStringLiteral("Planspielmodus beenden")
                                                                : kSaveQuestion;
        QVERIFY2(user.titles.value(0) == first, qPrintable(user.titles.join('|')));
        // The planning mode keeps the case's name aside while it is on.
        QCOMPARE(window.getFName(), planning ? QString() : own);
        QCOMPARE(window.isPlanspielModusActive(), planning);
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EST);
        QCOMPARE(window.isVisible(), !way.startsWith(QLatin1String("start centre")));
        QVERIFY2(field ? field->text() == entry : lastName() == entry, qPrintable(lastName()));
        // A file handed over and not opened is not the last case.
        QVERIFY(QFileInfo(CaseHandOver::lastCase()) != QFileInfo(other));
    }

    // A vehicle typed into the logbook's table and not stored yet is kept
    // when the case is to be left, so the save question asks about it.
    void typedVehicleIsKept()
    {
        ModeRun run{PROGRAM_MODE::FAHRTENBUCH};
        run.window->setFName(caseFileIn(QStringLiteral("fahrten"), PROGRAM_MODE::FAHRTENBUCH));
        QVERIFY(run.window->mainWidgetFactory()->openDialogByDlgPath(QStringLiteral("FABU[M]\\FABU0001")));
        ModeFixture::activeCase()->ClearSichernNoetig();
        auto* plate = qobject_cast<QLineEdit*>(entryOf(QStringLiteral("Kennzeichen")));
        QVERIFY(plate);
        QTest::keyClicks(plate, QStringLiteral("B-XY 1"));
        LeavingUser user{QString()};
        SendQtWmCommand(*run.window, CommandId::Quit, 0);
        deliverPosted();
        QVERIFY2(user.titles.contains(kSaveQuestion), qPrintable(user.titles.join('|')));
        QVERIFY(run.window->isVisible());
        QCOMPARE(GetFabuGlobalExternal(ProjektIndex::activeIndex().slot())
                     ->database()
                     ->value(QStringLiteral("SELECT Kennzeichen FROM fabuFahrzeuge"))
                     .toString(),
                 QStringLiteral("B-XY 1"));
    }

    // A changed case is left only through the gate, also around the
    // commands: the window's operation that starts over with a new case
    // asks itself; while a work runs nothing is asked and the case stays.
    void gateHoldsAroundTheCommands_data()
    {
        QTest::addColumn<bool>("working");
        QTest::newRow("new-case operation") << false;
        QTest::newRow("close while a work runs") << true;
    }

    void gateHoldsAroundTheCommands()
    {
        QFETCH(bool, working);
        ModeRun run{PROGRAM_MODE::EST};
        const QString own = caseFileIn(QStringLiteral("eigener"), PROGRAM_MODE::EST);
        run.window->setFName(own);
        ModeFixture::activeCase()->setValue(CaseFileFixture::kLastName, DatenTyp(QStringLiteral("Gespeichert")));
        LeavingUser user{QString()};
        if (working) {
            const WorkInProgress::Scope work(QStringLiteral("Eine Arbeit läuft noch."));
            SendQtWmCommand(*run.window, CommandId::CloseCase, 0);
        } else {
            if (const std::optional<CasePassage> passage = run.window->passCaseGate())
                run.window->restartModeSelection(*passage, true, false);
        }
        deliverPosted();
        QVERIFY2(user.titles.contains(kSaveQuestion) != working, qPrintable(user.titles.join('|')));
        QCOMPARE(run.window->getFName(), own);
        QCOMPARE(lastName(), QStringLiteral("Gespeichert"));
    }

    // Every entry that fails its check is named in the one question, and
    // giving them up drops them all while the entry that passes is kept.
    void everyFailingEntryIsNamed()
    {
        ModeRun run{PROGRAM_MODE::EST};
        run.window->setFName(caseFileIn(QStringLiteral("eigener"), PROGRAM_MODE::EST));
        QVERIFY(run.window->mainWidgetFactory()->openDialogByDlgPath(kPersonalForm));
        ModeFixture::activeCase()->ClearSichernNoetig();
        const QList<QPair<QString, QString>> typed = {{QStringLiteral("aa1_Geburtsdatum"), QStringLiteral("31.02.2017")},
                                                      {QStringLiteral("aa1_IdentifikationsnummerString"), QStringLiteral("123")},
                                                      {QStringLiteral("aa1_Name"), QStringLiteral("Neu")}};
        for (const auto& entry : typed) {
            auto* input = qobject_cast<QLineEdit*>(entryOf(entry.first));
            QVERIFY2(input, qPrintable(entry.first));
            QTest::keyClicks(input, entry.second);
        }
        {
            LeavingUser user{QString()};
            SendQtWmCommand(*run.window, CommandId::CloseCase, 0);
            deliverPosted();
            QCOMPARE(user.titles, QStringList{QStringLiteral("Eingabe prüfen")});
            for (const QString& named : {QStringLiteral("„31.02.2017“ im Feld „Geburtsdatum“"),
                                         QStringLiteral("„123“ im Feld „Identifikationsnummer“")})
                QVERIFY2(user.texts.value(0).contains(named), qPrintable(user.texts.value(0)));
            QVERIFY(!user.texts.value(0).contains(QStringLiteral("Neu")));
        }
        LeavingUser user{QString()};
        user.failingEntryAnswer = DialogButton::Discard;
        SendQtWmCommand(*run.window, CommandId::CloseCase, 0);
        deliverPosted();
        QCOMPARE(user.titles, (QStringList{QStringLiteral("Eingabe prüfen"), kSaveQuestion}));
        QVERIFY(!run.window->getFName().isEmpty());
        QCOMPARE(lastName(), QStringLiteral("Neu"));
        for (const QString& dropped : {QStringLiteral("aa1_Geburtsdatum"), QStringLiteral("aa1_IdentifikationsnummerString")})
            QVERIFY(ModeFixture::activeCase()->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\") + dropped).toQString().isEmpty());
    }

    // The gross-net mode keeps in its case file what the user took: an
    // amount once its field is left with a valid entry. Typing alone keeps
    // nothing; a refused amount is never kept, neither by "Speichern" nor
    // when it is given up on leaving. Saved, left and opened again, the
    // values taken are back.
    void grossNetKeepsWhatIsTaken_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("save"); // Ctrl+S before the case is left
        QTest::addColumn<qint64>("kept");
        QTest::newRow("taken, saved") << "4000" << true << qint64(400000);
        QTest::newRow("refused, saved") << "4000x" << true << qint64(300000);
        QTest::newRow("refused, given up") << "4000x" << false << qint64(300000);
    }

    void grossNetKeepsWhatIsTaken()
    {
        QFETCH(QString, entry);
        QFETCH(bool, save);
        QFETCH(qint64, kept);
        ModeRun run{PROGRAM_MODE::BRUTTO_NETTO};
        const QString own = caseFileIn(QStringLiteral("gehalt"), PROGRAM_MODE::BRUTTO_NETTO);
        run.window->setFName(own);
        auto* calculator = qobject_cast<CalculatorPage*>(GetFensterStack(1)->GetTop());
        QVERIFY(calculator);
        auto* wage = qobject_cast<QLineEdit*>(calculator->field(0));
        const auto type = [wage](const QString& text) {
            wage->selectAll();
            QTest::keyClicks(wage, text);
        };
        type(QStringLiteral("3000"));
        QCOMPARE(ModeFixture::activeCase()->SichernNoetig(), 0);
        QTest::keyClick(wage, Qt::Key_Return);
        QVERIFY(ModeFixture::activeCase()->SichernNoetig() != 0);
        QCOMPARE(wage->text(), QStringLiteral("3.000,00"));
        SendQtWmCommand(*run.window, CommandId::SaveCase, 0);
        QCOMPARE(ModeFixture::activeCase()->SichernNoetig(), 0);

        type(entry);
        QTest::keyClick(wage, Qt::Key_Return);
        const bool passes = kept != 300000;
        QCOMPARE(ModeFixture::activeCase()->SichernNoetig() != 0, passes);
        QCOMPARE(calculator->resultTexts().isEmpty(), !passes);
        if (save)
            SendQtWmCommand(*run.window, CommandId::SaveCase, 0);
        {
            LeavingUser user{QString()};
            user.failingEntryAnswer = DialogButton::Discard;
            SendQtWmCommand(*run.window, CommandId::CloseCase, 0);
            deliverPosted();
            QCOMPARE(user.titles.contains(QStringLiteral("Eingabe prüfen")), !passes);
            QVERIFY2(!user.titles.contains(kSaveQuestion), qPrintable(user.titles.join('|')));
            QVERIFY(run.window->getFName().isEmpty());
        }
        QCOMPARE(FenuTest::loadThroughGate(*run.window, own, 0, false), 1);
        deliverPosted();
        calculator = qobject_cast<CalculatorPage*>(GetFensterStack(1)->GetTop());
        QVERIFY(calculator);
        QVector<qint64> values;
        QVERIFY(calculator->values(&values));
        QCOMPARE(values, (QVector<qint64>{kept, 0, 0, 0, 1, 0}));
        QVERIFY(!calculator->resultTexts().isEmpty());
    }

private:
    SharedModeRun m_shared;
};

FENU_TEST_MAIN(CaseExitTest)
#include "tst_caseexit.moc"
