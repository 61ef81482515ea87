#include "mainapp/programimports/journalmerge.h"

#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "core/text/stringhelper.h"

#include <QSet>

namespace {

// What makes two bookings the same receipt.
QString receiptKey(const QString& number, const QDate& date, const EuroType& amount)
{
    return QStringLiteral("%1|%2|%3").arg(number.trimmed(), date.toString(Qt::ISODate)).arg(amount.cents());
}

QString describe(const Buchung& booking)
{
    return QStringLiteral("Buchung %1 vom %2 (%3)")
        .arg(booking.nummer)
        .arg(KontoText::datum(booking.datum), booking.text);
}

} // namespace

JournalMerge::JournalMerge(KontoGlobal& source, KontoGlobal& target, const QDate& from, const QDate& to)
    : m_target(target)
{
    const Journal journal(target);
    QSet<QString> present;
    for (const Buchung& booking : journal.buchungen())
        present.insert(receiptKey(booking.belegnummer, booking.datum, booking.summe()));
    const QDate lock = target.getFestgeschriebenBis(nullptr);
    for (const Buchung& booking : Journal(source).buchungen()) {
        if (booking.storno || booking.storniert || (from.isValid() && booking.datum < from)
            || (to.isValid() && booking.datum > to))
            continue;
        if (present.contains(receiptKey(booking.belegnummer, booking.datum, booking.summe()))) {
            ++m_duplicates;
            continue;
        }
        if (lock.isValid() && booking.datum <= lock) {
            ++m_locked;
            continue;
        }
        BuchungsEingabe entry = booking.eingabe();
        entry.herkunft.clear();
        entry.kundeId = 0;
        const FeldFehler refused = journal.pruefen(entry);
        if (!refused.isEmpty()) {
            m_refusals << QStringLiteral("%1: %2").arg(describe(booking), QStringList(refused.values()).join(QLatin1Char(' ')));
            continue;
        }
        m_entries.append(entry);
    }
}

QStringList JournalMerge::summary() const
{
    // "1 Buchung kommt", "2 Buchungen kommen".
    const auto count = [](int n, const char* one, const char* many) {
        return QString::fromUtf8(n == 1 ? one : many).arg(StringHelper::getNumWithFlags(n, StringHelper::GermanForm));
    };
    QStringList lines{count(int(m_entries.size()), "%1 Buchung kommt mit neuer Nummer ins Journal.",
                            "%1 Buchungen kommen mit neuen Nummern ins Journal.")};
    if (m_duplicates > 0)
        lines << count(m_duplicates,
                       "%1 Buchung ist schon im Journal (gleiche Belegnummer, gleiches Datum, gleicher Betrag) und "
                       "bleibt weg.",
                       "%1 Buchungen sind schon im Journal (gleiche Belegnummer, gleiches Datum, gleicher Betrag) und "
                       "bleiben weg.");
    if (m_locked > 0)
        lines << count(m_locked, "%1 Buchung fällt in den festgeschriebenen Zeitraum und bleibt weg.",
                       "%1 Buchungen fallen in den festgeschriebenen Zeitraum und bleiben weg.");
    return lines;
}

bool JournalMerge::apply()
{
    KontoDB* db = m_target.bookkeeping();
    if (!db)
        return false;
    Journal journal(m_target);
    KontoDB::Transaction transaction(*db);
    for (const BuchungsEingabe& entry : m_entries) {
        if (journal.buchen(entry, nullptr) == 0)
            return false;
    }
    return transaction.commit();
}
