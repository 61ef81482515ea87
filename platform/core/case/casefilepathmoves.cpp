#include "core/case/casefilepathmoves.h"

namespace CaseFilePathMoves {

namespace {

struct Move
{
    const char* from; // a prefix of the old path
    const char* to;
};

// The one person supported of the earlier single record is now the first
// entry of the list of persons supported.
const Move kMoves[] = {
    {"Agb_[M]\\Agb0002_\\agb2_", "Agb_[M]\\Agb0002_\\Agb0003_{1}\\agb3_"},
};

} // namespace

QString currentPath(const QString& path)
{
    for (const Move& move : kMoves) {
        // A load asks for every value's path, and nearly all part from a
        // move's at their first sign.
        if (path.isEmpty() || path.at(0) != QLatin1Char(move.from[0]))
            continue;
        const QLatin1String from(move.from);
        if (path.startsWith(from))
            return QLatin1String(move.to) + path.midRef(from.size());
    }
    return path;
}

} // namespace CaseFilePathMoves
