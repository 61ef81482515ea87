#include "core/model/recordclasses.h"

#include "core/model/datenbase.h"

#include <QHash>
#include <QSet>

#include <atomic>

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

// Counts the registrations, so that an answer kept from before one is not
// taken after it.
std::atomic<unsigned> registrations{0};

} // namespace

namespace RecordClasses {

void add(const QString& path, const Maker& maker)
{
    const vnPath parsed(path);
    if (!parsed.isValid())
        return;
    registeredNames().insert(parsed.last().name);
    ++registrations;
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
    // A load asks for each record it makes, the records of a list one after
    // another with one string for their name: the answer for the name
    // before is kept, and taken while the string is the same.
    thread_local QString lastPlainName;
    thread_local unsigned lastRegistrations = 0;
    const unsigned now = registrations.load(std::memory_order_relaxed);
    if (lastRegistrations == now && !lastPlainName.isNull() && segment.name.isSharedWith(lastPlainName))
        return {};
    if (!registeredNames().contains(segment.name)) {
        lastPlainName = segment.name;
        lastRegistrations = now;
        return {};
    }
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
