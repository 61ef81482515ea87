#include "core/model/recordclasses.h"

#include "core/model/datenbase.h"

#include <QHash>
#include <QSet>

namespace {

struct Registration
{
    QString parentPath;
    RecordClasses::Maker maker;
};

// By the record's own name, so that the many plain records a load makes cost
// one hash lookup and no path.
QHash<QString, QList<Registration>>& registry()
{
    static QHash<QString, QList<Registration>> byName;
    return byName;
}

// The bare names of those records (without owner and index), so that a
// record of another name is turned away without the text of its segment.
QSet<QString>& registeredNames()
{
    static QSet<QString> names;
    return names;
}

} // namespace

namespace RecordClasses {

void add(const QString& path, const Maker& maker)
{
    const vnPath parsed(path);
    if (!parsed.isValid())
        return;
    registeredNames().insert(parsed.last().name);
    QList<Registration>& named = registry()[parsed.last().toString()];
    const QString parentPath = parsed.parentPath().toString();
    for (Registration& held : named) {
        if (held.parentPath == parentPath) {
            held.maker = maker;
            return;
        }
    }
    named.append({parentPath, maker});
}

Maker find(const DatenBase& parent, const DatenPathSegment& segment)
{
    if (!registeredNames().contains(segment.name))
        return {};
    const auto named = registry().constFind(segment.toString());
    if (named == registry().constEnd())
        return {};
    const QString parentPath = parent.GetPath();
    for (const Registration& held : *named) {
        if (held.parentPath == parentPath)
            return held.maker;
    }
    return {};
}

} // namespace RecordClasses
