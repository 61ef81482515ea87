#include "gui/links/vnmailto.h"

#include "gui/links/desktophandoff.h"

namespace {

vnMailProgram& mailProgram()
{
    static vnMailProgram program;
    return program;
}

} // namespace

void vn_mailTo(const QString& subject, const QString& body, const QString& attachment, const QString& recipient,
               QObject* context, const vnMailDone& done)
{
    if (mailProgram()) {
        mailProgram()(subject, body, attachment, recipient, done);
        return;
    }
    DesktopHandOff* handOff = DesktopHandOff::forMail({subject, body, attachment, recipient});
    QObject::connect(handOff, &DesktopHandOff::finished, context,
                     [done](DesktopHandOff::Outcome outcome) { done(outcome == DesktopHandOff::Outcome::Opened); });
    handOff->start();
}

void vn_setMailProgram(const vnMailProgram& program)
{
    mailProgram() = program;
}
