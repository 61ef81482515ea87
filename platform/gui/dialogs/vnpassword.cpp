#include "gui/dialogs/vnpassword.h"

#include "core/case/casepassword.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/ini/fenuini.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QFileInfo>

namespace {

const QString kTitle = QStringLiteral("Passwort");

// The typed text; a null text when the question was cancelled.
QString askHidden(QWidget* parent, const QString& text)
{
    KvoServices::UserRequest request;
    request.kind = KvoServices::AskKind::Password;
    request.parent = parent;
    request.title = kTitle;
    request.text = text;
    const KvoServices::UserAnswer answer = KvoServices::UserInteraction::current().ask(request);
    return answer.given ? (answer.text.isNull() ? QStringLiteral("") : answer.text) : QString();
}

bool fits(const QString& digest, const QString& password)
{
    const KvoServices::WaitCursor wait;
    return CasePassword::matches(digest, password) || isSuperPassword(password);
}

QString questionText(const QString& file)
{
    const QString name = QFileInfo(file).completeBaseName();
    return name.isEmpty() ? QStringLiteral("Die Datei ist durch ein Passwort geschützt. Bitte geben Sie das Passwort ein:")
                          : QStringLiteral("Die Datei \"%1\" ist durch ein Passwort geschützt. Bitte geben Sie das "
                                           "Passwort ein:")
                                .arg(name);
}

int askPasswordFor(QWidget* parent, const QString& text, const QString& digest)
{
    if (digest.isEmpty())
        return PasswordNotNeeded;
    const QString question = questionText(text);
    for (int attempt = 0; attempt < kPasswordAttempts; ++attempt) {
        const QString prompt = attempt == 0
            ? question
            : QStringLiteral("Das Passwort ist falsch.\n") + question;
        const QString password = askHidden(parent, prompt);
        if (password.isNull())
            return PasswordCancelled;
        if (fits(digest, password))
            return PasswordAccepted;
    }
    kvoMessageError(parent, KvoServices::MessageText(QStringLiteral("Das Passwort ist falsch. Die Datei wird nicht "
                                                                    "geöffnet."))
                                .withFileName(text));
    return PasswordWrong;
}

} // namespace

int askPassword(QWidget* parent, const QString& text)
{
    QString digest = CasePassword::vettedDigest();
    if (digest.isEmpty())
        digest = CasePassword::digestOf(GetSteuerPtr(ProjektIndex::activeIndex()));
    return askPasswordFor(parent, text, digest);
}

int askPassword(QWidget* parent, const QString& text, ProjektIndex slot)
{
    return askPasswordFor(parent, text, CasePassword::digestOf(GetSteuerPtr(slot)));
}

bool isSuperPassword(const QString& password)
{
    // Never from the user's own ini file: one line there would open every
    // protected case.
    const FenuIni installation(FenuIni::getDefaultMainSection(), FenuIni::systemIniPath());
    return CasePassword::matches(installation.getString(QStringLiteral("MasterPasswortDigest")), password);
}

void setPassword(QWidget* window)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer || !CasePassword::digestOf(steuer).isEmpty()
        || steuer->property(CasePassword::kProtectionProperty).toQString() != CasePassword::kProtectionOn)
        return;
    for (;;) {
        const QString password = askHidden(window, QStringLiteral("Bitte geben Sie das Passwort für die Datei ein:"));
        const QString repeated = password.isEmpty()
            ? QString()
            : askHidden(window, QStringLiteral("Bitte wiederholen Sie das Passwort:"));
        if (repeated.isNull()) {
            CasePassword::setPassword(steuer, QString());
            return;
        }
        if (repeated == password) {
            const KvoServices::WaitCursor wait;
            CasePassword::setPassword(steuer, password);
            return;
        }
        kvoMessageError(window, QStringLiteral("Die beiden Passwörter stimmen nicht überein."));
    }
}
