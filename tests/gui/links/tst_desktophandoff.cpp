// The hand-off of files and mails to the desktop, through fake freedesktop
// helpers in the test's own folder: success only when the desktop has an
// application for the type and the helper says it worked or still waits on
// it; every failure told the user with the file to open by hand.
#include "fenutest.h"

#include "gui/links/desktophandoff.h"
#include "gui/links/runfile.h"
#include "gui/links/vnmailto.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "widgets/dialog/dialogbutton.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

using KvoServices::ScriptedUserInteraction;
using Outcome = DesktopHandOff::Outcome;


namespace {

// A URL handler as QDesktopServices calls it.
class UrlTaker : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> taken;

public slots:
    void open(const QUrl& url) { taken.append(url); }
};

// "xdg-mime query default <type>" answers with the file "app"; "xdg-open"
// and "xdg-email" note their process id and arguments and end with the
// status in "mode", or hang ("hang").
const char* const kQuery = "#!/bin/sh\n"
                           "dir=$(dirname \"$0\")\n"
                           "[ \"$1 $2\" = \"query default\" ] || exit 2\n"
                           "echo \"$3\" > \"$dir/asked\"\n"
                           "cat \"$dir/app\" 2>/dev/null\n"
                           "exit 0\n";
const char* const kHelper = "#!/bin/sh\n"
                            "dir=$(dirname \"$0\")\n"
                            "echo $$ > \"$dir/pid\"\n"
                            "printf '%s\\n' \"$@\" > \"$dir/started\"\n"
                            "mode=$(cat \"$dir/mode\")\n"
                            "[ \"$mode\" = hang ] && exec sleep 30\n"
                            "exit \"$mode\"\n";

class FakeDesktop
{
public:
    FakeDesktop(const QString& application, const QString& mode) : m_hangs(mode == QLatin1String("hang"))
    {
        write(QStringLiteral("xdg-mime"), kQuery, true);
        write(QStringLiteral("xdg-open"), kHelper, true);
        write(QStringLiteral("xdg-email"), kHelper, true);
        if (!application.isEmpty())
            write(QStringLiteral("app"), application.toUtf8() + '\n', false);
        write(QStringLiteral("mode"), mode.toUtf8(), false);
        DesktopHandOff::setHelperFolderForTests(m_folder.path());
        // A hanging helper is given up on soon; one that ends, however slow
        // the machine, ends within the wait.
        DesktopHandOff::setWaitForTests(m_hangs ? 500 : 60000);
    }
    ~FakeDesktop()
    {
        // A hanging helper ends with the test: the process of its id, when
        // it is still the helper's "sleep".
        bool ok = false;
        const qint64 pid = read(QStringLiteral("pid")).trimmed().toLongLong(&ok);
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (m_hangs && ok && pid > 0 && command.open(QIODevice::ReadOnly) && command.readAll().startsWith("sleep"))
            ::kill(pid_t(pid), SIGTERM);
        DesktopHandOff::setHelperFolderForTests(QString());
        DesktopHandOff::setWaitForTests(0);
    }

    QString folder() const { return m_folder.path(); }
    QByteArray read(const QString& name) const
    {
        QFile file(m_folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool started() const { return QFile::exists(m_folder.filePath(QStringLiteral("started"))); }

private:
    void write(const QString& name, const QByteArray& bytes, bool program)
    {
        QFile file(m_folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        if (program)
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QTemporaryDir m_folder;
    bool m_hangs;
};

Outcome outcomeOf(DesktopHandOff* handOff)
{
    QSignalSpy finished(handOff, &DesktopHandOff::finished);
    handOff->start();
    if (finished.isEmpty() && !finished.wait(60000))
        return Outcome::Running;
    return finished.first().first().value<Outcome>();
}

} // namespace

class DesktopHandOffTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setRunFileOpenerForTests(nullptr); }

    // Columns: the desktop's application for PDF files (empty: none), how the
    // helper ends; the outcome, whether the helper ran, the message's
    // beginning (empty: none).
    void fileOutcomes_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("helperRan");
        QTest::addColumn<QString>("told");
        QTest::newRow("application found") << "viewer.desktop" << "0" << Outcome::Opened << true << "";
        QTest::newRow("no application") << "" << "0" << Outcome::NoApplication << false
                                        << "Auf diesem Computer ist kein Programm eingerichtet, das PDF-Dateien öffnet.";
        QTest::newRow("helper fails") << "viewer.desktop" << "4" << Outcome::Failed << true
                                      << "Das Programm für PDF-Dateien hat die Datei nicht geöffnet.";
        QTest::newRow("helper hangs") << "viewer.desktop" << "hang" << Outcome::Opened << true << "";
    }

    void fileOutcomes()
    {
        QFETCH(QString, application);
        QFETCH(QString, mode);
        QFETCH(Outcome, outcome);
        QFETCH(bool, helperRan);
        QFETCH(QString, told);
        FakeDesktop desktop(application, mode);
        QTemporaryDir documents;
        const QString pdf = documents.filePath(QStringLiteral("Handbuch & \"$HOME\".pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        file.close();
        QString shownFolder;
        setRunFileOpenerForTests([&shownFolder](const QString& folder) {
            shownFolder = folder;
            return true;
        });
        ScriptedUserInteraction script;
        script.answerChoice(KVO::DialogButton::Yes);

        DesktopHandOff* handOff = DesktopHandOff::forPath(pdf);
        QSignalSpy finished(handOff, &DesktopHandOff::finished);
        kvo_handOver(handOff, nullptr);
        QVERIFY(finished.count() == 1 || finished.wait(60000));
        QCOMPARE(finished.first().first().value<Outcome>(), outcome);
        QCOMPARE(desktop.read(QStringLiteral("asked")), QByteArray("application/pdf\n"));
        if (helperRan)
            QTRY_COMPARE(desktop.read(QStringLiteral("started")), pdf.toUtf8() + '\n');
        else
            QVERIFY(!desktop.started());
        QCOMPARE(script.transcript().size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty()) {
            // The path is named as written, and its folder is offered.
            QVERIFY2(script.last().text.startsWith(told), qPrintable(script.last().text));
            QVERIFY2(script.last().text.contains(QDir::toNativeSeparators(pdf).toHtmlEscaped()),
                     qPrintable(script.last().text));
            QCOMPARE(script.last().buttons, (QStringList{QStringLiteral("Ordner anzeigen"), QStringLiteral("OK")}));
            QCOMPARE(shownFolder, documents.path());
        }
    }

    // A mail is handed over when the helper ends with status 0 or still
    // waits on the mail program, which then shows the mail; a mail program
    // missing or failing is no hand-over. The answer comes through the event
    // loop: the window is never held.
    void mailOutcomes_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<bool>("helperRan");
        QTest::newRow("mail program found") << "mailer.desktop" << "0" << true << true;
        QTest::newRow("no mail program") << "" << "0" << false << false;
        QTest::newRow("helper fails") << "mailer.desktop" << "3" << false << true;
        QTest::newRow("mail program stays open") << "mailer.desktop" << "hang" << true << true;
    }

    void mailOutcomes()
    {
        QFETCH(QString, application);
        QFETCH(QString, mode);
        QFETCH(bool, handedOver);
        QFETCH(bool, helperRan);
        FakeDesktop desktop(application, mode);
        ScriptedUserInteraction script;
        QObject context;
        QList<bool> answers;
        vn_mailTo(QStringLiteral("Einspruch"), QStringLiteral("--to x@y\nZeile"), QString(),
                  QStringLiteral("poststelle@fa.example"), &context, [&answers](bool taken) { answers << taken; });
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 60000);
        QCOMPARE(answers.first(), handedOver);
        QCOMPARE(desktop.read(QStringLiteral("asked")), QByteArray("x-scheme-handler/mailto\n"));
        if (helperRan)
            QTRY_COMPARE(desktop.read(QStringLiteral("started")),
                         QByteArray("--utf8\n--subject\nEinspruch\n--body\n--to x@y\nZeile\n--to\npoststelle@fa.example\n"));
        else
            QVERIFY(!desktop.started());
        // The caller says what failed.
        QCOMPARE(script.transcript().size(), 0);
    }

    // A web address the desktop has no application for goes to $BROWSER:
    // program names separated by colons, the address its one argument.
    // Columns: $BROWSER ("<fake>" is the fake helper), how it ends; the
    // outcome, the message's beginning (empty: none).
    void addressFallsBackToBrowser_data()
    {
        QTest::addColumn<QString>("browser");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("told");
        QTest::newRow("no $BROWSER") << "" << "0" << Outcome::NoApplication << "Auf diesem Computer ist kein Internetbrowser";
        QTest::newRow("browser opens") << "<fake>" << "0" << Outcome::Opened << "";
        QTest::newRow("first name missing") << "fenu-no-such-browser:<fake>" << "0" << Outcome::Opened << "";
        QTest::newRow("browser stays open") << "<fake>" << "hang" << Outcome::Opened << "";
        QTest::newRow("browser fails") << "<fake>" << "5" << Outcome::Failed << "Der Internetbrowser hat die Adresse nicht";
        QTest::newRow("a command line is no name") << "<fake> --new-window" << "0" << Outcome::NoApplication
                                                   << "Auf diesem Computer ist kein Internetbrowser";
    }

    void addressFallsBackToBrowser()
    {
        QFETCH(QString, browser);
        QFETCH(QString, mode);
        QFETCH(Outcome, outcome);
        QFETCH(QString, told);
        FakeDesktop desktop(QString(), mode);
        const QByteArray saved = qgetenv("BROWSER");
        qputenv("BROWSER", browser.replace(QStringLiteral("<fake>"), desktop.folder() + QStringLiteral("/xdg-open")).toUtf8());
        ScriptedUserInteraction script;
        const QString address = QStringLiteral("https://example.org/a?b=$(id)&c=d e");
        DesktopHandOff* handOff = DesktopHandOff::forAddress(QUrl(address));
        QSignalSpy finished(handOff, &DesktopHandOff::finished);
        kvo_handOver(handOff, nullptr);
        QVERIFY(finished.count() == 1 || finished.wait(60000));
        qputenv("BROWSER", saved);
        QCOMPARE(finished.first().first().value<Outcome>(), outcome);
        if (outcome != Outcome::NoApplication)
            QTRY_COMPARE(desktop.read(QStringLiteral("started")), QUrl(address).toEncoded() + '\n');
        else
            QVERIFY(!desktop.started());
        QCOMPARE(script.transcript().size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QVERIFY2(script.last().text.startsWith(told), qPrintable(script.last().text));
    }

    // A folder without a file manager and an address without a browser say
    // so, naming what was to open.
    void folderAndAddressWithoutApplication()
    {
        FakeDesktop desktop(QString(), QStringLiteral("0"));
        const QByteArray browser = qgetenv("BROWSER");
        qunsetenv("BROWSER");
        QTemporaryDir folder;
        ScriptedUserInteraction script;
        for (DesktopHandOff* handOff :
             {DesktopHandOff::forPath(folder.path()), DesktopHandOff::forAddress(QUrl(QStringLiteral("https://example.org/a?b=<c>")))}) {
            QSignalSpy finished(handOff, &DesktopHandOff::finished);
            kvo_handOver(handOff, nullptr);
            QVERIFY(finished.count() == 1 || finished.wait(60000));
        }
        qputenv("BROWSER", browser);
        QCOMPARE(script.transcript().size(), 2);
        QVERIFY2(script.transcript().at(0).text.contains(QStringLiteral("kein Dateimanager")),
                 qPrintable(script.transcript().at(0).text));
        QVERIFY(script.transcript().at(0).text.contains(QDir::toNativeSeparators(folder.path())));
        QVERIFY2(script.transcript().at(1).text.contains(QStringLiteral("kein Internetbrowser")),
                 qPrintable(script.transcript().at(1).text));
        QVERIFY(script.transcript().at(1).text.contains(QStringLiteral("https://example.org/a?b=%3Cc%3E")));
        QVERIFY(!desktop.started());
    }

    // Without a desktop (the tests' offscreen platform, no helper folder)
    // nothing starts an application: a file, a folder and an address no
    // handler takes are never Opened; an address a URL handler takes is.
    void withoutDesktopOnlyAHandlerTakes()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("brief.pdf"));
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.close();
        const QUrl address(QStringLiteral("https://example.org/"));
        QCOMPARE(outcomeOf(DesktopHandOff::forPath(file)), Outcome::NoApplication);
        QCOMPARE(outcomeOf(DesktopHandOff::forPath(folder.path())), Outcome::NoApplication);
        QCOMPARE(outcomeOf(DesktopHandOff::forAddress(address)), Outcome::NoApplication);

        UrlTaker taker;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &taker, "open");
        const Outcome taken = outcomeOf(DesktopHandOff::forAddress(address));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(taken, Outcome::Opened);
        QCOMPARE(taker.taken, QList<QUrl>{address});
    }
};

FENU_TEST_MAIN(DesktopHandOffTest)
#include "tst_desktophandoff.moc"
