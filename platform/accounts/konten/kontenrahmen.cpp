/*
 * Parses the chart of accounts line by line into categories with their accounts and a list of tax
 * keys. The first field of a line picks its kind, and a line that breaks a rule yields an error
 * text and adds nothing to the chart. An account joins the category accepted last before it, so
 * the order of lines carries meaning. The shared chart is parsed once from the program's resource,
 * and the lookups go through the account index filled during parsing.
 */
#include "accounts/konten/kontenrahmen.h"

#include "accounts/konten/tsvlines.h"
#include "base/log/vnlog.h"

#include <QSet>

#include <initializer_list>

namespace {

const QHash<QString, Kontenrahmen::Art>& artNames()
{
    static const QHash<QString, Kontenrahmen::Art> names{{QStringLiteral("Einnahmen"), Kontenrahmen::Art::Einnahmen},
                                                         {QStringLiteral("Ausgaben"), Kontenrahmen::Art::Ausgaben},
                                                         {QStringLiteral("Bestand"), Kontenrahmen::Art::Bestand}};
    return names;
}

// The spelling must match exactly, case included: "ust" is unknown, and a key line with it is
// rejected.
const QHash<QString, Kontenrahmen::SteuerArt>& steuerArtNames()
{
    static const QHash<QString, Kontenrahmen::SteuerArt> names{
        {QStringLiteral("ohne"), Kontenrahmen::SteuerArt::Ohne},
        {QStringLiteral("USt"), Kontenrahmen::SteuerArt::Umsatzsteuer},
        {QStringLiteral("VSt"), Kontenrahmen::SteuerArt::Vorsteuer},
        {QStringLiteral("frei"), Kontenrahmen::SteuerArt::Frei}};
    return names;
}

// A line of count fields whose last one is a name and whose fields at the
// positions are unsigned numbers (read into numbers, in that order).
bool readFields(const QStringList& fields, int count, std::initializer_list<int> positions, QVector<unsigned>* numbers)
{
    // Checking the count first guarantees that last(), the positions below and the fields the
    // caller reads afterwards exist.
    if (fields.size() != count || fields.last().trimmed().isEmpty())
        return false;
    for (int position : positions) {
        unsigned number = 0;
        if (!readUnsigned(fields.at(position), &number))
            return false;
        // After a false return the list may hold the numbers read so far, so a caller has to give
        // up on the line.
        numbers->append(number);
    }
    return true;
}

} // namespace

const Kontenrahmen& Kontenrahmen::instance()
{
    // A function-local static is initialised on the first call, and concurrent first callers wait
    // for it; the errors are therefore logged once per run.
    static const Kontenrahmen chart = [] {
        QStringList errors;
        Kontenrahmen read = Kontenrahmen::read(readAccountsResource(QStringLiteral("kontenrahmen.tsv")), &errors);
        for (const QString& error : errors)
            vn_logError(QStringLiteral("Kontenrahmen:%1").arg(error));
        return read;
    }();
    return chart;
}

Kontenrahmen Kontenrahmen::read(const QByteArray& text, QStringList* errors)
{
    Kontenrahmen chart;
    QSet<unsigned> categoryNumbers;
    QSet<int> keyNumbers;
    const QString format = QStringLiteral("Zeile passt nicht zum Format");
    // The callback returns an empty string for an accepted line and the fault's text otherwise.
    // Each check stands before the first change to the chart, which keeps a rejected line from
    // leaving traces.
    readTsvLines(text, errors, [&](int, const QStringList& fields) -> QString {
        const QString kind = fields.at(0);
        QVector<unsigned> numbers;
        if (kind == QLatin1String("kontenrahmen")) {
            // A name already set makes a second such line a format error.
            if (fields.size() != 2 || fields.at(1).trimmed().isEmpty() || !chart.m_name.isEmpty())
                return format;
            chart.m_name = fields.at(1).trimmed();
        } else if (kind == QLatin1String("schluessel")) {
            // The numbers are indexed by their order in this list, not by field: fields 1, 3, 4, 5
            // and 6 become numbers 0 to 4, so numbers.at(1) is the rate from field 3.
            if (!readFields(fields, 8, {1, 3, 4, 5, 6}, &numbers) || !steuerArtNames().contains(fields.at(2)))
                return format;
            if (keyNumbers.contains(int(numbers.at(0))))
                return QStringLiteral("Steuerschlüssel %1 doppelt").arg(numbers.at(0));
            keyNumbers.insert(int(numbers.at(0)));
            chart.m_schluessel.append({int(numbers.at(0)), fields.at(7), steuerArtNames().value(fields.at(2)),
                                       int(numbers.at(1)), numbers.at(2), int(numbers.at(3)), int(numbers.at(4))});
        } else if (kind == QLatin1String("kategorie")) {
            if (!readFields(fields, 4, {1}, &numbers) || !artNames().contains(fields.at(2)))
                return format;
            if (categoryNumbers.contains(numbers.at(0)))
                return QStringLiteral("Kategorie %1 doppelt").arg(numbers.at(0));
            categoryNumbers.insert(numbers.at(0));
            chart.m_kategorien.append({numbers.at(0), fields.at(3), artNames().value(fields.at(2)), {}});
        } else if (kind == QLatin1String("konto")) {
            if (!readFields(fields, 5, {1, 2, 3}, &numbers))
                return format;
            if (chart.m_kategorien.isEmpty())
                return QStringLiteral("Konto vor der ersten Kategorie");
            // The index spans the whole chart, so a number may not recur in another category
            // either.
            if (chart.hasKonto(numbers.at(0)))
                return QStringLiteral("Konto %1 doppelt").arg(numbers.at(0));
            chart.m_kategorien.last().konten.append({numbers.at(0), fields.at(4), int(numbers.at(1)), int(numbers.at(2))});
            // Stores a position and not a pointer, because appending categories can move them in
            // memory. Categories are only appended, so the position stays right: accounts under
            // the third category get 2.
            chart.m_kategorieOfKonto.insert(numbers.at(0), chart.m_kategorien.size() - 1);
        } else {
            return format;
        }
        return QString();
    });
    return chart;
}

const Kontenrahmen::Kategorie* Kontenrahmen::kategorieOf(unsigned konto) const
{
    const auto found = m_kategorieOfKonto.constFind(konto);
    return found == m_kategorieOfKonto.constEnd() ? nullptr : &m_kategorien.at(*found);
}

const Kontenrahmen::KontoDef* Kontenrahmen::konto(unsigned nummer) const
{
    const Kategorie* category = kategorieOf(nummer);
    if (!category)
        return nullptr;
    // The index leads only to the category; the account itself is found by scanning that
    // category's list.
    for (const KontoDef& account : category->konten) {
        if (account.nummer == nummer)
            return &account;
    }
    return nullptr;
}
