#include "gui/navigation/vnnavinode.h"

#include "interview/formcatalog.h"

vnNaviNode::vnNaviNode(const vnNaviBaseNode* baseNode, vnNaviNode* parent)
    : m_baseNode(baseNode), m_parent(parent)
{
}

vnNaviNode* vnNaviNode::getFirstChild() const
{
    return m_children.empty() ? nullptr : m_children.front().get();
}

vnNaviNode* vnNaviNode::getNextChild(const vnNaviNode* child) const
{
    for (std::size_t i = 0; i + 1 < m_children.size(); ++i) {
        if (m_children[i].get() == child)
            return m_children[i + 1].get();
    }
    return nullptr;
}

vnNaviNode* vnNaviNode::addChild(const vnNaviBaseNode* baseNode)
{
    m_children.push_back(std::make_unique<vnNaviNode>(baseNode, this));
    return m_children.back().get();
}

int vnNaviNode::getShowOwner() const
{
    const FormBinding binding = FormCatalog::instance().bind(getDlgPath());
    if (!binding.isValid())
        return BesitzerBeide;
    // A node written for the spouse stays hers; the tree's usual node of a
    // per-person form ([M]) shows whichever person its dialog shows.
    if (binding.form->isPerPerson())
        return binding.owner == BesitzerFrau ? BesitzerFrau : m_shownOwner;
    return binding.form->ownerDeclared ? binding.form->owner : BesitzerBeide;
}
