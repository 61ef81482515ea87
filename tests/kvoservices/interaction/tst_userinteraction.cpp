#include "fenutest.h"

#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagetext.h"

#include <QDialog>
#include <QLineEdit>

using namespace KvoServices;
using KVO::DialogButton;

class UserInteractionTest : public QObject
{
    Q_OBJECT

private slots:
    void scriptedAnswersComeBackInOrder()
    {
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Yes).answerText(QStringLiteral("geheim")).answerNothing();

        QCOMPARE(Message::yesNoQuestion(nullptr, QStringLiteral("Frage"), QStringLiteral("Weiter?")),
                 int(DialogButton::Yes));
        UserRequest password;
        password.kind = AskKind::Password;
        password.title = QStringLiteral("Passwort");
        password.text = QStringLiteral("Bitte Passwort eingeben");
        QCOMPARE(UserInteraction::current().ask(password).text, QStringLiteral("geheim"));
        // A closed yes/no question counts as No.
        QCOMPARE(Message::yesNoQuestion(nullptr, QStringLiteral("Frage"), QStringLiteral("Wirklich?")),
                 int(DialogButton::No));

        QCOMPARE(script.pendingAnswers(), 0);
        const QList<TranscriptEntry>& t = script.transcript();
        QCOMPARE(t.size(), 3);
        QCOMPARE(int(t[0].kind), int(AskKind::Question));
        QCOMPARE(t[0].title, QStringLiteral("Frage"));
        QCOMPARE(t[0].text, QStringLiteral("Weiter?"));
        QCOMPARE(t[0].buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
        QCOMPARE(t[0].answer.value, int(DialogButton::Yes));
        QCOMPARE(int(t[1].kind), int(AskKind::Password));
        QCOMPARE(t[1].text, QStringLiteral("Bitte Passwort eingeben"));
        QCOMPARE(t[2].text, QStringLiteral("Wirklich?"));
        QVERIFY(!t[2].answer.given);
        QVERIFY(t[2].scripted);
    }

    // FENU_TEST_MAIN keeps a script in place: a question no test expected
    // is recorded and answered "no answer" instead of waiting for a user.
    void anUnexpectedQuestionNeverBlocks()
    {
        auto* fallback = dynamic_cast<ScriptedUserInteraction*>(&UserInteraction::current());
        QVERIFY(fallback);
        const int before = fallback->transcript().size();
        QCOMPARE(Message::yesNoQuestion(nullptr, QStringLiteral("Frage"), QStringLiteral("Unerwartet?")),
                 int(DialogButton::No));
        QCOMPARE(fallback->transcript().size(), before + 1);
        QVERIFY(!fallback->last().answer.given);
    }

    void exhaustedScriptRecordsAndAnswersNothing()
    {
        ScriptedUserInteraction script;
        QCOMPARE(Message::saveQuestion(nullptr, QStringLiteral("Achtung"), QStringLiteral("Änderungen speichern?")),
                 int(DialogButton::Cancel));
        QCOMPARE(script.transcript().size(), 1);
        const TranscriptEntry entry = script.last();
        QVERIFY(!entry.scripted);
        QVERIFY(!entry.answer.given);
        QCOMPARE(entry.buttons, (QStringList{QStringLiteral("Speichern"), QStringLiteral("Nicht speichern"),
                                             QStringLiteral("Abbrechen")}));
    }

    void scriptsNestAndRestore()
    {
        ScriptedUserInteraction outer;
        {
            ScriptedUserInteraction inner;
            QCOMPARE(&UserInteraction::current(), static_cast<UserInteraction*>(&inner));
        }
        QCOMPARE(&UserInteraction::current(), static_cast<UserInteraction*>(&outer));
    }

    void dialogIsRunByItsScriptedStep()
    {
        ScriptedUserInteraction script;
        script.answerDialog([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText(QStringLiteral("eingetragen"));
            return int(QDialog::Accepted);
        });
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Eigenschaften"));
        auto* edit = new QLineEdit(&dialog);
        QCOMPARE(runModalDialog(dialog), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QStringLiteral("eingetragen"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(script.last().title, QStringLiteral("Eigenschaften"));
        // Without a step the dialog counts as cancelled.
        QCOMPARE(runModalDialog(dialog), int(QDialog::Rejected));
    }

    void htmlOfMessageText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain is escaped") << QStringLiteral("a < b\nc") << QStringLiteral("a &lt; b<br>c");
        QTest::newRow("html stays") << QStringLiteral("<b>Keine Datei</b>\nweiter")
                                    << QStringLiteral("<b>Keine Datei</b><br>weiter");
        QTest::newRow("macros expand") << QStringLiteral("$TR(Den_PROGNAMEN) ist verbunden.")
                                       << QStringLiteral("Das Programm fenu ist verbunden.");
    }

    void htmlOfMessageText()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(KvoServices::messageHtml(text), html);
    }

    // Joined texts keep each value at its own marker, and values stay literal.
    void joinedMessageTexts()
    {
        using KvoServices::MessageText;
        const MessageText first = MessageText(QStringLiteral("Datei %1 von %2:")).arg(QStringLiteral("a%2.json")).arg(QStringLiteral("<b>"));
        const MessageText second = MessageText(QStringLiteral("Feld %1 hat %2.")).arg(QStringLiteral("$TR(x)")).arg(QStringLiteral("%1"));
        QCOMPARE(KvoServices::messageHtml(first.followedBy(second)),
                 QStringLiteral("Datei a%2.json von &lt;b&gt;:<br>Feld $TR(x) hat %1."));
        QCOMPARE(KvoServices::messageHtml(first.followedBy(second, QStringLiteral(" "))),
                 QStringLiteral("Datei a%2.json von &lt;b&gt;: Feld $TR(x) hat %1."));
    }
};

FENU_TEST_MAIN(UserInteractionTest)
#include "tst_userinteraction.moc"
