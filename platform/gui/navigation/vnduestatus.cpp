#include "gui/navigation/vnduestatus.h"

#include "core/case/steuer.h"
#include "gui/navigation/vnnavitree.h"

#include <algorithm>

namespace {

Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

bool overlaps(const QString& a, const QString& b)
{
    const auto inside = [](const QString& inner, const QString& outer) {
        return inner.startsWith(outer, Qt::CaseInsensitive)
            && (inner.size() == outer.size() || inner.at(outer.size()) == QLatin1Char('\\'));
    };
    return inside(a, b) || inside(b, a);
}

} // namespace

QStringList vn_dataPathsOfNode(const vnNaviNode* node)
{
    if (!node->getDatapath().isValid())
        return {};
    const QString path = node->getDatapath().toString();
    QStringList paths{path};
    const int owner = path.indexOf(QLatin1String("[M]"));
    if (owner >= 0)
        paths.append(QString(path).replace(owner, 3, QStringLiteral("[F]")));
    return paths;
}

void vn_setDueStatusOneRootNode(const vnNaviNode* node, int status, bool withChildren)
{
    Steuer* steuer = activeCase();
    if (!node || !steuer)
        return;
    steuer->setDueStatus(node->getDlgPath(), status);
    if (!withChildren)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        vn_setDueStatusOneRootNode(node->childAt(i), status, true);
}

void vn_updateDueStatusAllParents(const vnNaviNode* node, int status)
{
    Steuer* steuer = activeCase();
    if (!node || !steuer)
        return;
    for (const vnNaviNode* parent = node->getParent(); parent && parent->getParent(); parent = parent->getParent()) {
        bool anyTaken = status == DueStatusAccept;
        for (int i = 0; i < parent->childCount() && !anyTaken; ++i)
            anyTaken = steuer->dueStatus(parent->childAt(i)->getDlgPath()) == DueStatusAccept;
        steuer->setDueStatus(parent->getDlgPath(), anyTaken ? DueStatusAccept : DueStatusReject);
    }
}

QList<DatenBase*> vn_recordsOfNode(Steuer* steuer, const vnNaviNode* node)
{
    QList<DatenBase*> records;
    if (!steuer || !node)
        return records;
    for (const QString& path : vn_dataPathsOfNode(node)) {
        if (DatenBase* record = steuer->GetDB(path))
            records.append(record);
    }
    return records;
}

int vn_markedEditingStatus(const QStringList& dataPaths)
{
    Steuer* steuer = activeCase();
    int marked = 0;
    for (const QString& path : dataPaths) {
        const DatenBase* record = steuer ? steuer->GetDB(path) : nullptr;
        const int status = record ? record->storedEditingStatus() : 0;
        if (status == DatenBase::TakenOver)
            return status;
        if (status == DatenBase::Generated || (status == DatenBase::Entered && marked == 0))
            marked = status;
    }
    return marked;
}

void vn_deleteAllDueStatusReject(Steuer* steuer)
{
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    if (!steuer || !tree)
        return;
    QStringList rejected;
    QStringList kept;
    for (const vnNaviNode* node : tree->nodes()) {
        const int status = steuer->dueStatus(node->getDlgPath());
        const bool neverDelete = node->getBaseNode()->getDUeNoDelete();
        (status == DueStatusReject && !neverDelete ? rejected : kept).append(vn_dataPathsOfNode(node));
    }
    for (const QString& path : rejected) {
        const bool shared = std::any_of(kept.cbegin(), kept.cend(),
                                        [&path](const QString& other) { return overlaps(path, other); });
        DatenBase* record = shared ? nullptr : steuer->GetDB(path);
        if (record) {
            record->ClearAll();
            record->release();
        }
    }
}

void vn_setEditingStatusFromDueStatusAllNodes()
{
    Steuer* steuer = activeCase();
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    if (!steuer || !tree)
        return;
    for (const vnNaviNode* node : tree->nodes()) {
        if (steuer->dueStatus(node->getDlgPath()) != DueStatusAccept)
            continue;
        for (DatenBase* record : vn_recordsOfNode(steuer, node)) {
            if (!record->isAllEmpty())
                record->setEditingStatusAllChilds(DatenBase::TakenOver);
        }
    }
}

void vn_setEditingStatusAllNodes(const vnNaviNode* node, int status)
{
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    if (!node)
        node = tree ? tree->getRoot() : nullptr;
    Steuer* steuer = activeCase();
    if (!node || !steuer)
        return;
    for (DatenBase* record : vn_recordsOfNode(steuer, node))
        record->setEditingStatusAllChilds(status);
    for (int i = 0; i < node->childCount(); ++i)
        vn_setEditingStatusAllNodes(node->childAt(i), status);
}
