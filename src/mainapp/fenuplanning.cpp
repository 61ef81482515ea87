#include "mainapp/fenuplanning.h"

#include "core/commands/wmcommand.h"
#include "gui/message/vnmessagebox.h"
#include "mainapp/fenu.h"
#include "ztools/zapp/zapph/vncommandid.h"

bool PlanningMode::check(bool silent)
{
    if (!m_active)
        return false;
    if (!silent) {
        const kvoMessageQuestion question(
            &m_window,
            QStringLiteral("$TR(Der_Planspielmodus) ist aktiviert. Zum Ausführen der gewählten Funktion"
                           " muss $TR(der_Planspielmodus) zunächst ausgeschaltet werden. Soll $TR(der_Planspielmodus)"
                           " jetzt ausgeschaltet und mit der gewählten Funktion fortgefahren werden?"),
            false, QStringLiteral("$TR(Planspielmodus) aktiv"));
        if (!question.isYes())
            return true;
    }
    SendQtWmCommand(m_window, CommandId::PlanningOff);
    return m_active;
}
