#include "gui/navigation/vnnaviview.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/navigation/vnduestatus.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/navigation/vnnavifiltermodel.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavimodel.h"
#include "gui/style/vnstyle.h"

vnNaviView::vnNaviView(QWidget* parent, vnNaviNodeFilter filter)
    : QWidget(parent), m_filter(std::move(filter)), m_model(new vnNaviModel(this)), m_shown(new vnNaviFilterModel(this))
{
    m_shown->setSourceModel(m_model);
    setObjectName(QStringLiteral("vnNaviView"));
    vn_styleContainer(this);
    // The view marks the dialog that shows, however it was opened.
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
        connect(factory, &vnMainWidgetFactory::dialogOpened, this, &vnNaviView::selectNode);
}

vnNaviTreeBase_* vnNaviView::getTree() const
{
    return vn_getNaviTree();
}

void vnNaviView::rebuild()
{
    vnNaviTreeBase_* tree = getTree();
    if (tree)
        tree->applyFilter(m_filter);
    m_model->setTree(tree);
    topicsChanged();
}

void vnNaviView::updateTree()
{
    const QString selected = selectedDlgPath();
    rebuild();
    if (!selected.isEmpty())
        selectNode(selected);
}

namespace {

const QString kOtherOrder = QStringLiteral("sp");

QString& orderMode()
{
    static QString mode;
    return mode;
}

} // namespace

QString vnNaviView::getOrderMode()
{
    return orderMode();
}

void vnNaviView::setOrderModeById(int id)
{
    if (applyOrderMode(id))
        updateTree();
}

bool vnNaviView::applyOrderMode(int id)
{
    if (id != OwnOrder && id != OtherOrder && id != FormsAlone)
        return false;
    orderMode() = id == OtherOrder ? kOtherOrder : id == FormsAlone ? formsAloneOrderMode() : QString();
    vnNaviBaseNode::setOrderMode(orderMode());
    // The form entry lasts as long as the order; it is not kept for the
    // next start, which begins in the program's own order.
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(id == FormsAlone ? 1 : 0), OptionKey::Formularerfassung);
    return true;
}

QString vnNaviView::selectedTopicPath() const
{
    const vnNaviTreeBase_* tree = getTree();
    const vnNaviNode* node = tree ? tree->getNode(selectedDlgPath()) : nullptr;
    while (node && node->getParent() && node->getParent() != tree->getRoot())
        node = node->getParent();
    return node ? node->getDlgPath() : QString();
}

void vnNaviView::setEditingStatusForAllChildsToFilled(const vnNaviNode* node)
{
    if (!node)
        return;
    vn_setEditingStatusAllNodes(node, DatenBase::Entered);
    updateTree();
}

void vnNaviView::setEditingStatusForAllChildsToGeneratedOrVast(const vnNaviNode* node)
{
    if (!node)
        return;
    vn_setEditingStatusAllNodes(node, DatenBase::TakenOver);
    updateTree();
}

QList<vnNaviView::Step> vnNaviView::shownSteps() const
{
    QList<Step> steps;
    for (int topic = 0; topic < m_shown->rowCount(); ++topic) {
        const QModelIndex topicIndex = m_shown->index(topic, 0);
        const int forms = m_shown->rowCount(topicIndex);
        if (forms == 0)
            steps.append({topic, topicIndex.data(vnNaviModel::DlgPathRole).toString()});
        for (int form = 0; form < forms; ++form)
            steps.append({topic, m_shown->index(form, 0, topicIndex).data(vnNaviModel::DlgPathRole).toString()});
    }
    return steps;
}

int vnNaviView::selectedStep(const QList<Step>& steps) const
{
    const QString selected = selectedDlgPath();
    for (int i = 0; i < steps.size(); ++i) {
        if (vn_isSameDlgPath(steps.at(i).dlgPath, selected))
            return i;
    }
    return -1;
}

void vnNaviView::openStep(int direction, bool byTopic)
{
    const QList<Step> steps = shownSteps();
    const int current = selectedStep(steps);
    int target = current + direction;
    if (current < 0)
        target = direction > 0 ? 0 : -1;
    else if (byTopic) {
        // The first form of the neighbouring topic.
        const int topic = steps.at(current).topic + direction;
        target = -1;
        for (int i = 0; i < steps.size() && target < 0; ++i) {
            if (steps.at(i).topic == topic)
                target = i;
        }
    }
    if (target < 0 || target >= steps.size() || steps.at(target).dlgPath.isEmpty())
        return;
    openNode(steps.at(target).dlgPath);
}

void vnNaviView::openNext()
{
    openStep(1, false);
}

void vnNaviView::openPrev()
{
    openStep(-1, false);
}

void vnNaviView::openNextIssue()
{
    openStep(1, true);
}

void vnNaviView::openPrevIssue()
{
    openStep(-1, true);
}

void vnNaviView::openNextTheme()
{
    openStep(1, true);
}

void vnNaviView::openPrevTheme()
{
    openStep(-1, true);
}

void vnNaviView::openNode(const QString& dlgPath)
{
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    Verwaltung* stack = GetFensterStack(1);
    const zWinDialog* top = stack->GetTop();
    if (!factory || (top && vn_isSameDlgPath(top->getDlgPath(), dlgPath)))
        return;
    // The user stays to correct an entry: the tree shows the form on screen again.
    if (!stack->leaveTop()) {
        selectNode(top->getDlgPath());
        return;
    }
    stack->KillAll();
    factory->openDialogByDlgPath(dlgPath);
    emit nodeOpened(dlgPath);
}

QString vn_getOrderMode()
{
    return vnNaviView::getOrderMode();
}
