#include "plausi/navieditingstatus.h"

#include "core/case/steuer.h"
#include "gui/navigation/vnnavitree.h"
#include "plausi/vnplausicollector.h"

#include <QSet>

namespace NaviEditingStatus {
namespace {

// The status of the node's own record.
int ownStatus(const vnNaviNode& node, Steuer& steuer, const QSet<QString>& withErrors)
{
    if (!node.getDlgPath().isEmpty() && withErrors.contains(node.getDlgPath().toUpper()))
        return Error;
    if (!node.getDatapath().isValid())
        return NothingEntered;
    const DatenBase* record = steuer.GetDB(node.getDatapath());
    if (!record)
        return NothingEntered;
    switch (record->getEditingStatus(DatenBase::ViewNo(), false)) {
    case DatenBase::TakenOver: return Unchecked;
    case DatenBase::Entered: return Filled;
    default: return NothingEntered;
    }
}

// Error before unchecked before filled before nothing.
int rank(int status)
{
    switch (status) {
    case Error: return 3;
    case Unchecked: return 2;
    case Filled: return 1;
    default: return 0;
    }
}

int updateNode(vnNaviNode& node, Steuer& steuer, const QSet<QString>& withErrors)
{
    int status = ownStatus(node, steuer, withErrors);
    for (int i = 0; i < node.childCount(); ++i) {
        const int child = updateNode(*node.childAt(i), steuer, withErrors);
        if (rank(child) > rank(status))
            status = child;
    }
    node.setEditingStatus(status);
    return status;
}

} // namespace

void update(vnNaviTreeBase_& tree, ProjektIndex slot)
{
    Steuer* steuer = GetSteuerPtr(slot);
    vnNaviNode* root = tree.getRoot();
    if (!steuer || !root)
        return;
    QSet<QString> withErrors;
    const int errors = vnPlausiCollector::Checks | vnPlausiCollector::ErrorClasses;
    for (const vnPlausiInfo& entry : vnPlausiCollector(slot).collect(errors))
        withErrors.insert(entry.dlgPath.toUpper());
    updateNode(*root, *steuer, withErrors);
}

} // namespace NaviEditingStatus
