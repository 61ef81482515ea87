/*
 * Keeps the entries of a file dialog and converts between them and Qt's filter text, in which ";;"
 * parts the entries and parentheses hold the patterns. The functions after the class methods fill
 * in filters from the tax year and the mode table.
 */
#include "gui/application/filterlist.h"

#include "core/case/casefileversion.h"
#include "core/project/modefacts.h"

#include <QRegularExpression>

namespace KVO {

void filterList::add(const QString& description, const QStringList& patterns)
{
    m_entries.append({description, patterns});
}

QString filterList::getFilter() const
{
    QStringList parts;
    // Both texts go into one arg call, so a "%2" within a description is not taken for a
    // placeholder.
    for (const Entry& entry : m_entries)
        parts.append(QStringLiteral("%1 (%2)").arg(entry.description, entry.patterns.join(QLatin1Char(' '))));
    return parts.join(QStringLiteral(";;"));
}

void filterList::erzeugeSummenElement(const QString& filter, bool first)
{
    // The patterns stand in the parentheses of each entry.
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^)]*)\\)"));
    // "A (*.a);;B (*.b *.c)" gives the patterns *.a, *.b and *.c under the description "A", the
    // text before the first parenthesis. A pattern found twice stays twice.
    QStringList patterns;
    auto matches = inParentheses.globalMatch(filter);
    while (matches.hasNext())
        patterns += matches.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Also ensures that the search for "(" below finds one.
    if (patterns.isEmpty())
        return;
    const QString description = filter.left(filter.indexOf(QLatin1Char('('))).trimmed();
    const Entry entry{description, patterns};
    if (first)
        m_entries.prepend(entry);
    else
        m_entries.append(entry);
}

bool filterList::containsSuffix(const QString& suffix) const
{
    // The suffix comes without its point: "tolm2017" is looked up as "*.tolm2017", and only a
    // whole pattern matches.
    const QString pattern = QStringLiteral("*.") + suffix;
    for (const Entry& entry : m_entries) {
        if (entry.patterns.contains(pattern))
            return true;
    }
    return false;
}

QStringList filterList::patterns() const
{
    QStringList all;
    for (const Entry& entry : m_entries)
        all += entry.patterns;
    return all;
}

QString fileFilter::getFilter(int id, int)
{
    if (id != 35)
        return QString();
    const QString last = QString::number(CaseFileVersion::kTaxYear - 1);
    const QString current = QString::number(CaseFileVersion::kTaxYear);
    // Each placeholder stands twice; arg replaces every occurrence of it.
    return QStringLiteral("Umsatzsteuer- und Gewerbesteuerdateien (*.umsatz%1 *.umsatz%2 *.gewerbe%1 *.gewerbe%2)")
        .arg(last, current);
}

} // namespace KVO

void vn_fillFiletypeByModeAndYear(KVO::filterList& filter, unsigned long mode, bool lastYear)
{
    const ModeFacts* facts = ModeFactsTable::of(quint32(mode));
    // A mode the table does not know, or one without a stem, leaves the filter unchanged.
    if (!facts || !facts->fileStem)
        return;
    const QString year = QString::number(CaseFileVersion::kTaxYear - (lastYear ? 1 : 0));
    filter.add(QStringLiteral("%1 %2").arg(QString::fromUtf8(facts->fileDescription), year),
               {QStringLiteral("*.%1%2").arg(QLatin1String(facts->fileStem), year)});
}
