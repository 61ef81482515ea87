#pragma once

#include "core/containers/declslist.h"
#include "core/model/besitzertype.h"
#include "core/model/identifikator.h"
#include "gui/print/druckseite.h"

#include <QString>

#include <memory>
#include <vector>

class FormularTypeBase;

// The page tree of the form viewers and the print dialog: groups (whose
// pages, computations) with the pages of the form contents below them, each
// page marked for printing or not. A group is marked when all its pages are.
class vnFviewTreeNode
{
public:
    // A group (no page) or a page.
    explicit vnFviewTreeNode(const QString& title, const Identifikator& page = Identifikator());
    ~vnFviewTreeNode();
    vnFviewTreeNode(const vnFviewTreeNode&) = delete;
    vnFviewTreeNode& operator=(const vnFviewTreeNode&) = delete;

    vnFviewTreeNode* addChild(std::unique_ptr<vnFviewTreeNode> child);
    int childCount() const { return int(m_children.size()); }
    vnFviewTreeNode* child(int row) const;
    vnFviewTreeNode* parent() const { return m_parent; }
    // The position among the parent's children; 0 for the root.
    int row() const;

    QString title() const { return m_title; }
    bool isPage() const { return m_page.isValid(); }
    const Identifikator& page() const { return m_page; }

    // Pages: their mark; groups: all their pages are marked (and they have one).
    bool isSelected() const;
    // Some but not all pages below are marked.
    bool isPartlySelected() const;
    // Marks the page, or every page below the group.
    void setSelected(bool selected);
    // Marks the pages of the owner below this node (BesitzerBeide: the
    // pages that belong to both).
    void setOwnerSelected(BesitzerType owner, bool selected);
    // The node of a page below this one (or this one); null when none.
    vnFviewTreeNode* find(const Identifikator& page);

    // Appends a page for every marked page below this node whose identifier
    // kind is idType (0: any) and whose owner fits (3: any; 1 or 2: that
    // person's and the joint pages); answers how many it appended. The e-filing
    // state and the further arguments are not read.
    int getSelected(declSlist<DruckSeite>* pages, int idType, int owner, int state, bool, bool, int) const;

private:
    QString m_title;
    Identifikator m_page;
    bool m_selected = false;
    vnFviewTreeNode* m_parent = nullptr;
    std::vector<std::unique_ptr<vnFviewTreeNode>> m_children;
};

// The page tree of the form contents (null contents: null), grouped by
// owner and kind, with the pages marked as the "Printer" options choose the
// persons ("AuswahlStpfl", "AuswahlGatte"; an option not set marks). The
// caller owns the tree.
vnFviewTreeNode* vn_buildAndInitFviewTree(const FormularTypeBase* content);
