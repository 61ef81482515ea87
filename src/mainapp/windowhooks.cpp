#include "mainapp/windowhooks.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/data/datentyp.h"
#include "core/model/vnpath.h"
#include "elster/notices/bds003.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/mainwindow/autosave.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "imports/tree/vnimporttreedialog.h"
#include "mainapp/fenu.h"
#include "mainapp/fenuutility.h"
#include "plausi/kvolesezeichenflyout.h"
#include "plausi/kvoplausilisten.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kChildren = 1125;
constexpr int kPensions = 7534;
constexpr int kTaxpayer = 1075;
constexpr unsigned long kClosingDialogFlag = 8;
const char* const kNoComputation = "STEUERBERECHNUNG_NICHTDURCHFUEHREN";

// Dialogs whose data never feeds the tax computation: closed ranges of ids.
constexpr int kNoComputationIds[][2] = {
    {8082, 8082},   {17400, 17400}, {17402, 17402}, {17410, 17410}, {17412, 17412}, {17414, 17414},
    {17425, 17425}, {17427, 17427}, {17429, 17429}, {17440, 17449}, {17480, 17480}, {17485, 17485},
    {17490, 17490}, {17495, 17495}, {17501, 17501}, {17505, 17505}, {17510, 17510}, {17520, 17520},
    {17532, 17532}, {17549, 17549}, {17572, 17572}, {17700, 17700}, {17955, 17955}, {17960, 17960},
    {17965, 17965}, {22020, 22023},
};

bool feedsComputation(int childId)
{
    return std::none_of(std::begin(kNoComputationIds), std::end(kNoComputationIds),
                        [childId](const int(&range)[2]) { return childId >= range[0] && childId <= range[1]; });
}

bool among(std::initializer_list<int> ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A pension dialog on a notice's records leaves the computation alone, as
// does one without a record to look at.
bool pensionsOutsideComputation(const zWinDialog& dialog)
{
    const DatenBase* record = dialog.GetEditDatenPtr();
    const DatenBase* parent = record ? record->GetParentPtr() : nullptr;
    return !parent || parent->typeNumber() == Bds003_::kTypeNumber;
}

} // namespace

void WindowHooks::checkAfterDataSaved(zWinDialog* dialog)
{
    if (!dialog || !feedsComputation(dialog->childId()))
        return;
    if (dialog->childId() == kPensions && pensionsOutsideComputation(*dialog))
        return;
    const bool changed = !AutoSave::isInAutoSave() || dialog->controlHasChanged();
    if (!changed)
        return;
    const QVariant noComputation = dialog->property(kNoComputation);
    if (noComputation.isValid() && noComputation.toBool()) {
        if (ViewControllerBase* controller = m_window.getViewControllerBase())
            controller->dropFInhalt();
        return;
    }
    m_window.updateSteuerData();
}

void WindowHooks::checkGuiAfterClose(zWinDialog* dialog)
{
    int childId = 0;
    int windowMode = 0;
    bool flag = true;
    if (dialog) {
        childId = dialog->childId();
        windowMode = dialog->GetWinMode();
        flag = dialog->isFlag(kClosingDialogFlag);
    }
    // Later, from the event loop: the closing dialog is gone by then.
    QCoreApplication::postEvent(&m_window, new vnCheckGuiAfterCloseEvent(childId, windowMode, flag));
}

void WindowHooks::afterDialogClosed(int childId)
{
    if (among({1080, kChildren, 1160, 7529, kPensions}, childId)) {
        releaseEmptyRecords(childId);
        m_window.updateNaviTree();
        if (!m_window.hasViewer(AllPageViewers)) {
            if (!m_window.hasViewer(CentralViewer))
                m_window.selectDefaultViewer(false);
            m_window.updateToolbar();
        }
    } else if (among({0, 1045, 12000, 12800, 15000, 20000, 20100}, childId)) {
        refreshAfterDialog(true);
    } else if (childId == kTaxpayer) {
        refreshAfterDialog(false);
    } else if (childId == 1092) {
        m_window.updateToolbar();
    } else if (among({12640, 12655, 12735, 12780}, childId)) {
        m_window.updateEuerGui();
    }
}

void WindowHooks::refreshAfterDialog(bool naviTree)
{
    if (naviTree)
        m_window.updateNaviTree();
    if (!m_window.hasViewer(CentralViewer))
        m_window.selectDefaultViewer(false);
    if (!vn_isFormularerfassung())
        m_window.updateToolbar();
}

void WindowHooks::releaseEmptyRecords(int childId)
{
    if (childId != kChildren && childId != kPensions)
        return;
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer)
        return;
    const QString child = QStringLiteral("Ki_[M]\\Ki0000_");
    const QString pensionTaxpayer = QStringLiteral("Re_[M]\\Re0001_");
    const QString pensionSpouse = QStringLiteral("Re_[F]\\Re0001_");
    QStringList paths = childId == kChildren ? QStringList{child} : QStringList{pensionTaxpayer, pensionSpouse};

    // The dialog still on top keeps the record it shows.
    if (const zWinDialog* top = GetFensterStack(1)->GetTop()) {
        const vnPath topPath(top->getDlgPath());
        if (childId == kChildren && topPath.containsName(QStringLiteral("KI0001")))
            paths.removeAll(child);
        if (childId == kPensions && topPath.containsName(QStringLiteral("RE0002")))
            paths.removeAll(topPath.getBesitzer() == BesitzerFrau ? pensionSpouse : pensionTaxpayer);
    }
    for (const QString& path : paths) {
        DatenBase* record = steuer->GetDB(path, false, true, false, false);
        if (record && record->IstLeerAll())
            record->release();
    }
}

unsigned long WindowHooks::closePopups(unsigned long flags)
{
    unsigned long closed = 0;
    if (flags & kToolPopups) {
        SendQtWmCommand(m_window, CommandId::ClosePopovers, 0);
        closed |= kToolPopups;
    }
    if ((flags & kImportTreeDialog) && m_window.importTreeDialog()) {
        m_window.importTreeDialog()->close(false);
        m_window.setImportTreeDialog(nullptr);
        closed |= kImportTreeDialog;
    }
    return closed | m_window.vnCommonMainWindow::closePopups(flags);
}

void WindowHooks::closeFlyouts()
{
    WindowUtilities(m_window).closeToolbarOverlay();
    kvoLesezeichenFlyout::kill();
    kvoPlausilistenFlyout::kill();
}
