#include "core/recent/recentprojectfilter.h"

#include "core/recent/recentprojectmodel.h"

#include <QFileInfo>

void RecentProjectFilter::setFileFilter(const QString& filter)
{
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^)]*)\\)"));
    QVector<QRegularExpression> patterns;
    QRegularExpressionMatchIterator matches = inParentheses.globalMatch(filter);
    while (matches.hasNext()) {
        const QStringList names = matches.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& name : names)
            patterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(name),
                                               QRegularExpression::CaseInsensitiveOption));
    }
    m_patterns = patterns;
    invalidateFilter();
}

bool RecentProjectFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_patterns.isEmpty())
        return true;
    const QString path = sourceModel()->index(sourceRow, 0, sourceParent).data(RecentProjectModel::PathRole).toString();
    const QString name = QFileInfo(path).fileName();
    for (const QRegularExpression& pattern : m_patterns) {
        if (pattern.match(name).hasMatch())
            return true;
    }
    return false;
}
