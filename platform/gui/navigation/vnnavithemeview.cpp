#include "gui/navigation/vnnavithemeview.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const int pathRole = Qt::UserRole;

QTreeWidgetItem* makeItem(const vnNaviNode* node)
{
    auto* item = new QTreeWidgetItem(QStringList(node->getTitle()));
    item->setData(0, pathRole, node->getDlgPath());
    item->setToolTip(0, node->getTitle());
    return item;
}

} // namespace

vnNaviThemeView::vnNaviThemeView(QWidget* parent, vnNaviNodeFilter filter)
    : vnNaviView(parent, std::move(filter)), m_tree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("vnNaviThemeView"));
    m_tree->setObjectName(QStringLiteral("naviTree"));
    m_tree->header()->hide();
    m_tree->setColumnCount(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { openNode(item->data(0, pathRole).toString()); });
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { openNode(item->data(0, pathRole).toString()); });
    rebuild();
}

void vnNaviThemeView::fill(const vnNaviTreeBase_* tree)
{
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    for (const vnNaviNode* topic : visibleTopics(tree)) {
        QTreeWidgetItem* topicItem = makeItem(topic);
        for (const vnNaviNode* form : visibleChildren(topic))
            topicItem->addChild(makeItem(form));
        m_tree->addTopLevelItem(topicItem);
    }
}

QString vnNaviThemeView::selectedDlgPath() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->data(0, pathRole).toString() : QString();
}

bool vnNaviThemeView::selectNode(const QString& dlgPath)
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (vn_isSameDlgPath((*it)->data(0, pathRole).toString(), dlgPath)) {
            const QSignalBlocker blocker(m_tree);
            m_tree->setCurrentItem(*it);
            m_tree->scrollToItem(*it);
            return true;
        }
    }
    return false;
}
