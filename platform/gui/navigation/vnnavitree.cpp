#include "gui/navigation/vnnavitree.h"

#include "core/case/projektindex.h"
#include "interview/formcatalog.h"
#include "interview/personenlist.h"

namespace {

std::unique_ptr<vnNaviTreeBase_>& heldTree()
{
    static std::unique_ptr<vnNaviTreeBase_> tree;
    return tree;
}

void copyChildren(const vnNaviBaseNode& from, vnNaviNode* to)
{
    for (int i = 0; i < from.childCount(); ++i)
        copyChildren(*from.childAt(i), to->addChild(from.childAt(i)));
}

void collect(const vnNaviNode* node, QList<vnNaviNode*>* list)
{
    for (vnNaviNode* child = node->getFirstChild(); child; child = node->getNextChild(child)) {
        list->append(child);
        collect(child, list);
    }
}

} // namespace

bool vn_isSameDlgPath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

vnNaviTreeBase_::vnNaviTreeBase_() = default;
vnNaviTreeBase_::~vnNaviTreeBase_() = default;

void vnNaviTreeBase_::rebuild(const vnNaviBaseNode* definitionRoot)
{
    clear();
    if (!definitionRoot)
        return;
    m_root = std::make_unique<vnNaviNode>(definitionRoot);
    copyChildren(*definitionRoot, m_root.get());
    for (vnNaviNode* node : nodes())
        m_byPath.insert(node->getDlgPath().toUpper(), node);
}

void vnNaviTreeBase_::rebuildForCurrentMode()
{
    rebuild(vnNaviBaseNode::getTree());
}

void vnNaviTreeBase_::clear()
{
    m_byPath.clear();
    m_root.reset();
}

vnNaviNode* vnNaviTreeBase_::getNode(const QString& dlgPath) const
{
    return m_byPath.value(dlgPath.toUpper());
}

vnNaviNode* vnNaviTreeBase_::getFormNode(const QString& dlgPath) const
{
    if (vnNaviNode* node = getNode(dlgPath))
        return node;
    const FormDef* form = FormCatalog::instance().form(dlgPath);
    return form && form->isPerPerson() ? getNode(FormCatalog::dialogPathFor(*form, BesitzerMann, 0)) : nullptr;
}

vnNaviNode* vnNaviTreeBase_::getNodeByDataPath(const vnPath& path, const vnNaviNode* start) const
{
    const vnNaviNode* from = start ? start : m_root.get();
    if (!from || !path.isValid())
        return nullptr;
    QList<vnNaviNode*> below;
    collect(from, &below);
    vnNaviNode* best = nullptr;
    for (vnNaviNode* node : below) {
        const vnPath& own = node->getDatapath();
        if (own.isValid() && path.startsWith(own) && (!best || own.count() > best->getDatapath().count()))
            best = node;
    }
    return best;
}

bool vnNaviTreeBase_::isShownPerPerson() const
{
    return PN(ProjektIndex::activeIndex(), 0)->beideEintragenFuerAbgabe();
}

QList<vnNaviNode*> vnNaviTreeBase_::nodes() const
{
    QList<vnNaviNode*> list;
    if (m_root)
        collect(m_root.get(), &list);
    return list;
}

void vnNaviTreeBase_::applyFilter(const vnNaviNodeFilter& filter)
{
    if (!m_root)
        return;
    m_root->setVisible(true);
    for (vnNaviNode* node : nodes())
        node->setVisible(node->getParent()->isVisible() && (!filter || filter(*node->getBaseNode())));
}

vnNaviTreeBase_* vnNaviTree_::getTree()
{
    return heldTree().get();
}

vnNaviTreeBase_* vn_getNaviTree()
{
    return vnNaviTree_::getTree();
}

void vn_setNaviTree(vnNaviTreeBase_* tree)
{
    if (heldTree().get() != tree)
        heldTree().reset(tree);
}

bool vnNaviTreeBase_::showInMainFilter(const QString& dlgPath, bool) const
{
    const vnNaviNode* node = getNode(dlgPath);
    return node && node->isVisible();
}
