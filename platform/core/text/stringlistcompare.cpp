#include "core/text/stringlistcompare.h"

#include <QHash>

#include <algorithm>

int cmpStringSlist(const QStringList& a, const QStringList& b)
{
    if (a == b)
        return 0;
    if (a.size() != b.size())
        return 1;
    QStringList sortedA = a;
    QStringList sortedB = b;
    std::sort(sortedA.begin(), sortedA.end());
    std::sort(sortedB.begin(), sortedB.end());
    return sortedA == sortedB ? -1 : 1;
}

QStringList diffStringSlist(const QStringList& a, const QStringList& b)
{
    // How often each line is still unmatched in the other list.
    const auto counts = [](const QStringList& lines) {
        QHash<QString, int> count;
        for (const QString& line : lines)
            ++count[line];
        return count;
    };
    QHash<QString, int> inB = counts(b);
    QHash<QString, int> inA = counts(a);
    QStringList diff;
    const auto unmatched = [&diff](const QStringList& lines, QHash<QString, int>& other, const QString& mark) {
        for (const QString& line : lines) {
            int& left = other[line];
            if (left > 0)
                --left;
            else
                diff.append(mark + line);
        }
    };
    unmatched(a, inB, QStringLiteral("< "));
    unmatched(b, inA, QStringLiteral("> "));
    return diff;
}
