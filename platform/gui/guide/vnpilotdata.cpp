/*
 * Derives the guide's route from the navigation tree and looks up places on it. The route is made
 * anew at each call and not kept, so it follows what the tree shows at that moment. Entries are
 * found by comparing dialog paths with vn_isSameDlgPath.
 */
#include "gui/guide/vnpilotdata.h"

#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/navigation/vnnavitree.h"
#include "interview/formcatalog.h"

#include <QList>

namespace {

QList<vnPilotData> route()
{
    QList<vnPilotData> entries;
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    if (!tree)
        return entries;
    const vnNaviNode* topic = nullptr;
    for (const vnNaviNode* node : tree->nodes()) {
        if (node->getLevel() != 1 || !node->isVisible() || !FormCatalog::instance().form(node->getDlgPath()))
            continue;
        // The type is 1 when the parent differs from that of the entry before: parents A, A, B
        // give 1, 0, 1. Skipped nodes do not touch topic, so when a topic's first form is hidden,
        // its next shown form gets the 1.
        entries.append(vnPilotData(node->getDlgPath(), node->getParent() != topic ? 1 : 0));
        topic = node->getParent();
    }
    return entries;
}

int positionOf(const QList<vnPilotData>& entries, const QString& dlgPath)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (vn_isSameDlgPath(entries.at(i).getPath(), dlgPath))
            return i;
    }
    return -1;
}

// The first entry below a node that is no form.
vnPilotData firstFormBelow(const QList<vnPilotData>& entries, const QString& dlgPath)
{
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    const vnNaviNode* node = tree ? tree->getNode(dlgPath) : nullptr;
    if (!node)
        return vnPilotData();
    for (const vnPilotData& entry : entries) {
        const vnNaviNode* form = tree->getNode(entry.getPath());
        // Compares node pointers of the same tree; only direct children of the node count.
        if (form && form->getParent() == node)
            return entry;
    }
    return vnPilotData();
}

} // namespace

vnPilotData vnPilotData::getCurrentPilotData()
{
    const Verwaltung* stack = GetFensterStack(1);
    const zWinDialog* top = stack ? stack->GetTop() : nullptr;
    if (!top)
        return vnPilotData();
    const QList<vnPilotData> entries = route();
    const int position = positionOf(entries, top->getDlgPath());
    return position < 0 ? vnPilotData() : entries.at(position);
}

vnPilotData vnPilotData::getNextPilotData(const QString& dlgPath, int direction, bool)
{
    const QList<vnPilotData> entries = route();
    const int position = positionOf(entries, dlgPath);
    if (position < 0)
        return firstFormBelow(entries, dlgPath);
    if (direction == 0)
        return entries.at(position);
    // Each direction other than 0 steps one entry forward; after the last entry comes an empty
    // one.
    return position + 1 < entries.size() ? entries.at(position + 1) : vnPilotData();
}
