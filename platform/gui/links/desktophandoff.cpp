#include "gui/links/desktophandoff.h"

#include "base/log/vnlog.h"
#include "kvoservices/interaction/qtuserinteraction.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// How long "xdg-mime" may take, and a helper for a file, a folder or an
// address before it counts as having started the application.
constexpr int kWaitMs = 30000;
// A mail helper still running after this waits on the mail program, which
// already shows the new mail (a desktop without an opener of its own).
constexpr int kMailWaitMs = 3000;
// "xdg-mime query default" answers with one desktop file name.
constexpr qint64 kMaxQueryAnswerBytes = 4096;

QString& helperFolder()
{
    static QString folder;
    return folder;
}

int& waitForTests()
{
    static int milliseconds = 0;
    return milliseconds;
}

QUrl mailtoUrl(const DesktopHandOff::Mail& mail)
{
    return QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(mail.recipient, "@") + "?subject="
                                 + QUrl::toPercentEncoding(mail.subject) + "&body=" + QUrl::toPercentEncoding(mail.body),
                             QUrl::StrictMode);
}

QProcess* quietProcess(QObject* parent)
{
    auto* process = new QProcess(parent);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    return process;
}

} // namespace

DesktopHandOff::DesktopHandOff(Kind kind, const QString& target, const QString& type, const QStringList& helperArguments)
    : m_kind(kind), m_target(target), m_type(type), m_helperArguments(helperArguments)
{
}

DesktopHandOff* DesktopHandOff::forPath(const QString& absolutePath)
{
    const QFileInfo file(absolutePath);
    if (file.isDir())
        return new DesktopHandOff(Kind::Folder, absolutePath, QStringLiteral("inode/directory"), {absolutePath});
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    return new DesktopHandOff(Kind::File, absolutePath, type, {absolutePath});
}

DesktopHandOff* DesktopHandOff::forAddress(const QUrl& address)
{
    const QString text = QString::fromLatin1(address.toEncoded());
    return new DesktopHandOff(Kind::Address, text, QStringLiteral("x-scheme-handler/") + address.scheme().toLower(),
                              {text});
}

DesktopHandOff* DesktopHandOff::forMail(const Mail& mail)
{
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), mail.subject, QStringLiteral("--body"),
                          mail.body};
    if (!mail.attachment.isEmpty())
        arguments << QStringLiteral("--attach") << mail.attachment;
    // As the value of "--to" an address can never be read as an option.
    arguments << QStringLiteral("--to") << mail.recipient;
    return new DesktopHandOff(Kind::Mail, QString::fromLatin1(mailtoUrl(mail).toEncoded()),
                              QStringLiteral("x-scheme-handler/mailto"), arguments);
}

void DesktopHandOff::setHelperFolderForTests(const QString& folder)
{
    helperFolder() = folder;
}

void DesktopHandOff::setWaitForTests(int milliseconds)
{
    waitForTests() = milliseconds;
}

QString DesktopHandOff::helper(const QString& name) const
{
    if (!helperFolder().isEmpty())
        return QStandardPaths::findExecutable(name, {helperFolder()});
    return QStandardPaths::findExecutable(name);
}

bool DesktopHandOff::handOverWithoutDesktop()
{
    // Such a platform has no services that start an application: no file or
    // folder can be opened. An address or a mail is taken only by a URL
    // handler set for its scheme, and openUrl answers whether one took it;
    // nothing is started that could fail unseen.
    if (m_kind == Kind::File || m_kind == Kind::Folder)
        return false;
    const QUrl url = QUrl::fromEncoded(m_target.toLatin1(), QUrl::StrictMode);
    const bool taken = QDesktopServices::openUrl(url);
    if (!taken)
        vn_logWarning(QStringLiteral("Ohne Desktop nicht übergeben: %1").arg(m_target));
    return taken;
}

void DesktopHandOff::start()
{
    if (helperFolder().isEmpty() && KvoServices::QtUserInteraction::isWindowlessPlatform()) {
        finish(handOverWithoutDesktop() ? Outcome::Opened : Outcome::NoApplication);
        return;
    }
    m_wait = new QTimer(this);
    m_wait->setSingleShot(true);
    connect(m_wait, &QTimer::timeout, this, &DesktopHandOff::waitOver);
    const QString xdgMime = helper(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        vn_logWarning(QStringLiteral("xdg-mime fehlt: %1").arg(m_target));
        noApplication();
        return;
    }
    m_wait->start(kWaitMs);
    m_query = quietProcess(this);
    connect(m_query, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &DesktopHandOff::queryFinished);
    connect(m_query, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(Outcome::NoApplication);
    });
    m_query->start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), m_type});
}

void DesktopHandOff::queryFinished()
{
    if (m_outcome != Outcome::Running)
        return;
    const QString application =
        QString::fromLocal8Bit(m_query->read(kMaxQueryAnswerBytes)).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (m_query->exitStatus() != QProcess::NormalExit || m_query->exitCode() != 0 || application.isEmpty()) {
        noApplication();
        return;
    }
    vn_logInfo(QStringLiteral("An %1 übergeben (%2): %3").arg(application, m_type, m_target));
    startHelper();
}

QString DesktopHandOff::fallbackBrowser() const
{
    // The desktop's own fallback for web addresses: $BROWSER, a list of
    // program names separated by colons. Each is a program name only; the
    // address is its one argument, never part of a command line.
    const QString scheme = m_type.section(QLatin1Char('/'), 1);
    if (m_kind != Kind::Address || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    const QStringList names = qEnvironmentVariable("BROWSER").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        const QString program = QStandardPaths::findExecutable(name.trimmed());
        if (!program.isEmpty())
            return program;
    }
    return QString();
}

void DesktopHandOff::noApplication()
{
    const QString browser = fallbackBrowser();
    if (browser.isEmpty()) {
        vn_logWarning(QStringLiteral("Kein Programm für %1 eingerichtet: %2").arg(m_type, m_target));
        finish(Outcome::NoApplication);
        return;
    }
    vn_logInfo(QStringLiteral("An %1 übergeben ($BROWSER): %2").arg(browser, m_target));
    runHelper(browser, {m_target});
}

void DesktopHandOff::startHelper()
{
    const QString name = m_kind == Kind::Mail ? QStringLiteral("xdg-email") : QStringLiteral("xdg-open");
    const QString program = helper(name);
    if (program.isEmpty()) {
        vn_logWarning(QStringLiteral("An den Desktop nicht übergeben (%1 fehlt): %2").arg(name, m_target));
        finish(Outcome::Failed);
        return;
    }
    runHelper(program, m_helperArguments);
}

void DesktopHandOff::runHelper(const QString& program, const QStringList& arguments)
{
    m_helper = quietProcess(this);
    m_helper->setStandardOutputFile(QProcess::nullDevice());
    connect(m_helper, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus status) { helperEnded(status == QProcess::NormalExit, code); });
    connect(m_helper, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            helperEnded(false, -1);
    });
    m_helper->start(program, arguments);
    m_wait->start(waitForTests() > 0 ? waitForTests() : m_kind == Kind::Mail ? kMailWaitMs : kWaitMs);
}

void DesktopHandOff::helperEnded(bool normalExit, int exitCode)
{
    if (m_outcome == Outcome::Running) {
        if (!normalExit || exitCode != 0)
            vn_logWarning(QStringLiteral("Übergabe an den Desktop fehlgeschlagen (Status %1): %2")
                              .arg(normalExit ? exitCode : -1)
                              .arg(m_target));
        finish(normalExit && exitCode == 0 ? Outcome::Opened : Outcome::Failed);
    }
    deleteLater();
}

void DesktopHandOff::waitOver()
{
    if (m_outcome != Outcome::Running)
        return;
    if (!m_helper) {
        m_query->disconnect(this);
        m_query->kill();
        vn_logWarning(QStringLiteral("Keine Antwort von xdg-mime: %1").arg(m_target));
        finish(Outcome::Failed);
        return;
    }
    // The helper stays watched until it ends, and the object with it.
    finish(Outcome::Opened);
}

void DesktopHandOff::finish(Outcome outcome)
{
    m_outcome = outcome;
    if (m_wait)
        m_wait->stop();
    emit finished(outcome);
    if (!m_helper || m_helper->state() == QProcess::NotRunning)
        deleteLater();
}
