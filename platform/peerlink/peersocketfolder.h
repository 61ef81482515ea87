#pragma once

#include <QString>

namespace KvoPlatformApi {
namespace PeerLink {

// Where the program's peer socket lives: the folder "run" under FENU_HOME
// when that is set, else the folder "fenu" in the user's runtime folder
// ($XDG_RUNTIME_DIR). Only the user may open it (mode 0700), so only the
// user's own processes reach the socket; the server checks each peer's user
// as well. The socket is "fenu18.sock" in that folder, beside the lock file
// "fenu18.lock" that the running instance holds (claimInstance).
class PeerSocketFolder
{
public:
    // A socket path must fit a Unix socket address (108 bytes with the
    // closing zero); we stay one byte below.
    static constexpr int kMaxSocketPathBytes = 106;

    static QString folderPath();
    static QString socketPath() { return socketPathIn(folderPath()); }
    static QString socketPathIn(const QString& folder);
    static QString lockPathIn(const QString& folder);

    // Makes the folder (mode 0700) when it is missing and checks it: a real
    // folder (no link), owned by this user, closed to group and others, and a
    // socket path that fits. False with the reason otherwise; the link then
    // stays off.
    static bool prepare(QString* reason) { return prepareFolder(folderPath(), reason); }
    // The same for another folder (tests).
    static bool prepareFolder(const QString& folder, QString* reason);
};

} // namespace PeerLink
} // namespace KvoPlatformApi
