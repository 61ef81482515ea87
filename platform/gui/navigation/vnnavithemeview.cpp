#include "gui/navigation/vnnavithemeview.h"

#include "gui/navigation/vnnavifiltermodel.h"
#include "gui/navigation/vnnavimodel.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

vnNaviThemeView::vnNaviThemeView(QWidget* parent, vnNaviNodeFilter filter)
    : vnNaviView(parent, std::move(filter)), m_tree(new QTreeView(this))
{
    setObjectName(QStringLiteral("vnNaviThemeView"));
    m_tree->setObjectName(QStringLiteral("naviTree"));
    m_tree->header()->hide();
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setModel(shownNodes());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    const auto open = [this](const QModelIndex& index) { openNode(index.data(vnNaviModel::DlgPathRole).toString()); };
    connect(m_tree, &QTreeView::activated, this, open);
    connect(m_tree, &QTreeView::clicked, this, open);
    rebuild();
}

QString vnNaviThemeView::selectedDlgPath() const
{
    return m_tree->currentIndex().data(vnNaviModel::DlgPathRole).toString();
}

bool vnNaviThemeView::selectNode(const QString& dlgPath)
{
    const QModelIndex node = shownNodes()->indexOfDlgPath(dlgPath);
    if (!node.isValid())
        return false;
    const QSignalBlocker blocker(m_tree);
    m_tree->setCurrentIndex(node);
    m_tree->scrollTo(node);
    return true;
}
