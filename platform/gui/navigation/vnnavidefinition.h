#pragma once

#include "gui/navigation/vnnavibasenode.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

// The navigation definition: per program mode a tree of topics and their
// forms, and the dialog that "DEFAULTDLG" opens. The program reads it from
// the resource ":/navigation/navigation.json" (resources/navigation/).
//
// Format (JSON, UTF-8):
//   {
//     "forms": {                               the forms, one entry each
//       "<dialog path>": { "id": <int>, "title": "<text>",
//                          "datapath": "<data path>", "video": <int> }
//     },
//     "trees": [
//       { "name": "<text>",                    names the tree in messages
//         "modes": ["0x10037", ...],           program modes it serves: numbers
//                                              or hex texts; a mask serves each
//                                              of its bits
//         "default": "<dialog path>",          what "DEFAULTDLG" opens
//         "topics": [
//           { "id": <int>, "key": "<dialog path>", "title": "<text>",
//             "datapath": "<data path>", "video": <int>,
//             "forms": ["<dialog path>", ...] } ] } ] }
// "datapath" and "video" are optional everywhere, "forms" of a topic too.
// Rules: ids are positive; a dialog path stands for one node everywhere (the
// same id and title in every tree) and an id for one dialog path; no mode is
// served by two trees; within a tree a dialog path appears once; a topic's
// forms are entries of "forms"; the default dialog is a node of its tree;
// data paths are well-formed. Dialog paths compare without regard to case.
class vnNaviDefinition
{
public:
    vnNaviDefinition();
    ~vnNaviDefinition();
    vnNaviDefinition(vnNaviDefinition&&) noexcept;
    vnNaviDefinition& operator=(vnNaviDefinition&&) noexcept;

    // The program's definition, read on first use. A definition that breaks
    // a rule is logged and not used (the navigation stays empty).
    static const vnNaviDefinition& instance();
    // Reads a definition; with any problem (each listed in *errors) the
    // result is empty.
    static vnNaviDefinition fromJson(const QByteArray& json, QStringList* errors);

    bool isEmpty() const { return m_trees.empty(); }
    // The root of the tree of a program mode (one mode bit); null when no
    // tree serves it.
    const vnNaviBaseNode* treeForMode(unsigned long mode) const;
    // The dialog "DEFAULTDLG" opens in the mode; empty when no tree serves it.
    QString defaultDialog(unsigned long mode) const;
    // The node of a dialog path in any tree; null when no tree holds it.
    const vnNaviBaseNode* findNode(const QString& dlgPath) const;
    // The masks of modes served, one per tree, in the order of the file.
    QList<unsigned long> modeMasks() const;

private:
    struct Tree;
    class Reader;

    const Tree* treeOf(unsigned long mode) const;

    std::vector<Tree> m_trees;
    QHash<QString, const vnNaviBaseNode*> m_nodesByPath;
};
