/*
 * Answers the user-account functions locally, without contacting an account. The fetch of notices
 * appends one line to the protocol file, tells the user that there are none and returns a fixed
 * status; the send state and the set-up do not touch the protocol.
 */
#include "elster/filing/kvooxutaxgui.h"

#include "base/files/userfile.h"
#include "gui/message/vnmessagebox.h"

#include <QDateTime>

#include <unistd.h>

// The parent is only kept as the owner window of the message box and must outlive this object's
// calls.
kvoOXUTaxGui::kvoOXUTaxGui(QWidget* parent, const QString& logFile) : m_parent(parent), m_logFile(logFile)
{
}

int kvoOXUTaxGui::oxuGetAssessment(int besitzer, const QString& accountId, const QString& caseId)
{
    const QByteArray line = QStringLiteral("%1 Steuerbescheid-Abruf über das Benutzerkonto %2, Fall %3, Person %4: "
                                           "das Konto enthält keine Steuerbescheide\n")
                                .arg(QDateTime::currentDateTime().toString(Qt::ISODate), accountId, caseId)
                                .arg(besitzer)
                                .toUtf8();
    const int descriptor = KvoPlatformApi::UserFile::openForAppend(m_logFile);
    // The protocol does not decide the outcome: if the file cannot be opened or written, the user
    // still gets the same message and the caller the same status.
    if (descriptor >= 0) {
        const ssize_t written = ::write(descriptor, line.constData(), size_t(line.size()));
        Q_UNUSED(written)
        ::close(descriptor);
    }
    kvoMessageHinweis(m_parent,
                      QStringLiteral("<p>In Ihrem Benutzerkonto liegen keine Steuerbescheide vor. Steuerbescheide "
                                     "erhalten Sie über ELSTER zu den Erklärungen, die Sie über ELSTER abgegeben "
                                     "haben.</p>"),
                      false, QStringLiteral("Steuerbescheid abrufen"));
    return KeineBescheide;
}

int kvoOXUTaxGui::oxuGetSendResult(int, const QString&, bool)
{
    return 0;
}

void startOXUEinrichtung(QWidget* parent, OXUEinrichtungStartpoint)
{
    kvoMessageHinweis(parent, QStringLiteral("Die Abgabe über ein Benutzerkonto wird in diesem Programm nicht angeboten; "
                                             "bitte geben Sie Ihre Erklärung per ELSTER ab."));
}
