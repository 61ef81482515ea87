#include "gui/links/vnmailto.h"

#include "gui/links/desktophandoff.h"

namespace {

vnMailProgram& mailProgram()
{
    static vnMailProgram program;
    return program;
}

} // namespace

int vn_mailTo(const QString& subject, const QString& body, const QString& attachment, const QString& recipient)
{
    if (mailProgram())
        return mailProgram()(subject, body, attachment, recipient);
    const DesktopHandOff::Outcome outcome =
        DesktopHandOff::startAndWait(DesktopHandOff::forMail({subject, body, attachment, recipient}));
    return outcome == DesktopHandOff::Outcome::Opened ? 1 : 0;
}

void vn_setMailProgram(const vnMailProgram& program)
{
    mailProgram() = program;
}
