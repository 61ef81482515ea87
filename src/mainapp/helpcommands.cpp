/*
 * Answers the help commands by turning a command id into something to show: a help page in the
 * window, a PDF manual given to the desktop's viewer, or a fly-out. For manuals, showManual
 * gathers the edition's facts from the global state and passes them to manualCode, which picks a
 * code from its arguments alone; the code then becomes the file name. Every handler returns 1,
 * even when nothing could be opened.
 */
#include "mainapp/helpcommands.h"

#include "mainapp/fenu.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/programvariant.h"
#include "gui/help/kvourteilflyout.h"
#include "gui/links/progexec.h"
#include "gui/message/vnmessagebox.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/ribbon/vnribbonview.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/zapp/zapph/vnevent.h"

namespace {

// The editions of the second product line whose manual 1609 opens as
// "handbuch", and those whose web manual 1611 has its own code.
const char* const kOwnManualEditions[] = {"NV_*_JEV*", "NV_*_OMRA", "NV_*_DISCOUNTER", "NV_*_VERLAG",
                                          "NV_STD_MIRKOVALENTA", "NV_STD_PALUNDRIKOS"};
const char* const kWebHandbuchEditions[] = {"*JEV*", "NV_*_DISCOUNTER", "NV_*_VERLAG", "NV_STD_PALUNDRIKOS"};
const char* const kWebGuideEditions[] = {"NV_STD_OMRA", "NV_STD_MIRKOVALENTA"};

// The array is taken by reference so that N is deduced: a pattern can be added to a list without
// keeping a count. The test stops at the first pattern that fits.
template <std::size_t N>
bool anyEdition(const char* const (&patterns)[N], const std::function<bool(const QString&)>& isEdition)
{
    return std::any_of(std::begin(patterns), std::end(patterns),
                       [&isEdition](const char* pattern) { return isEdition(QLatin1String(pattern)); });
}

} // namespace

int HelpCommands::helpForCommand(vnCommandEvt* evt)
{
    m_window.showHelp(int(evt->id()));
    return 1;
}

QString HelpCommands::manualCode(int id, int programKind, bool secondProductLine,
                                 const std::function<bool(const QString&)>& isEdition)
{
    switch (id) {
    case CommandId::ManualOfEdition:
        // The program kind decides before the product line and the edition: kind 18 gives "eur" in
        // the second product line too. Only kinds without a case go on to the checks below.
        switch (programKind) {
        case 1: return QStringLiteral("fabu");
        case 3: return QStringLiteral("freib");
        case 4: return QStringLiteral("rnst");
        case 6:
        case 18: return QStringLiteral("eur");
        default: break;
        }
        if (!secondProductLine)
            return QStringLiteral("hort");
        return anyEdition(kOwnManualEditions, isEdition) ? QStringLiteral("handbuch") : QStringLiteral("nuv");
    case CommandId::ManualOfProfit:
        return QStringLiteral("eur");
    case CommandId::ManualOnline:
        if (!secondProductLine)
            return QStringLiteral("horqfb");
        // The order matters: an edition that fits both web lists gets "Handbuch". The capital
        // differs from the "handbuch" of ManualOfEdition, and since the code becomes a file name,
        // the two are different files where the file system minds case.
        if (anyEdition(kWebHandbuchEditions, isEdition))
            return QStringLiteral("Handbuch");
        return anyEdition(kWebGuideEditions, isEdition) ? QStringLiteral("steuerratgeber") : QStringLiteral("nuvfb");
    default:
        return QString();
    }
}

// The manuals ship as PDF files in the folder "handbuch/" beside the
// program, made of the help's manual pages (resources/help/handbuch/
// handbuecher.tsv).
int HelpCommands::showManual(vnCommandEvt* evt)
{
    const QString code = manualCode(evt->id(), program_is(), GetGlobal()->isNUVVersion(),
                                    [](const QString& pattern) { return vnOptionsGlobal::isProg(pattern); });
    // Without this return an id of no manual would go on to ask for a file named just ".pdf".
    if (code.isEmpty()) {
        vn_logAssert(__FILE__, __LINE__, "%s", "done");
        return 1;
    }
    const ProgExec manual(code + QStringLiteral(".pdf"), QStringLiteral("handbuch"), QString(), 1, 2);
    // The PDF viewer takes a moment to show: the bar says the hand-off is
    // under way (a desktop without a viewer says so in a box).
    if (manual.succeeded())
        vn_statusHint(&m_window, QStringLiteral("Das Handbuch wird an Ihr PDF-Programm übergeben …"));
    // Reached after a success as well; whether there is an error to show is left to ProgExec.
    manual.showError(&m_window);
    return 1;
}

int HelpCommands::legalSources(vnCommandEvt*)
{
    static const QString control = QStringLiteral("fachRechtsquellen");
    // The casts give both branches one type, which the conditional needs for two different view
    // classes.
    vnRibbonViewBase* ribbon = vnOptionsGlobal::isComponent(ComponentSwitch::Toolbar)
                                   ? static_cast<vnRibbonViewBase*>(vnRibbonToolbarView::getInstance())
                                   : static_cast<vnRibbonViewBase*>(vnRibbonView::getInstance());
    // Without a ribbon, or when it has no such control, the fly-out is attached to the main window
    // instead.
    QWidget* anchor = ribbon ? ribbon->getControl(control) : nullptr;
    new kvoUrteilFlyout(anchor ? anchor : &m_window);
    return 1;
}
