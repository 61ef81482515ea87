/*
 * Turns the tab-separated resource tables of the bookkeeping into lookup objects. Each instance()
 * fills a function-local static on its first call through readResource, which logs the faults the
 * parser collected. The read functions work on bytes they are given and hand readTsvLines a
 * callback that returns an empty string for an accepted line and the fault text otherwise, so one
 * bad line does not cost the rest of the table.
 */
#include "accounts/konten/kontentabellen.h"

#include "accounts/konten/tsvlines.h"
#include "base/log/vnlog.h"

namespace {

const QString kFormat = QStringLiteral("Zeile passt nicht zum Format");

// Table needs a static read(bytes, errors). Faults are only logged here with the resource name in
// front; the table comes back with the lines that passed.
template <typename Table>
Table readResource(const char* name)
{
    QStringList errors;
    Table table = Table::read(readAccountsResource(QLatin1String(name)), &errors);
    for (const QString& error : errors)
        vn_logError(QStringLiteral("%1:%2").arg(QLatin1String(name), error));
    return table;
}

} // namespace

const EuerZeilen& EuerZeilen::instance()
{
    static const EuerZeilen lines = readResource<EuerZeilen>("euerzeilen.tsv");
    return lines;
}

// A line needs exactly five fields: the word "zeile", key figure, line number, section letter and
// a text that is not blank. The fields zeile, 11, 5, E, Erlöse would give {11, 5, Einnahmen,
// "Erlöse"}.
EuerZeilen EuerZeilen::read(const QByteArray& text, QStringList* errors)
{
    static const QHash<QString, Abschnitt> sections{{QStringLiteral("E"), Abschnitt::Einnahmen},
                                                    {QStringLiteral("A"), Abschnitt::Ausgaben},
                                                    {QStringLiteral("N"), Abschnitt::NichtAbziehbar},
                                                    {QStringLiteral("G"), Abschnitt::Gewinn}};
    EuerZeilen table;
    readTsvLines(text, errors, [&](int, const QStringList& fields) -> QString {
        unsigned kennzahl = 0;
        unsigned line = 0;
        if (fields.size() != 5 || fields.at(0) != QLatin1String("zeile") || !readUnsigned(fields.at(1), &kennzahl)
            || !readUnsigned(fields.at(2), &line) || !sections.contains(fields.at(3)) || fields.at(4).trimmed().isEmpty())
            return kFormat;
        // zeile() sees the lines appended so far, so the first line of a key figure stays and a
        // later one is reported.
        if (table.zeile(int(kennzahl)))
            return QStringLiteral("Kennzahl %1 doppelt").arg(kennzahl);
        table.m_zeilen.append({int(kennzahl), int(line), sections.value(fields.at(3)), fields.at(4)});
        return QString();
    });
    return table;
}

// The pointer goes into m_zeilen and holds only as long as the table lives unchanged.
const EuerZeilen::Zeile* EuerZeilen::zeile(int kennzahl) const
{
    for (const Zeile& line : m_zeilen) {
        if (line.kennzahl == kennzahl)
            return &line;
    }
    return nullptr;
}

const KategorieKonten& KategorieKonten::instance()
{
    static const KategorieKonten table = readResource<KategorieKonten>("kategorien.tsv");
    return table;
}

KategorieKonten KategorieKonten::read(const QByteArray& text, QStringList* errors)
{
    KategorieKonten table;
    readTsvLines(text, errors, [&](int, const QStringList& fields) -> QString {
        unsigned konto = 0;
        unsigned key = 0;
        // The category is kept as text and must be exactly seven characters long, so a shorter or
        // longer one is a format fault.
        if (fields.size() != 3 || fields.at(0).size() != 7 || !readUnsigned(fields.at(1), &konto)
            || !readUnsigned(fields.at(2), &key))
            return kFormat;
        if (table.m_ziele.contains(fields.at(0)))
            return QStringLiteral("Kategorie %1 doppelt").arg(fields.at(0));
        table.m_ziele.insert(fields.at(0), {konto, int(key)});
        return QString();
    });
    return table;
}

const StandardVorlagen& StandardVorlagen::instance()
{
    static const StandardVorlagen table = readResource<StandardVorlagen>("vorlagen.tsv");
    return table;
}

StandardVorlagen StandardVorlagen::read(const QByteArray& text, QStringList* errors)
{
    StandardVorlagen table;
    readTsvLines(text, errors, [&](int, const QStringList& fields) -> QString {
        unsigned konto = 0;
        unsigned gegenkonto = 0;
        unsigned key = 0;
        if (fields.size() != 6 || fields.at(0).isEmpty() || fields.at(1).trimmed().isEmpty()
            || !readUnsigned(fields.at(2), &konto) || !readUnsigned(fields.at(3), &gegenkonto)
            || !readUnsigned(fields.at(4), &key))
            return kFormat;
        // The file's order is kept within a chart, and equal names are not rejected. The booking
        // text may be empty, but its field must be there.
        table.m_vorlagen[fields.at(0)].append({fields.at(1), konto, gegenkonto, int(key), fields.at(5)});
        return QString();
    });
    return table;
}
