#pragma once

#include <QString>

namespace KvoPlatformApi {
namespace PeerLink {

// The one check of a file path that a peer hands over: absolute, free of
// control characters, at most kMaxPeerPathBytes in UTF-8 and naming an
// existing regular file (links are followed). False with the reason
// otherwise. The path is used as it stands: never split, expanded or run.
constexpr int kMaxPeerPathBytes = 4096;
bool checkPeerPath(const QString& path, QString* reason = nullptr);
// The same for a file that may not exist yet (a file to be written): the
// path's form alone.
bool checkPeerPathForm(const QString& path, QString* reason = nullptr);

} // namespace PeerLink
} // namespace KvoPlatformApi
