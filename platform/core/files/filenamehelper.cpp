#include "core/files/filenamehelper.h"

namespace {

bool isInvalid(QChar c)
{
    return c.category() == QChar::Other_Control || QStringLiteral("\\/:*?\"<>|").contains(c);
}

bool isTrimmed(QChar c)
{
    return c.isSpace() || c == QLatin1Char('.');
}

} // namespace

QString FileNameHelper::removeInvalidCharsFromFileName(const QString& name)
{
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        if (!isInvalid(c))
            result.append(c);
    }
    int first = 0;
    int last = result.size();
    while (first < last && isTrimmed(result.at(first)))
        ++first;
    while (last > first && isTrimmed(result.at(last - 1)))
        --last;
    return result.mid(first, last - first);
}
