/*
 * Drives the selection message box in its enum, int and void forms with answers queued in a
 * ScriptedUserInteraction, so that exec() can return without a user. A typical test queues its
 * answers, builds the box from one of the small choice lists, runs it, and then compares the
 * result, the selected value and sometimes the transcript. Clicks are given as positions in the
 * list, while the expected answers are values, or positions again for void.
 */
#include "fenutest.h"

#include "core/global/coreglobals.h"
#include "core/global/globalinst.h"
#include "core/params/hortelparameter.h"
#include "kvoservices/context/appcontext.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/progress/kvoprogressbar.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

#include <QCheckBox>
#include <QLabel>

using KvoServices::ScriptedUserInteraction;
using KvoServices::SelectionMessage;

namespace {

// Jetzt is 0, so a chosen Jetzt and no answer can only be told apart because selectedValue() is a
// std::optional for enums. The values also equal the positions in saveChoices().
enum Choices { Jetzt, Spaeter };

QVector<SelectionMessage<Choices>::Button> saveChoices()
{
    return {{Jetzt, QPixmap(), QStringLiteral("Jetzt speichern"), QStringLiteral("<ul><li>sicher</li></ul>")},
            {Spaeter, QPixmap(), QStringLiteral("Später"), QString()}};
}

// Values differ from positions and 5 occurs twice: clicking position 0 or 2 yields 5, clicking
// position 1 yields 0, which must not be taken for the -1 of no answer.
QVector<SelectionMessage<int>::Button> intChoices()
{
    return {{5, QPixmap(), QStringLiteral("Fünf"), QString()},
            {0, QPixmap(), QStringLiteral("Null"), QString()},
            {5, QPixmap(), QStringLiteral("Noch einmal fünf"), QString()}};
}

// These buttons carry no value; the box answers with the position, 0 to 2.
QVector<SelectionMessage<void>::Button> voidChoices()
{
    return {{QPixmap(), QStringLiteral("Erste"), QString()},
            {QPixmap(), QStringLiteral("Zweite"), QString()},
            {QPixmap(), QStringLiteral("Dritte"), QString()}};
}

// Tests index this list, so they count on findChildren() giving the buttons in the order of the
// choices.
QList<KVO::OverviewButton*> answerButtons(const QWidget& box)
{
    return box.findChildren<KVO::OverviewButton*>();
}

// Counts the warnings that reach Qt's message log while it lives.
class WarningCounter
{
public:
    // Qt has one message handler for the whole process. The former one is kept so the destructor
    // can put it back; until then messages do not reach it, and handle() drops all but warnings.
    WarningCounter() { m_previous = qInstallMessageHandler(&WarningCounter::handle); }
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    // Counts whole messages equal to the text, not messages that merely contain it.
    int count(const QString& text) const { return messages().count(text); }

private:
    // Static because Qt takes a plain function pointer as handler, which has no object to store
    // into. The entries outlive a counter, so a later one starts with what earlier ones gathered.
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            messages().append(message);
    }

    QtMessageHandler m_previous;
};

} // namespace

class SelectionMessageTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before every test and data row. It undoes what a former test left behind,
    // such as the -test parameter of testModeShowsNothing() or the terminal flag of
    // terminalApplicationWarnsOncePerRun().
    void init()
    {
        FenuTest::resetGlobalState();
        HortelParameter::init({QStringLiteral("fenu")});
        KvoServices::AppContext::instance()->setTerminalApplication(false);
    }

    void scriptedAnswerIsTheClickedEntrysValue()
    {
        ScriptedUserInteraction script;
        script.answerChoice(1);
        SelectionMessage<Choices> box(nullptr, QStringLiteral("Jetzt $TR(speichern)?"),
                                      QStringLiteral("<p>Speichern für $Y()?</p>"), saveChoices(),
                                      KVO::DialogButton::Cancel, QString());
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QCOMPARE(box.selectedValue(), std::optional<Choices>(Spaeter));
        const KvoServices::TranscriptEntry asked = script.last();
        QCOMPARE(asked.kind, KvoServices::AskKind::Choice);
        QCOMPARE(asked.title, QStringLiteral("Jetzt speichern?"));
        QCOMPARE(asked.text, QStringLiteral("<p>Speichern für 2017?</p>"));
        QCOMPARE(asked.buttons, (QStringList{QStringLiteral("Jetzt speichern"), QStringLiteral("Später")}));
        QCOMPARE(box.windowModality(), Qt::WindowModal);
    }

    void closingGivesNoAnswer()
    {
        ScriptedUserInteraction script;
        script.answerNothing();
        SelectionMessage<Choices> box(nullptr, QStringLiteral("Beenden"), QStringLiteral("Was möchten Sie tun?"),
                                      saveChoices(), KVO::DialogButton::Cancel, QString());
        QCOMPARE(box.exec(), int(QDialog::Rejected));
        QVERIFY(!box.selectedValue().has_value());
    }

    // The same box is run twice. The answers are used up in order, so the second run closes
    // without one, and the 0 of the first run must have been cleared to -1.
    void everyRunStartsWithoutAnswer()
    {
        ScriptedUserInteraction script;
        script.answerChoice(0).answerNothing();
        SelectionMessage<void> box(nullptr, QStringLiteral("Titel"), QString(), voidChoices(),
                                   KVO::DialogButton::NoButton, QString());
        box.exec();
        QCOMPARE(box.selectedValue(), 0);
        box.exec();
        QCOMPARE(box.selectedValue(), -1);
    }

    // positions selects the void form, clicked is the position in the list, and answer is the
    // expected return. With three choices, position 3 is one past the end and gives -1.
    void intAndVoidAnswers_data()
    {
        QTest::addColumn<bool>("positions");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("answer");
        QTest::newRow("int") << false << 0 << 5;
        QTest::newRow("int 0 is an answer") << false << 1 << 0;
        QTest::newRow("int, same value twice") << false << 2 << 5;
        QTest::newRow("void: the position") << true << 2 << 2;
        QTest::newRow("void, first") << true << 0 << 0;
        QTest::newRow("no such button") << true << 3 << -1;
    }

    void intAndVoidAnswers()
    {
        QFETCH(bool, positions);
        QFETCH(int, clicked);
        QFETCH(int, answer);
        ScriptedUserInteraction script;
        script.answerChoice(clicked);
        // Both forms return a plain int, so one variable serves: the void form gives the position,
        // the int form the value. The int call also passes a third text, left empty here.
        const int result =
            positions ? KvoServices::runSelectionMessage<void>(nullptr, QStringLiteral("T"), QString(), voidChoices(),
                                                               KVO::DialogButton::NoButton, QString())
                      : KvoServices::runSelectionMessage<int>(nullptr, QStringLiteral("T"), QString(), QString(),
                                                              intChoices(), KVO::DialogButton::NoButton, QString());
        QCOMPARE(result, answer);
    }

    void freeEnumOfThePlatform()
    {
        ScriptedUserInteraction script;
        script.answerChoice(1);
        const std::optional<WelcherFreibetragType> kind = KvoServices::runSelectionMessage<WelcherFreibetragType>(
            nullptr, QStringLiteral("Feststellung"), QString(),
            {{GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG, QPixmap(), QStringLiteral("Einheitlich"), QString()},
             {GESONDERTE_FESTSTELLUNG, QPixmap(), QStringLiteral("Gesondert"), QString()}},
            KVO::DialogButton::NoButton, QString());
        QCOMPARE(kind, std::optional<WelcherFreibetragType>(GESONDERTE_FESTSTELLUNG));
    }

    // With no buttons, even a scripted 0 hits nothing: the run ends as Rejected with -1, and there
    // is no widget to take the focus.
    void emptyListOnlyCloses()
    {
        ScriptedUserInteraction script;
        script.answerChoice(0);
        SelectionMessage<int> box(nullptr, QStringLiteral("T"), QString(), {}, KVO::DialogButton::Cancel, QString());
        QVERIFY(answerButtons(box).isEmpty());
        QVERIFY(!box.focusWidget());
        QCOMPARE(box.exec(), int(QDialog::Rejected));
        QCOMPARE(box.selectedValue(), -1);
    }

    void answerClickedInTheRunningBox()
    {
        ScriptedUserInteraction script;
        // The callback runs while exec() is active. Its -1 names no choice, so the answer can only
        // come from the click on the second button.
        script.answerDialog([](QDialog& dialog) {
            answerButtons(dialog).at(1)->click();
            return -1;
        });
        SelectionMessage<Choices> box(nullptr, QStringLiteral("T"), QString(), saveChoices(),
                                      KVO::DialogButton::Cancel, QString());
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QCOMPARE(box.selectedValue(), std::optional<Choices>(Spaeter));
        QCOMPARE(box.answerPosition(), 1);
    }

    void focusStartsOnTheFirstAnswer()
    {
        SelectionMessage<int> box(nullptr, QStringLiteral("T"), QString(), intChoices(), KVO::DialogButton::NoButton,
                                  QString());
        const QList<KVO::OverviewButton*> buttons = answerButtons(box);
        QCOMPARE(box.focusWidget(), buttons.at(0));
        // focusChoice() takes a value, not a position: 0 belongs to the second button.
        box.focusChoice(0);
        QCOMPARE(box.focusWidget(), buttons.at(1));
        // No choice has the value 42, so the focus stays where it was.
        box.focusChoice(42);
        QCOMPARE(box.focusWidget(), buttons.at(1));
    }

    void macrosExpandButNotTheTrailingText()
    {
        QPixmap icon(8, 8);
        icon.fill(Qt::red);
        // $Y(n) adds n to the year: with 2017, $Y(1) gives 2018 and $Y(-1) gives 2016. The
        // trailing text is the exception and keeps the macro as written.
        SelectionMessage<void> box(nullptr, QStringLiteral("Jahr $Y()"), QStringLiteral("Text $Y(1)"),
                                   QStringLiteral("Dritter $Y(-1)"),
                                   {{icon, QStringLiteral("Titel $Y()"), QStringLiteral("Beschreibung $Y(1)"),
                                     QStringLiteral("Notiz $Y(2)")}},
                                   KVO::DialogButton::Ok, QStringLiteral("Nachsatz $Y()"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Jahr 2017"));
        QCOMPARE(box.text(), QStringLiteral("Text 2018"));
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("kvoSelectionMessageThirdText"))->text(),
                 QStringLiteral("Dritter 2016"));
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("kvoSelectionMessageTrailingText"))->text(),
                 QStringLiteral("Nachsatz $Y()"));
        const KVO::OverviewButton* button = answerButtons(box).at(0);
        QCOMPARE(button->title(), QStringLiteral("Titel 2017"));
        QCOMPARE(button->description(), QStringLiteral("Beschreibung 2018"));
        QCOMPARE(button->note(), QStringLiteral("Notiz 2019"));
        QCOMPARE(button->icon().pixmap(8, 8).toImage().pixelColor(0, 0), QColor(Qt::red));
    }

    void checkBoxPassesThrough()
    {
        ScriptedUserInteraction script;
        // The first run picks choice 0 and leaves the check box alone; the second toggles it and
        // then picks position 1. It ends unchecked only if the check mark set before the first run
        // was still there.
        script.answerChoice(0).answerDialog([](QDialog& dialog) {
            dialog.findChild<QCheckBox*>()->click();
            return 1;
        });
        SelectionMessage<Choices> box(nullptr, QStringLiteral("T"), QString(), saveChoices(),
                                      KVO::DialogButton::NoButton, QString());
        box.setCheckBoxVisible(true);
        box.setCheckBoxText(QStringLiteral("Nicht mehr fragen"));
        box.setCheckBoxChecked(true);
        box.exec();
        QVERIFY(box.checkBoxIsChecked());
        box.exec();
        QVERIFY(!box.checkBoxIsChecked());
        QCOMPARE(box.selectedValue(), std::optional<Choices>(Spaeter));
    }

    // In test mode exec() reports Accepted without asking the script, so a caller cannot conclude
    // from Accepted that there is a value.
    void testModeShowsNothing()
    {
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-test=GUITEST")});
        ScriptedUserInteraction script;
        script.answerChoice(0);
        WarningCounter warnings;
        SelectionMessage<Choices> box(nullptr, QStringLiteral("T"), QString(), saveChoices(),
                                      KVO::DialogButton::NoButton, QString());
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QVERIFY(!box.selectedValue().has_value());
        QVERIFY(script.transcript().isEmpty());
        QCOMPARE(warnings.count(QStringLiteral("message box in terminal application")), 0);
    }

    // No answer is queued because the box does not ask in a terminal application. Each exec() logs
    // one warning, hence 1 and then 2, and returns Accepted while the value stays -1.
    void terminalApplicationWarnsOncePerRun()
    {
        KvoServices::AppContext::instance()->setTerminalApplication(true);
        ScriptedUserInteraction script;
        WarningCounter warnings;
        SelectionMessage<int> box(nullptr, QStringLiteral("T"), QString(), intChoices(), KVO::DialogButton::NoButton,
                                  QString());
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QCOMPARE(warnings.count(QStringLiteral("message box in terminal application")), 1);
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QCOMPARE(warnings.count(QStringLiteral("message box in terminal application")), 2);
        QCOMPARE(box.selectedValue(), -1);
        QVERIFY(script.transcript().isEmpty());
    }

    void whileTheBoxRunsTheWindowWaits()
    {
        // Declared before the box, which becomes its child: the box is destroyed first, and the
        // window does not try to delete an object on the stack.
        QWidget mainWindow;
        KvoServices::DialogHelper::setMainWidget(&mainWindow);
        KvoServices::KvoProgressBar progress(&mainWindow);
        mainWindow.show();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The start values are the opposite of what is expected, so the test also fails if the
        // callback never runs.
        bool darkened = false;
        bool waitCursor = true;
        bool progressShown = true;
        ScriptedUserInteraction script;
        // What holds only during the run has to be sampled here, since exec() has put it back by
        // the time it returns.
        script.answerDialog([&](QDialog&) {
            darkened = KvoServices::DarkenWidgetRAII::shade() != nullptr;
            waitCursor = QGuiApplication::overrideCursor() != nullptr;
            progressShown = progress.isVisible();
            return 0;
        });
        SelectionMessage<void> box(nullptr, QStringLiteral("T"), QString(), voidChoices(),
                                   KVO::DialogButton::NoButton, QString());
        QCOMPARE(box.parentWidget(), &mainWindow);
        box.exec();
        QCOMPARE(box.selectedValue(), 0);
        QVERIFY(darkened);
        QVERIFY(!waitCursor);
        QVERIFY(!progressShown);
        QVERIFY(!KvoServices::DarkenWidgetRAII::shade());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QVERIFY(progress.isVisible());
        // The override cursor and the main widget are global, and mainWindow is about to go out of
        // scope.
        QGuiApplication::restoreOverrideCursor();
        KvoServices::DialogHelper::setMainWidget(nullptr);
    }
};

FENU_TEST_MAIN(SelectionMessageTest)
#include "tst_selectionmessage.moc"
