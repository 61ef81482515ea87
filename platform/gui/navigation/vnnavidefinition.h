#pragma once

#include "gui/navigation/vnnavibasenode.h"

#include <QByteArray>

class FormCatalog;
#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

// The navigation definition: per program mode a tree of topics and their
// forms, and the dialog that "DEFAULTDLG" opens. The program reads it from
// the resource ":/navigation/navigation.json" (resources/navigation/); the
// forms themselves (id, title, data path, video) come from the form
// catalogue (interview/formcatalog.h), which is their one source.
//
// Format (JSON, UTF-8):
//   {
//     "trees": [
//       { "name": "<text>",                    names the tree in messages
//         "modes": ["0x10037", ...],           program modes it serves: numbers
//                                              or hex texts; a mask serves each
//                                              of its bits
//         "default": "<dialog path>",          what "DEFAULTDLG" opens
//         "takeover": {"nodelete": [...],      optional: dialog paths of the
//                      "notrelevant": [...]},  tree whose data a takeover
//                                              never deletes, and those it
//                                              leaves behind as not relevant
//         "topics": [
//           { "id": <int>, "key": "<dialog path>", "title": "<text>",
//             "datapath": "<data path>", "video": <int>,
//             "type": <int>, "modecondition": "<script expression>",
//             "themefilter": "<text>" | {"<order mode>": "<text>", ...},
//             "forms": ["<dialog path>" | {<node>}, ...] } ] } ],
//     "tools": [
//       { "id": "0x3220", "key": "<dialog path>" } ] }
// "datapath" and "video" of a topic are optional, "forms" too; each form is
// a form of the catalogue (its navigation id, title, record as data path
// and video), or an object written like a topic (without "forms"): a node
// of the topic's own that no form of the catalogue stands behind, such as
// the topics of the theme filter, with the form of the tree where its
// entries are made ("entries", a dialog path; optional), which its page
// links to.
// Optional for every node: "type" (vnNaviBaseNode::getType, default 0),
// "modecondition" (the node is absent while the expression gives a nonzero
// value) and "themefilter", the node's title in the theme filter: one text,
// or texts by the navigation's order mode where the key "" stands for any
// other mode. A node is named by the last segment of its dialog path
// without brackets ("EA[B]" is "EA", "SA[M]\SA0012" is "SA0012"); the theme
// filter finds its topics by that name.
// "tools" (optional) lists the root dialogs that tool and menu commands open
// by a root id (vnDialogFactory::naviRootNode): the id (a number or a hex
// text) and a form of the catalogue, whose title and record the node takes.
// Only tools whose form exists are listed; a root id of no tool opens
// nothing.
// Rules: ids are positive; a dialog path stands for one node everywhere (the
// same id and title in every tree) and an id for one dialog path; no mode is
// served by two trees; within a tree a dialog path appears once; a topic's
// forms are forms of the catalogue; the default dialog is a node of its
// tree; data paths are well-formed. Dialog paths compare without regard to
// case. Tool ids are positive and unique.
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
    // Reads a definition with the forms of the program's catalogue, or of
    // the one given; with any problem (each listed in *errors) the result
    // is empty.
    static vnNaviDefinition fromJson(const QByteArray& json, QStringList* errors);
    static vnNaviDefinition fromJson(const QByteArray& json, const FormCatalog& forms, QStringList* errors);

    bool isEmpty() const { return m_trees.empty(); }
    // The root of the tree of a program mode (one mode bit); null when no
    // tree serves it.
    const vnNaviBaseNode* treeForMode(unsigned long mode) const;
    // The dialog "DEFAULTDLG" opens in the mode; empty when no tree serves it.
    QString defaultDialog(unsigned long mode) const;
    // The node of a dialog path in any tree; null when no tree holds it.
    const vnNaviBaseNode* findNode(const QString& dlgPath) const;
    // Whether the dialog path is a node of another mode's tree that the
    // tree of this mode (one mode bit) leaves out: the mode does not offer
    // it. False for paths of no tree and for modes no tree serves.
    bool isOutsideMode(unsigned long mode, const QString& dlgPath) const;
    // The masks of modes served, one per tree, in the order of the file.
    QList<unsigned long> modeMasks() const;
    // The root dialog of a tool id for the owner (2 the spouse: the
    // spouse's form of a form kept per person); null when no tool has the id.
    const vnNaviBaseNode* toolNode(int id, int owner) const;
    // The ids of the tools, in the order of the definition.
    QList<int> toolIds() const;

private:
    struct Tree;
    class Reader;

    const Tree* treeOf(unsigned long mode) const;

    struct Tool;

    std::vector<Tree> m_trees;
    std::vector<Tool> m_tools;
    QHash<QString, const vnNaviBaseNode*> m_nodesByPath;
};
