#include "gui/links/vnmailto.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

constexpr int kHandOverMilliseconds = 5000;

vnMailProgram& mailProgram()
{
    static vnMailProgram program;
    return program;
}

int desktopMail(const QString& subject, const QString& body, const QString& attachment, const QString& recipient)
{
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!xdgEmail.isEmpty()) {
        QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"), body};
        if (!attachment.isEmpty())
            arguments << QStringLiteral("--attach") << attachment;
        // As the value of "--to" an address can never be read as an option.
        arguments << QStringLiteral("--to") << recipient;
        // Kept until it ends: xdg-email ends once the mail program has the
        // mail; one still running after the wait has it too (its window is
        // open) and cleans up after itself.
        auto* process = new QProcess;
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                         &QObject::deleteLater);
        process->start(xdgEmail, arguments);
        if (!process->waitForStarted()) {
            delete process;
            return 0;
        }
        if (!process->waitForFinished(kHandOverMilliseconds))
            return 1;
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 ? 1 : 0;
    }
    const QByteArray url = "mailto:" + QUrl::toPercentEncoding(recipient, "@") + "?subject="
                           + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
    return QDesktopServices::openUrl(QUrl::fromEncoded(url, QUrl::StrictMode)) ? 1 : 0;
}

} // namespace

int vn_mailTo(const QString& subject, const QString& body, const QString& attachment, const QString& recipient)
{
    if (mailProgram())
        return mailProgram()(subject, body, attachment, recipient);
    return desktopMail(subject, body, attachment, recipient);
}

void vn_setMailProgram(const vnMailProgram& program)
{
    mailProgram() = program;
}
