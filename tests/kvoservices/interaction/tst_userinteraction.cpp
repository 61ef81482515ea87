#include "fenutest.h"

#include "base/log/vnlog.h"
#include "kvoservices/interaction/buttonmessagebox.h"
#include "kvoservices/interaction/modalabove.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagelist.h"
#include "kvoservices/message/messagetext.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>

using namespace KvoServices;
using KVO::DialogButton;

class UserInteractionTest : public QObject
{
    Q_OBJECT

private slots:
    // A window the asking box stands on that is shown or activated while
    // the box runs is put back behind it; a window beside it is not.
    void modalBoxStaysAbove()
    {
        QWidget main;
        QWidget other;
        other.show();
        QDialog box(&main);
        box.setWindowModality(Qt::WindowModal);
        const KvoServices::ModalAbove above;
        box.show();
        QCOMPARE(QApplication::activeModalWidget(), &box);
        // The main window appears only now, as after a takeover.
        main.show();
        QApplication::setActiveWindow(&main);
        QCoreApplication::sendPostedEvents();
        QTest::qWait(0);
        QCOMPARE(QApplication::activeWindow(), &box);
        QApplication::setActiveWindow(&other);
        QTest::qWait(0);
        QCOMPARE(QApplication::activeWindow(), &other);
    }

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

    // A list shows twenty items, fewer when their values would pass the
    // markers a text holds, and counts the others; the log gets those in
    // one entry. Columns: items, values per item; the items shown.
    void listsShowTwentyAndLogTheRest_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("shown");
        QTest::newRow("1") << 1 << 1 << 1;
        QTest::newRow("20") << 20 << 1 << 20;
        QTest::newRow("21") << 21 << 1 << 20;
        QTest::newRow("3,001") << 3001 << 1 << 20;
        QTest::newRow("five values each") << 30 << 5 << 18;
    }

    void listsShowTwentyAndLogTheRest()
    {
        QFETCH(int, items);
        QFETCH(int, values);
        QFETCH(int, shown);
        MessageList list;
        for (int i = 1; i <= items; ++i) {
            QString markers;
            for (int v = 1; v <= values; ++v)
                markers += QLatin1Char('%') + QString::number(v);
            MessageText item(markers);
            for (int v = 0; v < values; ++v)
                item = item.arg(v == 0 ? QStringLiteral("<Datei %1> $TR(x);").arg(i) : QStringLiteral("."));
            list.append(item);
        }
        const int rest = items - shown;
        const QString lines = messageHtml(list.lines(QStringLiteral("Dateien:")));
        const QString html = messageHtml(list.htmlList());
        QCOMPARE(lines.count(QStringLiteral("&lt;Datei ")), shown);
        QCOMPARE(html.count(QStringLiteral("&lt;Datei ")), shown);
        QCOMPARE(lines.count(QStringLiteral("<br>")), shown + (rest > 0 ? 1 : 0));
        QCOMPARE(html.count(QStringLiteral("<li>")), shown + (rest > 0 ? 1 : 0));
        QVERIFY(lines.contains(QStringLiteral("&lt;Datei %1&gt; $TR(x);").arg(shown)));
        const QString count = QStringLiteral("… und %1 weitere (siehe Programmprotokoll)").arg(rest);
        QCOMPARE(lines.endsWith(count), rest > 0);
        QCOMPARE(html.endsWith(QStringLiteral("<li>") + count + QStringLiteral("</li></ul>")), rest > 0);

        KvoPlatformApi::LogCapture log;
        list.logUnshown(QStringLiteral("Prüfung"));
        QCOMPARE(log.lines().size(), rest > 0 ? 1 : 0);
        if (rest > 0) {
            QVERIFY(log.contains(QStringLiteral("Prüfung (%1 nicht angezeigt):").arg(rest)));
            QVERIFY(log.contains(QStringLiteral("\\n<Datei %1> $TR(x);").arg(items) + QStringLiteral(".").repeated(values - 1)));
            QCOMPARE(log.lines().first().count(QStringLiteral("<Datei ")), rest);
        }
    }

    // A text taller than the screen scrolls inside its box, and the box
    // stays within the screen; a short one is laid out as Qt lays it out.
    void tallTextsScrollWithinTheScreen_data()
    {
        QStringList reasons;
        for (int i = 1; i <= 3001; ++i)
            reasons << QStringLiteral("Grund %1").arg(i);
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("one line") << QStringLiteral("Eine Zeile.") << false;
        QTest::newRow("3,001 lines") << reasons.join(QStringLiteral("<br>")) << true;
        QTest::newRow("one long word") << QString(100000, QLatin1Char('x')) << true;
    }

    void tallTextsScrollWithinTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, scrolls);
        UserRequest request;
        request.title = QStringLiteral("Hinweis");
        request.text = text;
        request.icon = MessageIcon::Warning;
        request.choices.append({int(DialogButton::Ok), QStringLiteral("OK"), QString(), QIcon(), true});
        ButtonMessageBox box(request);
        box.show();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(box.frameGeometry().height() <= screen.height(), qPrintable(QString::number(box.frameGeometry().height())));
        QVERIFY2(box.frameGeometry().width() <= screen.width(), qPrintable(QString::number(box.frameGeometry().width())));
        QCOMPARE(box.findChild<QScrollArea*>(QStringLiteral("messageScroll")) != nullptr, scrolls);
        QCOMPARE(box.text(), text);
    }
};

FENU_TEST_MAIN(UserInteractionTest)
#include "tst_userinteraction.moc"
