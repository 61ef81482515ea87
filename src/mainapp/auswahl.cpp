#include "mainapp/auswahl.h"
#include "mainapp/spousecommands.h"

#include "base/log/vnlog.h"
#include "core/commands/wmcommand.h"
#include "core/data/datentyp.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "elster/checks/kvoelsterversion.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/dlgframe.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/print/prtbase.h"
#include "mainapp/fenu.h"
#include "plausi/kvolesezeichenflyout.h"
#include "plausi/kvoplausilisten.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

// An input-check list of a command.
struct PlausiList
{
    int id;
    const char* text;
    int filterMode;
    int buttons;
    bool flag;
    bool asDialog;
};

// 1330's filter mode when ELSTER is supported.
constexpr int kFullCheckWithElster = 0x3f7801;

constexpr PlausiList kPlausiLists[] = {
    {1330, "$TR(Prüfung der Eingaben)", 0x3e7801, 31, false, false},
    {1331, "$TR(Prüfung der Eingaben) (Tipps und Hinweise)", 0x60001, 29, false, false},
    {1332, "$TR(Prüfung der Eingaben)  (Fehler)", 0x7001, 31, false, false},
    {1333, "$TR(Prüfung der Eingaben) (ELSTER)", 0x10002, 15, false, false},
    {1390, "$TR(Prüfung der Eingaben) (ELSTER)", 0x10002, 15, true, false},
    {1337, "Hinweise zu abgerufenen Belegen", 4, 31, true, true},
    {1210, "Übersicht der nicht markierten Themen", 0x80800, 31, false, false},
    {1212, "Übersicht der nicht bearbeiteten Themen", 16, 0xe01, true, true},
};

// The input check has run in this session after these.
constexpr int kPlausiDone[] = {1210, 1212, 1330, 1331};

// Re-posted as their target.
constexpr int kAliases[][2] = {
    {19472, 9232}, {19488, 9432}, {19504, 9464}, {19520, 9456}, {19536, 9504}, {19552, 9488}, {19560, 9528},
    {19720, 9528}, {19544, 9832}, {19584, 9424}, {19600, 9240}, {19512, 9296}, {9304, 9304},   {19608, 9400},
    {19616, 9512}, {19632, 9520}, {19648, 9344}, {19656, 9368}, {19664, 9392}, {19672, 9376}, {19680, 9616},
    {19688, 9624}, {19712, 9360}, {19704, 9552}, {19696, 9728}, {19976, 9760}, {19984, 9264}, {19992, 9744},
    {20000, 9808}, {20008, 9768}, {20016, 9272}, {20024, 9752}, {20032, 9288}, {20040, 9560},
};

constexpr int kToolDialogs[] = {9232, 9240, 9296, 9304, 9360, 9552, 9824};
constexpr int kNoticeDialogs[] = {9736, 9776};
constexpr int kPrintDialogs[] = {9264, 9272, 9288, 9344, 9352, 9368, 9376, 9384, 9392, 9400,
                                 9424, 9432, 9456, 9464, 9488, 9504, 9512, 9520, 9528, 9560,
                                 9616, 9624, 9632, 9728, 9744, 9752, 9760, 9768, 9808, 9832};
constexpr int kPrintFlagsWide[] = {9264, 9272, 9288, 9560, 9624, 9728, 9744, 9752, 9760, 9768, 9808};
constexpr int kPrintFlagsWideValue = 0x2f00a;
constexpr int kPrintFlagsValue = 0x2e802;
// The title of the paper-notice frame: a text the program names.
const bool paperNoticeTitleNamed = [] {
    vn_setMacroMapValue(QStringLiteral("BESCHEID_BUTTONTEXT_STARTPAPIERBESCHEID_NEU"),
                        QStringLiteral("Papierbescheid erfassen"));
    return true;
}();
// The gross-net calculator, of the taxpayer's or the spouse's wage: one tool.
constexpr int kGrossNetTaxpayer = 9440;
constexpr int kGrossNetSpouse = 9448;
// The same dialog under another id.
constexpr int kPrintDialogAlias = 9632;
constexpr int kPrintDialogAliasTarget = 9424;
constexpr int kSpouseParameter = 2;

template<std::size_t N>
bool among(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The dialog factory's frame settings while a tool dialog is built; given
// back however the build ends.
class FactorySettingsGuard
{
public:
    FactorySettingsGuard()
        : m_factory(vnDialogFactory::getDialogFactory()), m_statusbar(m_factory->getDlgFrameWithStatusbar()),
          m_winMode(m_factory->getDefaultWinMode())
    {
    }
    ~FactorySettingsGuard()
    {
        m_factory->setDefaultWinMode(m_winMode);
        m_factory->setDlgFrameWithStatusbar(m_statusbar);
    }
    FactorySettingsGuard(const FactorySettingsGuard&) = delete;
    FactorySettingsGuard& operator=(const FactorySettingsGuard&) = delete;

    vnDialogFactory* factory() const { return m_factory; }

private:
    vnDialogFactory* m_factory;
    bool m_statusbar;
    int m_winMode;
};

// Steps 1 to 2 before a tool dialog: a frame of the mode that is open lets
// its dialogs go; test runs close every dialog.
void prepareFrame(int winMode)
{
    Verwaltung* stack = GetFensterStack(1);
    if (DlgInfoFrame* frame = stack->findDlgInfoFrame(winMode))
        frame->closeDialogs(nullptr);
    if (vn_isAnyTest())
        stack->KillAll();
}

} // namespace

int ToolCalls::aliasTarget(int id)
{
    for (const auto& alias : kAliases) {
        if (alias[0] == id)
            return alias[1];
    }
    return 0;
}

int ToolCalls::printDialogFlags(int id)
{
    return among(kPrintFlagsWide, id) ? kPrintFlagsWideValue : kPrintFlagsValue;
}

int ToolCalls::call(vnCommandEvt* evt)
{
    const int id = evt->id();
    if (id == CommandId::Bookmarks)
        return bookmarks();
    if (std::any_of(std::begin(kPlausiLists), std::end(kPlausiLists), [id](const PlausiList& list) { return list.id == id; }))
        return inputCheck(id);
    if (id == CommandId::RootDialog || id == CommandId::NoticeCheckTaxpayer || id == CommandId::NoticeCheckSpouse)
        return rootDialog(id);
    if (among(kToolDialogs, id))
        return toolDialog(id, evt->parameter() == kSpouseParameter ? 2 : 1);
    if (among(kNoticeDialogs, id))
        return noticeDialog(id);
    if (id == kGrossNetTaxpayer || id == kGrossNetSpouse)
        return toolDialog(kGrossNetTaxpayer, id == kGrossNetSpouse ? 2 : 1);
    if (among(kPrintDialogs, id))
        return printDialog(id == kPrintDialogAlias ? kPrintDialogAliasTarget : id);
    if (const int target = aliasTarget(id)) {
        if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
            PostQtWmCommand(*mainWidget, unsigned(target), 0);
        return 1;
    }
    return 0;
}

int ToolCalls::bookmarks()
{
    KVO::NotizHelper::updateNumberOfNotizenLesezeichen();
    kvoLesezeichenFlyout::open(&m_window);
    return 1;
}

int ToolCalls::inputCheck(int id)
{
    if (among(kPlausiDone, id))
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), QStringLiteral("PlausiDoneInSession"),
                                                       OptionSection::Private);
    // The full check has run: the filing asks again only after a change.
    if (id == CommandId::InputCheck)
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::TechhelpGlobalplausiNeedupdate);
    Verwaltung* stack = GetFensterStack(1);
    // A dialog that refuses to store does not stop the check.
    if (id != CommandId::ElsterCheckFresh && stack->GetTop())
        stack->saveTop(false, false, true, false);
    QCoreApplication::processEvents();
    const PlausiList& list
        = *std::find_if(std::begin(kPlausiLists), std::end(kPlausiLists), [id](const PlausiList& entry) { return entry.id == id; });
    const int filterMode = id == CommandId::InputCheck && IsElsterSupported() ? kFullCheckWithElster : list.filterMode;
    const QString text = vn_replaceMacroText(QString::fromUtf8(list.text));
    if (id == CommandId::ElsterCheckFresh)
        kvoPlausilistenFlyout::kill();
    if (list.asDialog) {
        if (kvoPlausilistenDialog::GetFiltermode() != filterMode)
            kvoPlausilistenDialog::kill();
        kvoPlausilistenDialog::open(&m_window, text, filterMode, list.buttons, list.flag, false, 3);
    } else {
        if (kvoPlausilistenFlyout::GetFiltermode() != filterMode)
            kvoPlausilistenFlyout::kill();
        kvoPlausilistenFlyout::open(&m_window, text, filterMode, list.buttons, list.flag, false, 3);
    }
    return 1;
}

int ToolCalls::rootDialog(int id)
{
    GetFensterStack(1)->KillAll();
    if (id == CommandId::RootDialog) {
        if (!vn_buildRootDialog(id, 1))
            notBuilt(id);
        return 1;
    }
    const bool spouse = id == CommandId::NoticeCheckSpouse;
    const QString path = spouse ? QStringLiteral("NB[M]\\STLBDIALOG[1](2)") : QStringLiteral("NB[M]\\STLBDIALOG[0](1)");
    if (vnNaviTreeBase_* tree = vn_getNaviTree()) {
        if (const vnNaviNode* node = tree->getNode(path))
            vn_buildRootDialog(node);
        return 1;
    }
    vn_buildRootDialog(id, spouse ? 2 : 1);
    return 1;
}

int ToolCalls::toolDialog(int id, int owner)
{
    if (owner == kSpouseParameter && refuseWithoutSpouse(&m_window))
        return 1;
    prepareFrame(WinModeToolFrame);
    Verwaltung* stack = GetFensterStack(1);
    if (zWinDialog* top = stack->GetTop())
        top->DatenBase_Set(0);
    {
        FactorySettingsGuard settings;
        settings.factory()->setDlgFrameWithStatusbar(false);
        settings.factory()->setDefaultWinMode(WinModeToolFrame);
        const vnNaviBaseNode* node = settings.factory()->naviRootNode(nullptr, id, owner);
        if (!node)
            return notBuilt(id);
        zWinDialog* dialog = settings.factory()->buildDialogFromNode(nullptr, node, id);
        DlgInfoFrame* frame = stack->getTopDlgInfoFrame();
        if (dialog && frame) {
            KVO::Dialog::setWindowTitle(frame, vn_replaceMacroText(dialog->windowTitle()));
            frame->execAndClose();
        }
    }
    // The tool may have changed what the dialog underneath shows.
    if (zWinDialog* top = stack->GetTop()) {
        top->DatenBase_Get(0);
        top->setControlsToDefault();
    }
    return 1;
}

int ToolCalls::noticeDialog(int id)
{
    prepareFrame(WinModeToolFrame);
    FactorySettingsGuard settings;
    settings.factory()->setDlgFrameWithStatusbar(false);
    settings.factory()->setDefaultWinMode(WinModeToolFrame);
    const vnNaviBaseNode* node = settings.factory()->naviRootNode(nullptr, id, 1);
    if (!node)
        return notBuilt(id);
    zWinDialog* dialog = settings.factory()->buildDialogFromNode(nullptr, node, id);
    if (!dialog)
        kvo_logAssert("mainapp/auswahl", 365,
                      QStringLiteral("Dialog konnte nicht erzeugt werden - vnFhoMainWindow::Aufruf_von_Tools"));
    if (DlgInfoFrame* frame = GetFensterStack(1)->getTopDlgInfoFrame()) {
        KVO::Dialog::setWindowTitle(frame, vn_replaceMacroText(QStringLiteral("$MAP(BESCHEID_BUTTONTEXT_STARTPAPIERBESCHEID_NEU)")));
        frame->execAndClose();
    }
    return 1;
}

int ToolCalls::printDialog(int id)
{
    prepareFrame(WinModePrintFrame);
    {
        FactorySettingsGuard settings;
        settings.factory()->setDefaultWinMode(WinModePrintFrame);
        const vnNaviBaseNode* node = settings.factory()->naviRootNode(nullptr, id, 1);
        if (!node)
            return notBuilt(id);
        settings.factory()->buildDialogFromNode(nullptr, node, id);
    }
    DlgInfoFrame* frame = GetFensterStack(1)->findDlgInfoFrame(WinModePrintFrame);
    DlgFrame* inner = frame ? frame->getDlgFrame() : nullptr;
    zWinDialog* top = inner ? inner->getTop() : nullptr;
    if (!top)
        return 1;
    if (auto* printing = qobject_cast<PrtBase*>(top)) {
        printing->SetPrtDlgFlags(printDialogFlags(id));
        printing->applyPrtDlgFlags();
    }
    if (!top->windowTitle().isEmpty())
        KVO::Dialog::setWindowTitle(frame, top->windowTitle());
    top->parentDlgFrame()->modal();
    return 1;
}

int ToolCalls::notBuilt(int id)
{
    kvo_logAssert("mainapp/auswahl", __LINE__, QStringLiteral("Werkzeug %1 fehlt in der Navigation").arg(id));
    return 1;
}
