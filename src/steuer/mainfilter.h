#pragma once

// Whether the navigation offers the node under the main filter of the open
// case. The filter's node rules come with the script functions of the main
// filter; until then every node is offered.
bool isFilterNodeVisible(int nodeId);
