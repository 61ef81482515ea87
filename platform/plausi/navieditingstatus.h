#pragma once

#include "core/case/projektindex.h"

class vnNaviTreeBase_;

// The editing status of the navigation's nodes, as the topic counters read
// it (vnNaviNode::getEditingStatus). A node counts with the forms below it:
//
//   status  meaning                      from
//   4       error                        the input check (vnPlausiCollector,
//                                        its checks of the error classes)
//                                        names one of the node's forms
//   5       unchecked                    a record of the node holds data
//                                        taken over from another file
//                                        (DatenBase editing status 5)
//   3       filled                       a record of the node holds input
//   2       nothing entered              none of the above
//
// The first row that applies wins. 6 (unchecked) and 7 (filled) are values
// the counters accept as well; the program gives neither.
namespace NaviEditingStatus {
enum Status { NothingEntered = 2, Filled = 3, Error = 4, Unchecked = 5 };

// Sets the status of every node of the tree from the case in the slot.
void update(vnNaviTreeBase_& tree, ProjektIndex slot);
} // namespace NaviEditingStatus
