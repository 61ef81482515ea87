#include "core/model/verifydatenpath.h"

#include "core/model/vnpath.h"

#include <QStringList>

namespace VerifyDatenPath {

bool isAbsolut(const QString& path)
{
    return path.trimmed().startsWith(vnPath::separator());
}

QString normalPathSimple(const QString& path)
{
    QStringList kept;
    for (const QString& raw : path.split(vnPath::separator())) {
        const QString segment = raw.trimmed();
        if (segment.isEmpty() || segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..") && !kept.isEmpty() && kept.last() != QLatin1String(".."))
            kept.removeLast();
        else
            kept.append(segment);
    }
    return kept.join(vnPath::separator());
}

} // namespace VerifyDatenPath
