#pragma once

#include <QList>
#include <QStringList>

class DatenBase;
class Steuer;
class vnNaviNode;

// The takeover status of the navigation nodes after a data takeover: which
// topics and forms were taken over (4) and which were rejected (3). The
// statuses belong to the active case (Steuer::dueStatus, saved with it), by
// the nodes' dialog paths, so that they outlive a rebuild of the tree.
enum vnDueStatus : int {
    DueStatusNone = 0,
    DueStatusReject = 3,
    DueStatusAccept = 4,
};

// Sets the node's status in the active case; withChildren: its children's
// (and theirs) too.
void vn_setDueStatusOneRootNode(const vnNaviNode* node, int status, bool withChildren);
// Brings the parents of a node in line after its status changed: a parent
// is taken over as soon as one child is, rejected while none is.
void vn_updateDueStatusAllParents(const vnNaviNode* node, int status);

// The data paths of the node's data: its own and, for a path of the
// taxpayer ([M]), the spouse's twin ([F]).
QStringList vn_dataPathsOfNode(const vnNaviNode* node);
// The records of those paths that exist in the case.
QList<DatenBase*> vn_recordsOfNode(Steuer* steuer, const vnNaviNode* node);
// The editing status set on the records of the paths in the active case, as
// the navigation marks it: DatenBase::TakenOver when one holds data taken
// over, else DatenBase::Generated when one holds a sample case's values,
// else DatenBase::Entered when one was marked as entered, else 0.
int vn_markedEditingStatus(const QStringList& dataPaths);

// Removes from the case the data of the nodes of the navigation tree marked
// rejected. A record that a node taken over or flagged never-delete shares
// (the same record, one inside it or one around it) stays.
void vn_deleteAllDueStatusReject(Steuer* steuer);
// The records of the nodes taken over that hold data get the editing status
// "taken over" (DatenBase::TakenOver, the yellow mark).
void vn_setEditingStatusFromDueStatusAllNodes();
// Sets the editing status on the records of the node and every node below
// it (null: the whole tree) in the active case.
void vn_setEditingStatusAllNodes(const vnNaviNode* node, int status);
