#include "banking/bookingcollector.h"

#include "banking/bankingcategories.h"
#include "banking/bookingjson.h"
#include "banking/iban.h"

#include <QCryptographicHash>

#include <algorithm>

BookingCollector::BookingCollector(const QString& accountIban, const BookingRules& rules)
    : m_iban(Iban::normalized(accountIban))
    , m_germanAccount(Iban::germanBankCode(accountIban) + QLatin1Char('/') + Iban::germanAccountNumber(accountIban))
    , m_rules(rules)
{
}

QString BookingCollector::keyOf(const StatementEntry& entry) const
{
    if (!entry.bankReference.isEmpty() && entry.bankReference != QLatin1String("NONREF"))
        return QStringLiteral("ref|") + entry.bankReference;
    return QStringList{entry.bookingDate.toString(Qt::ISODate), entry.valueDate.toString(Qt::ISODate),
                       entry.amount.getText(2, EuroType::Plain), entry.reversal ? QStringLiteral("R") : QString(),
                       entry.iban, entry.person, entry.purpose.join(QLatin1Char('\n')), entry.endToEndId}
        .join(QLatin1Char('|'));
}

void BookingCollector::addFile(const StatementParseResult& parsed, const QString& fileLabel, QStringList& log)
{
    for (const QString& warning : parsed.warnings)
        log << QStringLiteral("%1: %2").arg(fileLabel, warning);
    QHash<QString, int> seenInFile;
    int duplicates = 0;
    for (const BankStatement& statement : parsed.statements) {
        const QString named = Iban::normalized(statement.accountIban);
        if (named != m_iban && named != m_germanAccount) {
            log << QStringLiteral("%1: Auszug eines anderen Kontos übergangen").arg(fileLabel);
            continue;
        }
        for (const StatementEntry& entry : statement.entries) {
            const QString key = keyOf(entry);
            const int occurrence = ++seenInFile[key];
            if (occurrence <= m_countByKey.value(key)) {
                ++duplicates;
                continue;
            }
            m_countByKey.insert(key, occurrence);
            m_keys.append(key);
            m_entries.append(entry);
        }
    }
    if (duplicates > 0)
        log << QStringLiteral("%1: %2 Buchungen standen schon in einem anderen Auszug").arg(fileLabel).arg(duplicates);
}

QVector<BookingCollector::Entry> BookingCollector::entries(QStringList& log) const
{
    QVector<Entry> all;
    QHash<QString, int> occurrence;
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString basis = m_iban + QLatin1Char('|') + m_keys.at(i) + QLatin1Char('|')
            + QString::number(occurrence[m_keys.at(i)]++);
        all.append(Entry{QString::fromLatin1(QCryptographicHash::hash(basis.toUtf8(), QCryptographicHash::Sha256).toHex().left(24)),
                         m_entries.at(i)});
    }
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return a.entry.bookingDate < b.entry.bookingDate;
    });

    QVector<bool> gone(all.size(), false);
    for (int r = 0; r < all.size(); ++r) {
        const StatementEntry& reversal = all.at(r).entry;
        if (!reversal.reversal)
            continue;
        for (int o = 0; o < all.size(); ++o) {
            const StatementEntry& original = all.at(o).entry;
            if (o == r || gone.at(o) || original.reversal || original.bookingDate > reversal.bookingDate
                || original.amount != -reversal.amount || original.iban != reversal.iban || original.person != reversal.person)
                continue;
            gone[o] = gone[r] = true;
            log << QStringLiteral("Storno vom %1 hebt die Buchung vom %2 über %3 auf")
                       .arg(reversal.bookingDate.toString(QStringLiteral("dd.MM.yyyy")),
                            original.bookingDate.toString(QStringLiteral("dd.MM.yyyy")),
                            original.amount.getText(2, EuroType::Grouped | EuroType::CurrencySign));
            break;
        }
        if (!gone.at(r))
            log << QStringLiteral("Storno vom %1 ohne ursprüngliche Buchung übernommen")
                       .arg(reversal.bookingDate.toString(QStringLiteral("dd.MM.yyyy")));
    }
    QVector<Entry> kept;
    for (int i = 0; i < all.size(); ++i) {
        if (!gone.at(i))
            kept.append(all.at(i));
    }
    return kept;
}

QJsonArray BookingCollector::bookings(int taxYear, const QString& accountId, const QString& source,
                                      const QHash<QString, QJsonArray>& documents, QStringList& log) const
{
    QJsonArray result;
    for (const Entry& collected : entries(log)) {
        const StatementEntry& entry = collected.entry;
        if (entry.bookingDate.year() != taxYear)
            continue;
        const BookingRuleMatch match = m_rules.categorise(entry.amount, entry.person, entry.purpose, entry.bookingText);
        if (!match.relevant)
            continue;
        const BankingCategory* category = BankingCategories::find(match.categoryId);
        if (!category) {
            log << QStringLiteral("Regel %1 nennt die unbekannte Kategorie %2").arg(match.ruleName, match.categoryId);
            continue;
        }
        result.append(QJsonObject{
            {BookingJson::id(), collected.id},
            {BookingJson::source(), source},
            {BookingJson::accountId(), accountId},
            {BookingJson::date(), entry.bookingDate.toString(QLatin1String(BookingJson::kDateFormat))},
            {BookingJson::time(), entry.bookingTime.isValid() ? entry.bookingTime.toString(QLatin1String(BookingJson::kTimeFormat)) : QString()},
            {BookingJson::amount(), entry.amount.getText(2, EuroType::Plain)},
            {BookingJson::purpose(), QJsonArray::fromStringList(entry.purpose)},
            {BookingJson::bookingText(), entry.bookingText},
            {BookingJson::person(), entry.person},
            {BookingJson::iban(), entry.iban},
            {BookingJson::bic(), entry.bic},
            {BookingJson::categoryId(), category->id},
            {BookingJson::categoryName(), category->name},
            {BookingJson::infoType(), match.infoType},
            {BookingJson::documents(), documents.value(collected.id)},
        });
    }
    return result;
}
