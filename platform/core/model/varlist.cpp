#include "core/model/varlist.h"

#include "core/flags/vnstatusflags.h"
#include "core/model/vnpath.h"

namespace {

// One variable, one line: a line break of a text value is written out.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}

} // namespace

Varlist::~Varlist() = default;

void Varlist::writeVarlistDatapath(const Varlist* list, QStringList& lines, bool recursive, bool withType,
                                   const QString& rootName, int maxDepth, const vnStatusFlags& statusFilter,
                                   bool withEmpty, bool withStatus)
{
    if (!list)
        return;
    const unsigned long filter = statusFilter.getFlags();
    const QString prefix = rootName.isEmpty() ? QString() : rootName + vnPath::separator();
    list->forEachVariable(
        [&](const QString& path, const DatenTyp& value, unsigned long status) {
            if (filter != 0 && !vnStatusFlags(status).isFlag(filter))
                return true;
            if (!withEmpty && value.isEmptyValue())
                return true;
            if (maxDepth > 0 && path.count(vnPath::separator()) > maxDepth)
                return true;
            QString line = prefix + path + QLatin1String(" = ");
            if (withType)
                line += QChar(value.getTyp()) + QLatin1Char(':');
            line += oneLine(value.toStorageText());
            if (withStatus)
                line += QStringLiteral(" [0x%1]").arg(status, 0, 16);
            lines.append(line);
            return true;
        },
        recursive);
}
