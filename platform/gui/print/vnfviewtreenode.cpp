#include "gui/print/vnfviewtreenode.h"

#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "interview/formularinhalt.h"
#include "interview/formularseiten.h"

#include <algorithm>

vnFviewTreeNode::vnFviewTreeNode(const QString& title, const Identifikator& page) : m_title(title), m_page(page)
{
}

vnFviewTreeNode::~vnFviewTreeNode() = default;

vnFviewTreeNode* vnFviewTreeNode::addChild(std::unique_ptr<vnFviewTreeNode> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

vnFviewTreeNode* vnFviewTreeNode::child(int row) const
{
    return row >= 0 && row < childCount() ? m_children[size_t(row)].get() : nullptr;
}

int vnFviewTreeNode::row() const
{
    if (!m_parent)
        return 0;
    const auto& siblings = m_parent->m_children;
    const auto at = std::find_if(siblings.begin(), siblings.end(), [this](const auto& node) { return node.get() == this; });
    return int(at - siblings.begin());
}

bool vnFviewTreeNode::isSelected() const
{
    if (isPage())
        return m_selected;
    return !m_children.empty()
           && std::all_of(m_children.begin(), m_children.end(), [](const auto& node) { return node->isSelected(); });
}

bool vnFviewTreeNode::isPartlySelected() const
{
    if (isPage() || isSelected())
        return false;
    return std::any_of(m_children.begin(), m_children.end(),
                       [](const auto& node) { return node->isSelected() || node->isPartlySelected(); });
}

void vnFviewTreeNode::setSelected(bool selected)
{
    m_selected = selected;
    for (const auto& node : m_children)
        node->setSelected(selected);
}

void vnFviewTreeNode::setOwnerSelected(BesitzerType owner, bool selected)
{
    if (isPage() && m_page.besitzer() == owner)
        m_selected = selected;
    for (const auto& node : m_children)
        node->setOwnerSelected(owner, selected);
}

vnFviewTreeNode* vnFviewTreeNode::find(const Identifikator& page)
{
    if (isPage() && m_page == page)
        return this;
    for (const auto& node : m_children) {
        if (vnFviewTreeNode* found = node->find(page))
            return found;
    }
    return nullptr;
}

int vnFviewTreeNode::getSelected(declSlist<DruckSeite>* pages, int idType, int owner, int state, bool first,
                                 bool second, int flags) const
{
    int count = 0;
    if (isPage() && m_selected && (idType == 0 || m_page.kind() == idType)) {
        const BesitzerType pageOwner = m_page.besitzer();
        if (owner == BesitzerBeide || pageOwner == owner || pageOwner == BesitzerBeide) {
            pages->append(new DruckSeite{m_page, m_title});
            ++count;
        }
    }
    for (const auto& node : m_children)
        count += node->getSelected(pages, idType, owner, state, first, second, flags);
    return count;
}

vnFviewTreeNode* vn_buildAndInitFviewTree(const FormularTypeBase* content)
{
    if (!content)
        return nullptr;
    auto root = std::make_unique<vnFviewTreeNode>(content->title());
    struct Group
    {
        QString title;
        vnFviewTreeNode* node = nullptr;
    };
    Group groups[] = {{QStringLiteral("Steuerpflichtige Person")},
                      {QStringLiteral("Ehegatte / Lebenspartner")},
                      {QStringLiteral("Gemeinsame Angaben")},
                      {QStringLiteral("Berechnungen und Übersichten")}};
    const auto groupOf = [&groups](const FormularSeite& page) -> Group& {
        if (page.kind() != FormularSeitenTabelle::ReturnForm)
            return groups[3];
        if (page.owner() == BesitzerMann)
            return groups[0];
        return page.owner() == BesitzerFrau ? groups[1] : groups[2];
    };
    // A group is made when its first page comes.
    for (const FormularSeite* page : content->allPages()) {
        Group& group = groupOf(*page);
        if (!group.node)
            group.node = root->addChild(std::make_unique<vnFviewTreeNode>(group.title));
        group.node->addChild(std::make_unique<vnFviewTreeNode>(page->title(), page->identifikator()));
    }
    root->setSelected(true);
    const QString printer = OptionSection::Printer;
    for (const auto& [key, owner] : {std::pair{OptionKey::AuswahlStpfl, BesitzerMann},
                                     std::pair{OptionKey::AuswahlGatte, BesitzerFrau}}) {
        if (vnOptionsGlobal::getOption(key, printer) && !vnOptionsGlobal::getBoolOption(key, printer))
            root->setOwnerSelected(owner, false);
    }
    return root.release();
}
