// The case's input by main-filter topic, read through the form catalogue's
// topics (Steuer declares these; the catalogue lives here).
#include "core/case/steuer.h"
#include "interview/formcatalog.h"
#include "interview/mainfilterkeys.h"

#include <QSet>

namespace {

// The catalogue's topic keys that stand for exactly this bit. A key of
// several bits ("SO") names no single topic, so its records fill none.
QStringList topicKeysOf(int flag)
{
    static const QStringList keys{"EA", "KV", "VV", "RE", "FB", "GE", "LF", "KI", "SO", "EA8", "AB7", "AB23", "AB25",
                                  "SA4", "SA7", "SA12", "SA17", "SA18", "SA19", "UNT1", "PO1", "WBZ1", "LE1",
                                  "AUS0", "SPE0"};
    QStringList found;
    for (const QString& key : keys) {
        if (mainFilterKeyMask(key) == unsigned(flag))
            found.append(key);
    }
    return found;
}

// The stored record of a catalogue path: a list record counts through its
// list, which holds every entry.
QString storedPath(const QString& path)
{
    const int entry = path.indexOf(QLatin1String("{n}"));
    return entry < 0 ? path : path.left(path.lastIndexOf(QChar('\\'), entry));
}

} // namespace

QStringList Steuer::getDBPathesOfFilter(int flag) const
{
    QStringList paths;
    QSet<QString> seen;
    for (const QString& key : topicKeysOf(flag)) {
        for (const QString& path : FormCatalog::instance().recordPathsOfTopic(key)) {
            const QString stored = storedPath(path);
            if (!stored.isEmpty() && !seen.contains(stored)) {
                seen.insert(stored);
                paths.append(stored);
            }
        }
    }
    return paths;
}

bool Steuer::isFilterFilled(int flag)
{
    for (const QString& path : getDBPathesOfFilter(flag)) {
        const DatenBase* data = GetDB(path);
        if (data && !data->isAllEmpty())
            return true;
    }
    return false;
}
