#include "services/bescheidpruefung/steps/bescheidpruefunganerkannttext.h"

#include "core/data/eurotype.h"
#include "core/macro/macrotext.h"
#include "gui/application/vnbusinessversion.h"

namespace KVO {

QString bescheidAnerkanntText(const QString& vergleich, bool refund, const EuroType& amount)
{
    QString text = QStringLiteral("<p><font style=\"font-size:16px;\">$SEMIBOLD_ON()Alles anerkannt!$SEMIBOLD_OFF()</font></p>")
                   + QStringLiteral("<p>") + vergleich + QStringLiteral("</p>");
    const bool business = vn_isBusinessversion();
    if (refund) {
        if (!business)
            text += QStringLiteral("<p>Freuen Sie sich, das Finanzamt überweist Ihnen %1 auf Ihr Konto.</p>");
        text += QStringLiteral("<br><font style=\"font-size:16px;\"><table width=\"100%\"><tr><td width=\"70%\">"
                               "$SEMIBOLD_ON()Erstattung:$SEMIBOLD_OFF()</td><td width=\"30%\" align=\"right\"><font "
                               "color=\"green\">$SEMIBOLD_ON()%1$SEMIBOLD_OFF()</font></td></tr></table></font>");
    } else {
        if (!business)
            text += QStringLiteral("<p>Es bleibt bei einer Nachzahlung von %1.</p>");
        text += QStringLiteral("<br><font style=\"font-size:16px;\"><table width=\"100%\"><tr><td width=\"70%\">"
                               "$SEMIBOLD_ON()Nachzahlung:$SEMIBOLD_OFF()</td><td width=\"30%\" align=\"right\"><font "
                               "color=\"red\">$SEMIBOLD_ON()%1$SEMIBOLD_OFF()</font></td></tr></table></font>");
    }
    // The amount goes in after the macros, as it stands.
    return vn_replaceMacroText(text).arg(amount.getText(2, EuroType::Grouped | EuroType::CurrencySign));
}

} // namespace KVO
