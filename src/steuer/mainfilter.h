#pragma once

// Whether the navigation offers the node under the main filter of the open
// case. Without the filter's node rules (ledger area "filters and guide")
// every node is offered.
bool isFilterNodeVisible(int nodeId);
