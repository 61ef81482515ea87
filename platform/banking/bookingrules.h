#pragma once

#include "core/data/eurotype.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The rules by which the banking service sorts bank bookings into tax
// categories, read from JSON:
//
//   {"format": 1, "rules": [
//      {"name": "Spenden", "direction": "debit", "category": "2060400",
//       "infoType": 0, "relevant": true, "any": ["SPENDE", "UNICEF"]}, ...]}
//
// A rule matches a booking when its direction fits ("credit": money in,
// "debit": money out, absent: both) and one of its words begins a word of the
// booking's text: counterpart, purpose and booking text, in capitals with
// umlauts written out (Ä as AE, ß as SS). The first matching rule decides: a
// rule with "relevant": false keeps the booking out; any other names its
// category and, with "infoType" 2, marks it as shown for information only.
// A booking no rule matches is not tax-relevant. The built-in rules are
// resources/banking/rules.json.
struct BookingRule
{
    enum class Direction { Any, Credit, Debit };

    QString name;
    Direction direction = Direction::Any;
    QString categoryId;  // empty when not relevant
    int infoType = 0;
    bool relevant = true;
    QStringList words;   // already in the matching form
};

struct BookingRuleMatch
{
    bool relevant = false;
    QString categoryId;
    int infoType = 0;
    QString ruleName;
};

class BookingRules
{
public:
    static QString builtInPath() { return QStringLiteral(":/banking/rules.json"); }
    // The built-in rules, read once; none (and logged) when they are unreadable.
    static const BookingRules& builtIn();

    // False with the reason for an unreadable or malformed file or a
    // relevant rule without a category.
    bool read(const QString& path, QString* error = nullptr);
    const QVector<BookingRule>& rules() const { return m_rules; }

    BookingRuleMatch categorise(const EuroType& amount, const QString& person, const QStringList& purpose,
                                const QString& bookingText) const;

    // Capitals, umlauts written out, everything but letters, digits, "/" and
    // "-" a blank, blanks single.
    static QString matchingForm(QString text);

private:
    QVector<BookingRule> m_rules;
};
