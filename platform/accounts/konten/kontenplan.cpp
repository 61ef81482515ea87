/*
 * Loads a bookkeeping's accounts and tax keys from its database into memory and answers lookups on
 * them. The constructor runs both queries once, so an object shows the tables as they stood at
 * that moment, and a later change needs a new object to be seen. Setting up a new bookkeeping
 * writes the same two tables from the program's chart, while the checks for existing bookings ask
 * the database directly and not the loaded lists.
 */
#include "accounts/konten/kontenplan.h"

#include "accounts/konten/kontodb.h"

Kontenplan::Kontenplan(const KontoDB& db)
{
    QSqlQuery query = db.query();
    if (db.exec(query, QStringLiteral("SELECT Nummer, Bezeichnung, Art, Kategorie, Kennzahl, Steuerschluessel, Aktiv, "
                                      "Eigen FROM eurKontenplan ORDER BY Nummer"))) {
        while (query.next()) {
            // The index entry comes before the append, so size() is the position the account is
            // about to take: 0 for the first row. Swapping the two statements would shift lookups
            // by one.
            m_kontoIndex.insert(query.value(0).toUInt(), m_konten.size());
            m_konten.append({query.value(0).toUInt(), query.value(1).toString(),
                             Kontenrahmen::Art(query.value(2).toInt()), query.value(3).toUInt(), query.value(4).toInt(),
                             query.value(5).toInt(), query.value(6).toInt() != 0, query.value(7).toInt() != 0});
        }
    }
    QSqlQuery keys = db.query();
    if (db.exec(keys, QStringLiteral("SELECT Steuerschluessel, Bezeichnung, Satz, Art, Steuerkonto, Kennzahl, "
                                     "KennzahlSteuer FROM eurSteuerschluessel ORDER BY Steuerschluessel"))) {
        while (keys.next())
            m_schluessel.append({keys.value(0).toInt(), keys.value(1).toString(), keys.value(2).toInt(),
                                 Kontenrahmen::SteuerArt(keys.value(3).toInt()), keys.value(4).toUInt(),
                                 keys.value(5).toInt(), keys.value(6).toInt()});
    }
}

// The pointer refers into m_konten and must not outlive this object.
const Kontenplan::KontoEintrag* Kontenplan::konto(unsigned nummer) const
{
    const auto found = m_kontoIndex.constFind(nummer);
    return found == m_kontoIndex.constEnd() ? nullptr : &m_konten.at(*found);
}

const Kontenplan::Schluessel* Kontenplan::schluessel(int nummer) const
{
    constexpr int kOhne = 999999;
    // The replacement number still has to be found in the table: without a row for key 0 the
    // result is null.
    if (nummer == kOhne)
        nummer = 0;
    for (const Schluessel& key : m_schluessel) {
        if (key.nummer == nummer)
            return &key;
    }
    return nullptr;
}

QString Kontenplan::bezeichnung(unsigned nummer) const
{
    const KontoEintrag* account = konto(nummer);
    // Pads to four digits, so 85 reads "0085"; longer numbers are not cut.
    const QString number = QStringLiteral("%1").arg(nummer, 4, 10, QLatin1Char('0'));
    return account ? number + QLatin1Char(' ') + account->name : number;
}

bool Kontenplan::einrichten(KontoDB& db, const Kontenrahmen& chart)
{
    KontoDB::Transaction transaction(db);
    QSqlQuery insert = db.query();
    for (const Kontenrahmen::Kategorie& category : chart.kategorien()) {
        for (const Kontenrahmen::KontoDef& account : category.konten) {
            // The statement names no columns, so the values depend on the table's column order.
            // The fixed 1 and 0 are Aktiv and Eigen: a copied account starts active and not as the
            // user's own.
            if (!db.exec(insert, QStringLiteral("INSERT INTO eurKontenplan VALUES (?, ?, ?, ?, ?, ?, 1, 0)"),
                         {account.nummer, account.name, int(category.art), category.nummer, account.kennzahl,
                          account.steuerschluessel}))
                return false;
        }
    }
    for (const Kontenrahmen::Steuerschluessel& key : chart.steuerschluessel()) {
        // The chart holds whole percents, the table hundredths of a percent: 19 is stored as 1900.
        if (!db.exec(insert, QStringLiteral("INSERT INTO eurSteuerschluessel VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {key.nummer, key.name, key.satzProzent * 100, int(key.art), key.steuerkonto, key.kennzahl,
                      key.kennzahlSteuer}))
            return false;
    }
    // Reached only when all inserts succeeded; a failed one returns before the commit.
    return transaction.commit();
}

bool Kontenplan::schluesselPasst(const Schluessel& key, Kontenrahmen::Art art)
{
    switch (key.art) {
    case Kontenrahmen::SteuerArt::Umsatzsteuer:
    case Kontenrahmen::SteuerArt::Frei: return art == Kontenrahmen::Art::Einnahmen;
    case Kontenrahmen::SteuerArt::Vorsteuer: return art == Kontenrahmen::Art::Ausgaben;
    case Kontenrahmen::SteuerArt::Ohne: return true;
    }
    // Reached for a stored number outside the enum, since the constructor casts without a range
    // check.
    return true;
}

bool Kontenplan::kontoBebucht(const KontoDB& db, unsigned nummer)
{
    return db.value(QStringLiteral("SELECT 1 FROM eurVerbuchtBuchungszeilen WHERE Konto = ? LIMIT 1"), {nummer}).isValid();
}

bool Kontenplan::schluesselBebucht(const KontoDB& db, int nummer)
{
    return db.value(QStringLiteral("SELECT 1 FROM eurVerbuchtBuchungszeilen WHERE Steuerschluessel = ? LIMIT 1"), {nummer})
        .isValid();
}
