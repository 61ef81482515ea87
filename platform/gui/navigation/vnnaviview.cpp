#include "gui/navigation/vnnaviview.h"

#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/navigation/vnnavifiltermodel.h"
#include "gui/navigation/vnnavimodel.h"

vnNaviView::vnNaviView(QWidget* parent, vnNaviNodeFilter filter)
    : QWidget(parent), m_filter(std::move(filter)), m_model(new vnNaviModel(this)), m_shown(new vnNaviFilterModel(this))
{
    m_shown->setSourceModel(m_model);
    setObjectName(QStringLiteral("vnNaviView"));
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

QString vnNaviView::getOrderMode()
{
    // The views keep the program's own order.
    return QString();
}

void vnNaviView::openNode(const QString& dlgPath)
{
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    Verwaltung* stack = GetFensterStack(1);
    const zWinDialog* top = stack->GetTop();
    if (!factory || (top && vn_isSameDlgPath(top->getDlgPath(), dlgPath)) || !stack->saveTop())
        return;
    stack->KillAll();
    factory->openDialogByDlgPath(dlgPath);
    emit nodeOpened(dlgPath);
}

QString vn_getOrderMode()
{
    return vnNaviView::getOrderMode();
}
