#pragma once

#include "peerlink/peerframe.h"

// Hands a peer's request to the common main window as its window message:
// a vnEvent with the registered number of the name, wParam and lParam, the
// text as string value and the peer as its sender; dispatch runs at once on
// the GUI thread. The reply carries dispatch's answer and the reply value
// the handler set.
// Without a main window the answer is 0.
KvoPlatformApi::PeerLink::Reply vn_deliverPeerRequest(const KvoPlatformApi::PeerLink::Request& request);
