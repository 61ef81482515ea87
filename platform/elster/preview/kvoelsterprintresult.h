#pragma once

#include "gui/print/vnfviewtreenode.h"

#include <memory>

// What a print of e-filing data leaves: the page tree of the ELSTER package
// printed (none when nothing was printed). The tree is handed over once.
class kvoElsterPrintResult
{
public:
    kvoElsterPrintResult() = default;
    explicit kvoElsterPrintResult(std::unique_ptr<vnFviewTreeNode> tree) : m_tree(std::move(tree)) {}

    std::unique_ptr<vnFviewTreeNode> takeFviewTree() { return std::move(m_tree); }

private:
    std::unique_ptr<vnFviewTreeNode> m_tree;
};
