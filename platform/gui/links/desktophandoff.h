#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QProcess;
class QTimer;

// One hand-off of a file, a folder, an address or a new e-mail to the
// desktop, through the freedesktop helpers found on PATH ("xdg-mime",
// "xdg-open", "xdg-email"; started with an argument list, never a shell).
// It first asks which application the desktop keeps for the type
// ("xdg-mime query default <type>"). With none, a web address goes to the
// desktop's fallback browser ($BROWSER, program names only, the address as
// the one argument); anything else ends the hand-off before any helper
// runs. Otherwise the helper starts, and its end is watched without
// blocking the window:
//   exit status 0                          Opened
//   another status, a crash, no start      Failed
//   still running when the wait is over    Opened: a desktop without an
//                                          opener of its own keeps the helper
//                                          waiting on the application it
//                                          started, which already shows the
//                                          file, the address or the new mail
//                                          (a mail is waited for only briefly)
// On a platform without a desktop (offscreen, minimal) no application can
// take a file or a folder (NoApplication); an address or a mail is Opened
// only when a URL handler set for its scheme (QDesktopServices::setUrlHandler,
// as tests do) took it.
// The object ends itself once its helper has ended.
class DesktopHandOff : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { Running, Opened, NoApplication, Failed };
    Q_ENUM(Outcome)
    enum class Kind { File, Folder, Address, Mail };

    struct Mail
    {
        QString subject;
        QString body;
        QString attachment; // a file path or empty
        QString recipient;
    };

    // Not started yet: connect to finished, then start(). A local path that
    // is a folder is handed over as a folder.
    static DesktopHandOff* forPath(const QString& absolutePath);
    static DesktopHandOff* forAddress(const QUrl& address);
    static DesktopHandOff* forMail(const Mail& mail);

    // finished may come before start returns (no desktop, no helper).
    void start();

    Kind kind() const { return m_kind; }
    Outcome outcome() const { return m_outcome; }
    // The path or the address as it was handed over.
    QString target() const { return m_target; }
    // The MIME type asked for ("application/pdf", "x-scheme-handler/https").
    QString type() const { return m_type; }

    // Tests: the helpers come from this folder only, also on a platform
    // without a desktop (empty: PATH, and QDesktopServices without a
    // desktop); how long a started helper is waited for (0: the default).
    static void setHelperFolderForTests(const QString& folder);
    static void setWaitForTests(int milliseconds);

signals:
    void finished(DesktopHandOff::Outcome outcome);

private:
    DesktopHandOff(Kind kind, const QString& target, const QString& type, const QStringList& helperArguments);

    QString helper(const QString& name) const;
    void queryFinished();
    void startHelper();
    void runHelper(const QString& program, const QStringList& arguments);
    void noApplication();
    QString fallbackBrowser() const;
    void helperEnded(bool normalExit, int exitCode);
    void waitOver();
    void finish(Outcome outcome);
    bool handOverWithoutDesktop();

    Kind m_kind;
    QString m_target;
    QString m_type;
    QStringList m_helperArguments;
    Outcome m_outcome = Outcome::Running;
    QProcess* m_query = nullptr;
    QProcess* m_helper = nullptr;
    QTimer* m_wait = nullptr;
};
