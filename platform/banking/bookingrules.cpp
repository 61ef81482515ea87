#include "banking/bookingrules.h"

#include "base/log/vnlog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kFormat = 1;

bool wordStartsAt(const QString& text, const QString& word)
{
    for (int at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        if (at == 0 || text.at(at - 1) == QLatin1Char(' '))
            return true;
    }
    return false;
}

} // namespace

const BookingRules& BookingRules::builtIn()
{
    static const BookingRules rules = [] {
        BookingRules read;
        QString error;
        if (!read.read(builtInPath(), &error))
            vn_logError(QStringLiteral("Buchungsregeln: %1").arg(error));
        return read;
    }();
    return rules;
}

bool BookingRules::read(const QString& path, QString* error)
{
    m_rules.clear();
    auto failed = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1 nicht lesbar").arg(path));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || document.object().value(QStringLiteral("format")).toInt() != kFormat)
        return failed(QStringLiteral("%1 ist keine Regeltabelle").arg(path));

    QVector<BookingRule> rules;
    for (const QJsonValue& value : document.object().value(QStringLiteral("rules")).toArray()) {
        const QJsonObject entry = value.toObject();
        BookingRule rule;
        rule.name = entry.value(QStringLiteral("name")).toString();
        const QString direction = entry.value(QStringLiteral("direction")).toString();
        if (direction == QLatin1String("credit"))
            rule.direction = BookingRule::Direction::Credit;
        else if (direction == QLatin1String("debit"))
            rule.direction = BookingRule::Direction::Debit;
        else if (!direction.isEmpty())
            return failed(QStringLiteral("Regel %1: unbekannte Richtung").arg(rule.name));
        rule.relevant = entry.value(QStringLiteral("relevant")).toBool(true);
        rule.categoryId = entry.value(QStringLiteral("category")).toString();
        rule.infoType = entry.value(QStringLiteral("infoType")).toInt();
        for (const QJsonValue& word : entry.value(QStringLiteral("any")).toArray()) {
            const QString form = matchingForm(word.toString()).trimmed();
            if (!form.isEmpty())
                rule.words.append(form);
        }
        if (rule.words.isEmpty() || (rule.relevant && rule.categoryId.isEmpty()))
            return failed(QStringLiteral("Regel %1 ohne Suchwörter oder Kategorie").arg(rule.name));
        rules.append(rule);
    }
    m_rules = rules;
    return true;
}

BookingRuleMatch BookingRules::categorise(const EuroType& amount, const QString& person, const QStringList& purpose,
                                          const QString& bookingText) const
{
    // Joined at once: a payee of megabytes is copied once, then changed in place.
    QStringList parts = purpose;
    parts.prepend(person);
    parts.append(bookingText);
    const QString text = matchingForm(parts.join(QLatin1Char(' ')));
    for (const BookingRule& rule : m_rules) {
        if ((rule.direction == BookingRule::Direction::Credit && amount.isNegative())
            || (rule.direction == BookingRule::Direction::Debit && !amount.isNegative()))
            continue;
        for (const QString& word : rule.words) {
            if (wordStartsAt(text, word))
                return BookingRuleMatch{rule.relevant, rule.relevant ? rule.categoryId : QString(), rule.infoType, rule.name};
        }
    }
    return BookingRuleMatch();
}

QString BookingRules::matchingForm(QString text)
{
    // Each step works on the one text where it can.
    text = std::move(text).toUpper();
    text.replace(QStringLiteral("Ä"), QStringLiteral("AE"));
    text.replace(QStringLiteral("Ö"), QStringLiteral("OE"));
    text.replace(QStringLiteral("Ü"), QStringLiteral("UE"));
    text.replace(QStringLiteral("ß"), QStringLiteral("SS"));
    text.replace(QStringLiteral("ẞ"), QStringLiteral("SS"));
    for (QChar& c : text)
        if (!c.isLetterOrNumber() && c != QLatin1Char('/') && c != QLatin1Char('-'))
            c = QLatin1Char(' ');
    return std::move(text).simplified();
}
