/*
 * Works out which days are working days in a federal state and, from that, the last day for
 * objecting to a tax assessment notice. The embedded holiday table is parsed on first use and then
 * kept. The deadline steps day by day over weekends and dates that carry the state's bit.
 */
#include "core/tax/feiertage.h"

#include "base/log/vnlog.h"

#include <QFile>
#include <QSet>
#include <QStringList>

namespace {

constexpr int kStates = 16;
const char* const kSigns[kStates] = {"SH", "HH", "NI", "HB", "NW", "HE", "RP", "BW",
                                     "BY", "SL", "BE", "BB", "MV", "SN", "ST", "TH"};

bool isState(int state)
{
    return state >= 1 && state <= kStates;
}

// The states' bits of the field; false for a sign that names no state.
bool readStates(const QString& field, quint32* bits)
{
    // Sixteen ones shifted up by one give 0x1FFFE: bits 1 to 16 are set and bit 0 stays free,
    // since bit n stands for state n.
    if (field == QLatin1String("alle")) {
        *bits = ((1u << kStates) - 1) << 1;
        return true;
    }
    quint32 result = 0;
    for (const QString& sign : field.split(QLatin1Char(','))) {
        int state = 0;
        for (int i = 0; i < kStates && !state; ++i) {
            if (sign.trimmed() == QLatin1String(kSigns[i]))
                state = i + 1;
        }
        if (!state)
            return false;
        result |= 1u << state;
    }
    *bits = result;
    return true;
}

} // namespace

Feiertage Feiertage::fromText(const QString& text)
{
    Feiertage table;
    int number = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        ++number;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A wrong field count becomes an invalid date, so the check below catches both and stops
        // before reading field 1 of a shorter line.
        const QDate date = fields.size() == 3 ? QDate::fromString(fields.at(0), Qt::ISODate) : QDate();
        quint32 bits = 0;
        if (!date.isValid() || !readStates(fields.at(1), &bits)) {
            vn_logWarning(QStringLiteral("Feiertagstabelle, Zeile %1 nicht lesbar: %2").arg(number).arg(line));
            continue;
        }
        // Lines for the same date add up: BY (bit 9) and SN (bit 14) may stand on separate lines.
        table.m_days[date] |= bits;
        table.m_years.insert(date.year(), true);
    }
    return table;
}

const Feiertage& Feiertage::instance()
{
    static const Feiertage table = [] {
        QFile file(QStringLiteral(":/calendar/feiertage.tsv"));
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logWarning(QStringLiteral("Feiertagstabelle fehlt: nur Wochenenden verschieben Fristen"));
            return Feiertage();
        }
        return fromText(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

bool Feiertage::kenntJahr(int year) const
{
    return m_years.contains(year);
}

bool Feiertage::isFeiertag(const QDate& date, int state) const
{
    if (!kenntJahr(date.year())) {
        static QSet<int> logged;
        if (!logged.contains(date.year())) {
            logged.insert(date.year());
            vn_logWarning(QStringLiteral("Keine Feiertage für %1 bekannt: nur Wochenenden zählen").arg(date.year()));
        }
        return false;
    }
    // The range check must come first, as it keeps the shift defined. A date without an entry
    // yields 0, so no holiday.
    return isState(state) && (m_days.value(date) & (1u << state)) != 0;
}

bool Feiertage::isWerktag(const QDate& date, int state) const
{
    return date.dayOfWeek() < Qt::Saturday && !isFeiertag(date, state);
}

QDate Feiertage::naechsterWerktag(const QDate& date, int state) const
{
    QDate day = date;
    while (day.isValid() && !isWerktag(day, state))
        day = day.addDays(1);
    return day;
}

QDate BescheidFristablauf(const QDate& bescheiddatum, int bundesland)
{
    if (!bescheiddatum.isValid() || !isState(bundesland))
        return QDate();
    const Feiertage& feiertage = Feiertage::instance();
    // The month runs from the moved delivery day, so the first shift carries into the end. A
    // notice of Wednesday the 10th reaches Saturday the 13th, counts as delivered on Monday the
    // 15th and ends on the 15th of the next month, if that is a working day.
    const QDate bekanntgabe = feiertage.naechsterWerktag(bescheiddatum.addDays(3), bundesland);
    // QDate::addMonths keeps the day or takes the month's last day.
    return feiertage.naechsterWerktag(bekanntgabe.addMonths(1), bundesland);
}
