#include "core/model/varlist.h"

#include "core/data/datentyp.h"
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

QMap<QString, QString> Varlist::historyValues(int type, bool recursive) const
{
    QMap<QString, QString> values;
    forEachVariable(
        [&](const QString& path, const DatenTyp& value, unsigned long status) {
            if (value.isEmptyValue() && status == 0)
                return true;
            QString text = oneLine(value.toStorageText());
            if (type == 2)
                text += QStringLiteral(" [0x%1]").arg(status, 0, 16);
            values.insert(path, text);
            return true;
        },
        recursive);
    return values;
}

void Varlist::pushHistory(int type, bool recursive)
{
    m_history = HistoryPoint{type, recursive, historyValues(type, recursive)};
    m_hasHistory = true;
}

bool Varlist::dumpHistoryDiff(QStringList& lines, const QString& prefix) const
{
    if (!m_hasHistory)
        return false;
    const QMap<QString, QString>& then = m_history.values;
    const QMap<QString, QString> now = historyValues(m_history.type, m_history.recursive);
    QMap<QString, QString> differing;
    const QString empty = QStringLiteral("(leer)");
    for (auto it = then.cbegin(); it != then.cend(); ++it) {
        const QString current = now.value(it.key(), empty);
        if (current != it.value())
            differing.insert(it.key(), it.value() + QLatin1String(" -> ") + current);
    }
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!then.contains(it.key()))
            differing.insert(it.key(), empty + QLatin1String(" -> ") + it.value());
    }
    for (auto it = differing.cbegin(); it != differing.cend(); ++it)
        lines.append(prefix + it.key() + QLatin1String(": ") + it.value());
    return !differing.isEmpty();
}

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
