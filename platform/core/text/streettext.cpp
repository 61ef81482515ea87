#include "core/text/streettext.h"

#include <QRegularExpression>

void vn_splitFullStreetNo(const QString& numberAndSuffix, QString* number, QString* suffix)
{
    static const QRegularExpression numberFirst(QStringLiteral("^\\s*(\\d+)\\s*(.*?)\\s*$"));
    const QRegularExpressionMatch match = numberFirst.match(numberAndSuffix);
    *number = match.hasMatch() ? match.captured(1) : numberAndSuffix.trimmed();
    *suffix = match.hasMatch() ? match.captured(2) : QString();
}

void vn_splitFullStreet(const QString& full, QString* street, QString* number, QString* suffix, QString* addition)
{
    const int comma = full.indexOf(QLatin1Char(','));
    *addition = comma < 0 ? QString() : full.mid(comma + 1).trimmed();
    const QString address = (comma < 0 ? full : full.left(comma)).trimmed();
    static const QRegularExpression streetAndNumber(QStringLiteral("^(.*\\S)\\s+(\\d+\\s*\\S*(?:\\s*-\\s*\\d+\\S*)?)$"));
    const QRegularExpressionMatch match = streetAndNumber.match(address);
    if (!match.hasMatch()) {
        *street = address;
        number->clear();
        suffix->clear();
        return;
    }
    *street = match.captured(1);
    vn_splitFullStreetNo(match.captured(2), number, suffix);
}

QString vn_mergeFullStreetNo(const QString& number, const QString& suffix)
{
    if (suffix.isEmpty())
        return number;
    if (number.isEmpty())
        return suffix;
    return suffix.size() == 1 && suffix.at(0).isLetter() ? number + suffix : number + QLatin1Char(' ') + suffix;
}

QString vn_mergeFullStreet(const QString& street, const QString& number, const QString& suffix, const QString& addition)
{
    QString text = street.trimmed();
    const QString houseNumber = vn_mergeFullStreetNo(number.trimmed(), suffix.trimmed());
    if (!houseNumber.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + houseNumber;
    if (!addition.trimmed().isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + addition.trimmed();
    return text;
}
