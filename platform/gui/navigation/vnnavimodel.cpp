#include "gui/navigation/vnnavimodel.h"

#include "core/case/caserevision.h"
#include "core/model/datenbase.h"
#include "gui/navigation/vnduestatus.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/style/vnicons.h"
#include "gui/util/modelchanges.h"

struct vnNaviModel::Item
{
    QString title;
    QString dlgPath;
    bool visible = true;
    // Where the node's data live; the mark of data taken over (editing
    // status 5) is read from the case when shown, as a load may set it
    // after the tree was taken.
    QStringList dataPaths;
    const Item* parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<Item>> children;

    void addChildrenOf(const vnNaviNode* node)
    {
        for (int i = 0; i < node->childCount(); ++i) {
            Item* item = add(node->childAt(i));
            item->addChildrenOf(node->childAt(i));
        }
    }

    // The forms below the node without their topics: the nodes that have
    // no children of their own; a hidden topic hides its forms.
    void addFormsOf(const vnNaviNode* node, bool visible)
    {
        for (int i = 0; i < node->childCount(); ++i) {
            const vnNaviNode* child = node->childAt(i);
            if (child->childCount() == 0)
                add(child)->visible = visible && child->isVisible();
            else
                addFormsOf(child, visible && child->isVisible());
        }
    }

    Item* add(const vnNaviNode* node)
    {
        auto item = std::make_unique<Item>();
        item->title = node->getTitle();
        item->dlgPath = node->getDlgPath();
        item->visible = node->isVisible();
        item->dataPaths = vn_dataPathsOfNode(node);
        item->parent = this;
        item->row = int(children.size());
        children.push_back(std::move(item));
        return children.back().get();
    }
};

vnNaviModel::vnNaviModel(QObject* parent) : QAbstractItemModel(parent), m_root(std::make_unique<Item>())
{
    // The marks are looked up when shown: the views show them anew.
    connect(&CaseRevision::notifier(), &CaseRevision::moved, this,
            [this] { vn_emitDataChangedBelow(*this, QModelIndex(), {Qt::DecorationRole}); });
}

vnNaviModel::~vnNaviModel() = default;

void vnNaviModel::setTree(const vnNaviTreeBase_* tree)
{
    beginResetModel();
    m_root = std::make_unique<Item>();
    if (tree && tree->getRoot()) {
        if (vnNaviBaseNode::getOrderMode() == vnNaviView::formsAloneOrderMode())
            m_root->addFormsOf(tree->getRoot(), true);
        else
            m_root->addChildrenOf(tree->getRoot());
    }
    endResetModel();
}

const vnNaviModel::Item* vnNaviModel::itemOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<const Item*>(index.internalPointer()) : m_root.get();
}

QModelIndex vnNaviModel::index(int row, int column, const QModelIndex& parent) const
{
    const Item* item = itemOf(parent);
    if (column != 0 || row < 0 || row >= int(item->children.size()))
        return QModelIndex();
    return createIndex(row, column, item->children[std::size_t(row)].get());
}

QModelIndex vnNaviModel::parent(const QModelIndex& child) const
{
    const Item* parent = child.isValid() ? itemOf(child)->parent : nullptr;
    if (!parent || parent == m_root.get())
        return QModelIndex();
    return createIndex(parent->row, 0, const_cast<Item*>(parent));
}

int vnNaviModel::rowCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : int(itemOf(parent)->children.size());
}

int vnNaviModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant vnNaviModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Item* item = itemOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return item->title;
    case DlgPathRole: return item->dlgPath;
    case VisibleRole: return item->visible;
    case Qt::DecorationRole:
        switch (vn_markedEditingStatus(item->dataPaths)) {
        case DatenBase::TakenOver: return vn_iconForKey(QStringLiteral("ICON_DUE"));
        case DatenBase::Generated: return vn_iconForKey(QStringLiteral("ICON_GENERIERT"));
        case DatenBase::Entered: return vn_iconForKey(QStringLiteral("ICON_AUSGEFUELLT"));
        default: return QVariant();
        }
    default: return QVariant();
    }
}
