/*
 * Fills and saves the master data tables of the bookkeeping: accounts, chart of accounts, tax
 * rates, assets, vehicles and customers. The tables share one pattern: spalten and zeilen give the
 * list, felder describes the form, lesen fills it for one row, speichern checks and writes it, and
 * loeschen gives an empty text or the reason a row stays. String keys such as "konto" tie felder,
 * lesen and speichern together, so a key has to change in all three. speichern gathers messages by
 * field and writes only when there are none. Where a table takes new rows, id 0 stands for one.
 */
#include "accounts/konten/stammdatentabellen.h"

#include "accounts/konten/anlagen.h"
#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontentabellen.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "core/case/workingcopyrecords.h"

#include <QLocale>

namespace {

QString artText(Kontenrahmen::Art art)
{
    switch (art) {
    case Kontenrahmen::Art::Einnahmen: return QStringLiteral("Einnahmen");
    case Kontenrahmen::Art::Ausgaben: return QStringLiteral("Ausgaben");
    case Kontenrahmen::Art::Bestand: return QStringLiteral("Bestand");
    }
    // Reached only by a value outside the three kinds, for example a wrong number from the
    // database cast to Art; the cell then stays empty.
    return QString();
}

// Pads to four digits for display: 490 becomes "0490", while a five-digit number such as 10000
// stays whole. Form values and choices use the plain number instead, so the padded text must not
// be compared with them.
QString nummer(unsigned number)
{
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

QString jaNein(bool yes)
{
    return yes ? QStringLiteral("ja") : QStringLiteral("nein");
}

// Needs a bookkeeping that is set up. bookkeeping() can give null, which Rechnungsarten::anlegen
// tests for; here the pointer is dereferenced at once, so the tables may be used only after that
// has been made sure.
KontoDB& dbOf(KontoGlobal& accounts)
{
    return *accounts.bookkeeping();
}

} // namespace

// Builds the choices of an account field. arten holds Kontenrahmen::Art values as int, and an
// empty list lets every kind through. Accounts switched off in KontenTabelleKonten are left out,
// so they are no longer offered.
QVector<KontenTabelle::Auswahl> kontoAuswahl(KontoGlobal& accounts, QList<int> arten)
{
    QVector<KontenTabelle::Auswahl> choices;
    const Kontenplan plan(dbOf(accounts));
    for (const Kontenplan::KontoEintrag& account : plan.konten()) {
        // The value of a choice is the number without padding, "490" and not "0490", because the
        // forms hold it that way; AnlagenTabelle::lesen presets "490" in just this form.
        if (account.aktiv && (arten.isEmpty() || arten.contains(int(account.art))))
            choices.append({QString::number(account.nummer), plan.bezeichnung(account.nummer)});
    }
    return choices;
}

// The choices of a tax key field, with the number repeated in the label so that keys of similar
// names can be told apart. Keys are not filtered by category here; KontenrahmenTabelle::speichern
// refuses one that does not fit.
QVector<KontenTabelle::Auswahl> schluesselAuswahl(KontoGlobal& accounts)
{
    QVector<KontenTabelle::Auswahl> choices;
    const Kontenplan plan(dbOf(accounts));
    for (const Kontenplan::Schluessel& key : plan.alleSchluessel())
        choices.append({QString::number(key.nummer), QStringLiteral("%1 %2").arg(key.nummer).arg(key.name)});
    return choices;
}

// --- Konten -------------------------------------------------------------

QVector<KontenTabelle::Spalte> KontenTabelleKonten::spalten() const
{
    return {{QStringLiteral("Konto")}, {QStringLiteral("Bezeichnung")}, {QStringLiteral("Art")},
            {QStringLiteral("Aktiv")}, {QStringLiteral("Saldovortrag"), true}};
}

// Reads the opening balances of the booking year in one query and then joins them to the accounts
// in memory, which saves a query per account. The cells of a row follow the order of spalten.
QVector<KontenTabelle::Zeile> KontenTabelleKonten::zeilen() const
{
    QVector<Zeile> rows;
    KontoDB& db = dbOf(m_accounts);
    // Holds only accounts with a stored balance. The lookup by contains below keeps an account
    // without one blank instead of showing it as zero. If the query fails, the accounts are still
    // listed, all without balance.
    QHash<unsigned, EuroType> opening;
    QSqlQuery query = db.query();
    if (db.exec(query, QStringLiteral("SELECT Konto, SUM(Betrag) FROM eurSaldovortrag WHERE Jahr = ? GROUP BY Konto"),
                {m_accounts.getSteuerjahr()})) {
        while (query.next())
            opening.insert(query.value(0).toUInt(), EuroType::fromCents(query.value(1).toLongLong()));
    }
    // The money accounts: the first category of the chart's.
    constexpr unsigned kGeld = 100;
    const Kontenplan plan(db);
    for (const Kontenplan::KontoEintrag& account : plan.konten()) {
        // m_umfang narrows the list in steps: Alle shows each account, any other value only the
        // Bestand accounts, and Geld of those only category 100.
        if ((m_umfang != Alle && account.art != Kontenrahmen::Art::Bestand) || (m_umfang == Geld && account.kategorie != kGeld))
            continue;
        rows.append({account.nummer,
                     {nummer(account.nummer), account.name, artText(account.art), jaNein(account.aktiv),
                      opening.contains(account.nummer) ? KontoText::zahl(opening.value(account.nummer)) : QString()}});
    }
    return rows;
}

QVector<KontenTabelle::Feld> KontenTabelleKonten::felder() const
{
    return {{QStringLiteral("aktiv"), QStringLiteral("Für Buchungen anbieten"), FeldArt::Haken, {}, {}},
            {QStringLiteral("vortrag"), QStringLiteral("Saldovortrag zum 1. Januar"), FeldArt::Betrag, {},
             QStringLiteral("Der Bestand aus dem Vorjahr, ein Guthaben positiv, eine Schuld mit Minus.")}};
}

// Gives the form its two values as text. An unknown account reads as not active; speichern is
// where it is refused.
KontenTabelle::Werte KontenTabelleKonten::lesen(qint64 id) const
{
    KontoDB& db = dbOf(m_accounts);
    const Kontenplan plan(db);
    const Kontenplan::KontoEintrag* account = plan.konto(unsigned(id));
    // SUM over no rows is NULL in SQL, not 0. That is how an account without opening balance gets
    // an empty field here, while a stored amount is turned from cents into text.
    const QVariant opening = db.value(QStringLiteral("SELECT SUM(Betrag) FROM eurSaldovortrag WHERE Jahr = ? AND Konto = ?"),
                                      {m_accounts.getSteuerjahr(), id});
    return {{QStringLiteral("aktiv"), account && account->aktiv ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("vortrag"), opening.isNull() ? QString() : KontoText::zahl(EuroType::fromCents(opening.toLongLong()))}};
}

// Saves the active flag and the opening balance of the booking year together. The account itself
// must exist already, since this table only changes accounts and KontenrahmenTabelle adds them.
FeldFehler KontenTabelleKonten::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    KontoDB& db = dbOf(m_accounts);
    const Kontenplan plan(db);
    const Kontenplan::KontoEintrag* account = plan.konto(unsigned(id));
    EuroType opening;
    if (!account) {
        fehler.insert(QStringLiteral("vortrag"), QStringLiteral("Das Konto gibt es nicht."));
        return fehler;
    }
    if (!KontenEingabe::betrag(werte, QStringLiteral("vortrag"), &opening, &fehler, true))
        return fehler;
    // Revenue and expense accounts start each year at nothing, so only a zero or empty balance
    // passes for them. The second test looks at the year: once it is closed nothing is saved, not
    // even a change of the active flag alone.
    if (!opening.isZero() && Kontenplan::istErfolgskonto(*account))
        fehler.insert(QStringLiteral("vortrag"), QStringLiteral("Einnahmen- und Ausgabenkonten haben keinen Saldovortrag."));
    else if (m_accounts.getJahresabschluss() != 0)
        fehler.insert(QStringLiteral("vortrag"), QStringLiteral("Das Buchungsjahr ist abgeschlossen."));
    if (!fehler.isEmpty())
        return fehler;
    const int year = m_accounts.getSteuerjahr();
    // The flag and the balance have to change together; without the transaction, a failure after
    // the DELETE would lose the old balance.
    KontoDB::Transaction transaction(db);
    QSqlQuery query = db.query();
    // The balance is replaced rather than updated: the DELETE clears all rows of this account and
    // year, then one row is inserted. For a zero balance the INSERT is skipped and the account
    // ends without a row, so entering 0 is the way to remove a balance. The && chain stops at the
    // first statement that fails.
    const bool stored = db.exec(query, QStringLiteral("UPDATE eurKontenplan SET Aktiv = ? WHERE Nummer = ?"),
                                {werte.value(QStringLiteral("aktiv")) == QLatin1String("1") ? 1 : 0, id})
                        && db.exec(query, QStringLiteral("DELETE FROM eurSaldovortrag WHERE Jahr = ? AND Konto = ?"), {year, id})
                        && (opening.isZero()
                            || db.exec(query, QStringLiteral("INSERT INTO eurSaldovortrag VALUES (NULL, ?, ?, ?)"),
                                       {year, id, opening.cents()}));
    if (!stored || !transaction.commit())
        fehler.insert(QStringLiteral("vortrag"), QStringLiteral("Das Konto konnte nicht gespeichert werden."));
    return fehler;
}

// Refuses for any id and sends the user to the chart of accounts, whose loeschen checks whether an
// account may go.
QString KontenTabelleKonten::loeschen(qint64)
{
    return QStringLiteral("Konten entfernen Sie unter \"Stammdaten: Kontenrahmen\".");
}

// --- Kontenrahmen ----------------------------------------------------------

QVector<KontenTabelle::Spalte> KontenrahmenTabelle::spalten() const
{
    return {{QStringLiteral("Konto")}, {QStringLiteral("Bezeichnung")}, {QStringLiteral("Art")},
            {QStringLiteral("Kategorie")}, {QStringLiteral("Kennzahl EÜR"), true}, {QStringLiteral("Steuerschlüssel"), true},
            {QStringLiteral("Eigenes Konto")}};
}

// Shows the whole chart, inactive accounts included. A kennzahl of 0 means that the account
// belongs to no line of the form and leaves the cell blank, while tax key 0 is a real key and is
// shown.
QVector<KontenTabelle::Zeile> KontenrahmenTabelle::zeilen() const
{
    QVector<Zeile> rows;
    const Kontenplan plan(dbOf(m_accounts));
    for (const Kontenplan::KontoEintrag& account : plan.konten())
        rows.append({account.nummer,
                     {nummer(account.nummer), account.name, artText(account.art), QString::number(account.kategorie),
                      account.kennzahl ? QString::number(account.kennzahl) : QString(),
                      QString::number(account.steuerschluessel), jaNein(account.eigen)}});
    return rows;
}

// Builds the choices from the fixed chart and the form lines each time the form is described. The
// values are plain numbers as text, which speichern turns back or compares as text.
QVector<KontenTabelle::Feld> KontenrahmenTabelle::felder() const
{
    QVector<Auswahl> categories;
    // name and artText go into one arg call, which fills both places at once; a percent sign
    // followed by a digit in the name is then not taken for a place to fill.
    for (const Kontenrahmen::Kategorie& category : Kontenrahmen::instance().kategorien())
        categories.append({QString::number(category.nummer),
                           QStringLiteral("%1 %2 (%3)").arg(category.nummer).arg(category.name, artText(category.art))});
    // The entry "0" comes first and stands for no line. It is the value lesen presets for a new
    // account and the one speichern demands of a Bestand account.
    QVector<Auswahl> lines{{QStringLiteral("0"), QStringLiteral("keine (Bestandskonto)")}};
    for (const EuerZeilen::Zeile& line : EuerZeilen::instance().zeilen())
        lines.append({QString::number(line.kennzahl), QStringLiteral("Zeile %1 (Kz %2): %3").arg(line.zeile).arg(line.kennzahl).arg(line.text)});
    return {{QStringLiteral("nummer"), QStringLiteral("Kontonummer"), FeldArt::Zahl, {}, {}},
            {QStringLiteral("bezeichnung"), QStringLiteral("Bezeichnung"), FeldArt::Text, {}, {}},
            {QStringLiteral("kategorie"), QStringLiteral("Kategorie"), FeldArt::Auswahl, categories, {}},
            {QStringLiteral("kennzahl"), QStringLiteral("Zeile der Anlage EÜR"), FeldArt::Auswahl, lines, {}},
            {QStringLiteral("steuerschluessel"), QStringLiteral("Steuerschlüssel"), FeldArt::Schluessel,
             schluesselAuswahl(m_accounts), {}}};
}

KontenTabelle::Werte KontenrahmenTabelle::lesen(qint64 id) const
{
    // A new account starts without form line and with tax key 0; number, name and category are
    // left for the user to fill.
    if (id == 0)
        return {{QStringLiteral("kennzahl"), QStringLiteral("0")}, {QStringLiteral("steuerschluessel"), QStringLiteral("0")}};
    // The columns of the SELECT and the keys in the list belong together by position, so a column
    // added to one needs its key at the same place in the other.
    return WorkingCopyRecords::read(dbOf(m_accounts), QStringLiteral("SELECT Nummer, Bezeichnung, Kategorie, Kennzahl, Steuerschluessel FROM "
                                                  "eurKontenplan WHERE Nummer = ?"),
                 id, {QStringLiteral("nummer"), QStringLiteral("bezeichnung"), QStringLiteral("kategorie"),
                      QStringLiteral("kennzahl"), QStringLiteral("steuerschluessel")});
}

// Checks in two rounds. The first reads each field by itself and finds the category; the second
// compares the fields with each other and with the stored chart, and may rely on the category
// being found. Both rounds gather their messages, so the user sees several at once.
FeldFehler KontenrahmenTabelle::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    KontoDB& db = dbOf(m_accounts);
    const Kontenplan plan(db);
    // Null for a new account, and also for an id the chart does not hold; from here on existing
    // decides between INSERT and UPDATE.
    const Kontenplan::KontoEintrag* existing = id != 0 ? plan.konto(unsigned(id)) : nullptr;
    int number = 0;
    QString name;
    int kennzahl = 0;
    int key = 0;
    KontenEingabe::zahl(werte, QStringLiteral("nummer"), &number, &fehler, 1, 99999);
    KontenEingabe::text(werte, QStringLiteral("bezeichnung"), &name, &fehler);
    KontenEingabe::zahl(werte, QStringLiteral("kennzahl"), &kennzahl, &fehler, 0, 999);
    KontenEingabe::zahl(werte, QStringLiteral("steuerschluessel"), &key, &fehler, 0, 999999);
    const Kontenrahmen::Kategorie* category = nullptr;
    for (const Kontenrahmen::Kategorie& entry : Kontenrahmen::instance().kategorien()) {
        // Compared as text, so an empty or missing value matches no category and leaves the
        // pointer null for the test below.
        if (QString::number(entry.nummer) == werte.value(QStringLiteral("kategorie")))
            category = &entry;
    }
    if (!category)
        fehler.insert(QStringLiteral("kategorie"), QStringLiteral("Bitte wählen Sie eine Kategorie."));
    // Only accounts the user added may be edited here. For the others the active flag and opening
    // balance can still be changed in KontenTabelleKonten.
    if (existing && !existing->eigen)
        fehler.insert(QStringLiteral("bezeichnung"), QStringLiteral("Die Konten des Kontenrahmens bleiben, wie sie sind; "
                                                                    "legen Sie ein eigenes Konto an."));
    // The return is needed before the second round: category is dereferenced there without another
    // test.
    if (!fehler.isEmpty())
        return fehler;
    // Only a new account can clash. For an existing one the number is found in the chart by
    // design, as it is its own.
    if (!existing && plan.konto(unsigned(number)))
        fehler.insert(QStringLiteral("nummer"), QStringLiteral("Das Konto %1 gibt es schon.").arg(number));
    // The number is the row's key and the UPDATE below finds the row by it without setting it, so
    // a changed number has to be refused.
    if (existing && number != id)
        fehler.insert(QStringLiteral("nummer"), QStringLiteral("Die Nummer eines Kontos bleibt."));
    const EuerZeilen::Zeile* line = EuerZeilen::instance().zeile(kennzahl);
    // Ties the form line to the kind of the category: Bestand takes none, Einnahmen needs a line
    // of the revenue section, and Ausgaben a line of any other section. line may be null, so each
    // use tests it first.
    if (category->art == Kontenrahmen::Art::Bestand && kennzahl != 0)
        fehler.insert(QStringLiteral("kennzahl"), QStringLiteral("Ein Bestandskonto gehört in keine Zeile der Anlage EÜR."));
    else if (category->art == Kontenrahmen::Art::Einnahmen && (!line || line->abschnitt != EuerZeilen::Abschnitt::Einnahmen))
        fehler.insert(QStringLiteral("kennzahl"), QStringLiteral("Bitte wählen Sie eine Zeile der Betriebseinnahmen."));
    else if (category->art == Kontenrahmen::Art::Ausgaben && (!line || line->abschnitt == EuerZeilen::Abschnitt::Einnahmen))
        fehler.insert(QStringLiteral("kennzahl"), QStringLiteral("Bitte wählen Sie eine Zeile der Betriebsausgaben."));
    const Kontenplan::Schluessel* taxKey = plan.schluessel(key);
    // The null test has to stand first, since schluesselPasst takes a reference. Beyond that check
    // a Bestand account accepts no key but 0.
    if (!taxKey || !Kontenplan::schluesselPasst(*taxKey, category->art)
        || (key != 0 && category->art == Kontenrahmen::Art::Bestand))
        fehler.insert(QStringLiteral("steuerschluessel"), QStringLiteral("Der Steuerschlüssel passt nicht zur Kategorie."));
    // Moving a booked account to another category could change its kind, because Art is written
    // along with the category, and bookings already made would then count differently. Name, form
    // line and tax key stay open to change.
    if (existing && existing->kategorie != category->nummer && Kontenplan::kontoBebucht(db, unsigned(id)))
        fehler.insert(QStringLiteral("kategorie"), QStringLiteral("Auf dem Konto ist gebucht; seine Kategorie bleibt."));
    if (!fehler.isEmpty())
        return fehler;
    KontoDB::Transaction transaction(db);
    QSqlQuery query = db.query();
    // Art is taken from the category and never from the form, so the two agree in each row written
    // here. The INSERT names no columns and thus depends on their order in eurKontenplan.
    const bool stored = existing
        ? db.exec(query, QStringLiteral("UPDATE eurKontenplan SET Bezeichnung = ?, Art = ?, Kategorie = ?, Kennzahl = ?, "
                                        "Steuerschluessel = ? WHERE Nummer = ?"),
                  {name, int(category->art), category->nummer, kennzahl, key, id})
        : db.exec(query, QStringLiteral("INSERT INTO eurKontenplan VALUES (?, ?, ?, ?, ?, ?, 1, 1)"),
                  {number, name, int(category->art), category->nummer, kennzahl, key});
    if (!stored || !transaction.commit())
        fehler.insert(QStringLiteral("nummer"), QStringLiteral("Das Konto konnte nicht gespeichert werden."));
    // The account number is the row id of this table, so a new account hands its number back to
    // the caller in place of 0.
    id = number;
    return fehler;
}

// Removes an account only if the user added it and nothing is booked on it. The tests run in that
// order, so an account of the standard chart gets the hint to switch it off instead, whether
// booked or not.
QString KontenrahmenTabelle::loeschen(qint64 id)
{
    KontoDB& db = dbOf(m_accounts);
    const Kontenplan plan(db);
    const Kontenplan::KontoEintrag* account = plan.konto(unsigned(id));
    if (!account)
        return QStringLiteral("Das Konto gibt es nicht.");
    if (!account->eigen)
        return QStringLiteral("Die Konten des Kontenrahmens bleiben; unter \"Stammdaten: Konten\" bieten Sie eines nicht "
                              "mehr an.");
    if (Kontenplan::kontoBebucht(db, account->nummer))
        return QStringLiteral("Auf dem Konto %1 ist gebucht; es bleibt.").arg(account->nummer);
    return WorkingCopyRecords::remove(db, QStringLiteral("eurKontenplan"), QStringLiteral("Nummer"), id) ? QString()
                                                                                     : QStringLiteral("Das Konto konnte nicht entfernt werden.");
}

// --- Steuersätze -----------------------------------------------------------

QVector<KontenTabelle::Spalte> SteuersaetzeTabelle::spalten() const
{
    return {{QStringLiteral("Schlüssel"), true}, {QStringLiteral("Bezeichnung")}, {QStringLiteral("Satz"), true},
            {QStringLiteral("Steuerkonto"), true}, {QStringLiteral("Kennzahl"), true}};
}

// Satz is kept in hundredths of a percent: 1900 shows as "19 %" and 550 as "5,5 %", with the
// German decimal comma.
QVector<KontenTabelle::Zeile> SteuersaetzeTabelle::zeilen() const
{
    QVector<Zeile> rows;
    const Kontenplan plan(dbOf(m_accounts));
    for (const Kontenplan::Schluessel& key : plan.alleSchluessel())
        rows.append({key.nummer,
                     {QString::number(key.nummer), key.name, QStringLiteral("%1 %").arg(QLocale(QLocale::German).toString(key.satz / 100.0)),
                      key.steuerkonto ? QString::number(key.steuerkonto) : QString(),
                      QString::number(key.kennzahl ? key.kennzahl : key.kennzahlSteuer)}});
    return rows;
}

QVector<KontenTabelle::Feld> SteuersaetzeTabelle::felder() const
{
    return {{QStringLiteral("bezeichnung"), QStringLiteral("Bezeichnung"), FeldArt::Text, {}, {}},
            {QStringLiteral("satz"), QStringLiteral("Steuersatz in Prozent"), FeldArt::Text, {},
             QStringLiteral("Ein Satz bleibt, sobald mit dem Schlüssel gebucht ist.")}};
}

// Writes the rate with the same locale speichern parses it with, so an untouched field such as
// "5,5" comes back as the same 550. An unknown key gives an empty form.
KontenTabelle::Werte SteuersaetzeTabelle::lesen(qint64 id) const
{
    const Kontenplan plan(dbOf(m_accounts));
    const Kontenplan::Schluessel* key = plan.schluessel(int(id));
    if (!key)
        return {};
    return {{QStringLiteral("bezeichnung"), key->name},
            {QStringLiteral("satz"), QLocale(QLocale::German).toString(key->satz / 100.0)}};
}

// Changes the name and the rate of an existing key; there is only an UPDATE, so no key can be
// added here. Key 0 is an ordinary row of this table and not the sign for a new one.
FeldFehler SteuersaetzeTabelle::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    KontoDB& db = dbOf(m_accounts);
    const Kontenplan plan(db);
    const Kontenplan::Schluessel* key = plan.schluessel(int(id));
    QString name;
    KontenEingabe::text(werte, QStringLiteral("bezeichnung"), &name, &fehler);
    bool ok = false;
    const double percent = QLocale(QLocale::German).toDouble(werte.value(QStringLiteral("satz")).trimmed(), &ok);
    // The cast cuts off the fraction, so the added 0.5 rounds to the nearest hundredth of a
    // percent: 5,5 gives 550.5 and then 550. Without it, a product that falls just short of a
    // whole number in binary would lose one and look like a changed rate.
    const int rate = int(percent * 100 + 0.5);
    // The order matters: key is dereferenced only after the branch that handles null. The last
    // branch lets an unchanged rate pass, so the name of a booked key can still be edited, while
    // the rate of key 0 is fixed even without bookings.
    if (!ok || percent < 0 || percent > 100)
        fehler.insert(QStringLiteral("satz"), QStringLiteral("Bitte geben Sie einen Satz wie 19 oder 7 ein."));
    else if (!key)
        fehler.insert(QStringLiteral("satz"), QStringLiteral("Den Steuerschlüssel gibt es nicht."));
    else if (rate != key->satz && (key->nummer == 0 || Kontenplan::schluesselBebucht(db, key->nummer)))
        fehler.insert(QStringLiteral("satz"), QStringLiteral("Mit dem Schlüssel %1 ist gebucht; sein Satz bleibt.").arg(key->nummer));
    if (!fehler.isEmpty())
        return fehler;
    KontoDB::Transaction transaction(db);
    QSqlQuery query = db.query();
    if (!db.exec(query, QStringLiteral("UPDATE eurSteuerschluessel SET Bezeichnung = ?, Satz = ? WHERE Steuerschluessel = ?"),
                 {name, rate, id})
        || !transaction.commit())
        fehler.insert(QStringLiteral("satz"), QStringLiteral("Der Steuerschlüssel konnte nicht gespeichert werden."));
    return fehler;
}

// --- Anlagevermögen --------------------------------------------------------

QVector<KontenTabelle::Spalte> AnlagenTabelle::spalten() const
{
    return {{QStringLiteral("Bezeichnung")}, {QStringLiteral("Anschaffung")}, {QStringLiteral("Kosten"), true},
            {QStringLiteral("Jahre"), true}, {QStringLiteral("Buchwert 1.1."), true}, {QStringLiteral("AfA"), true},
            {QStringLiteral("Buchwert 31.12."), true}};
}

// Book values and depreciation are worked out by Anlagen for the booking year as the rows are
// built, so the same asset shows other figures in another year.
QVector<KontenTabelle::Zeile> AnlagenTabelle::zeilen() const
{
    QVector<Zeile> rows;
    const int year = m_accounts.getSteuerjahr();
    for (const Anlagen::Anlage& asset : Anlagen::anlagen(dbOf(m_accounts)))
        rows.append({asset.id,
                     {asset.name, KontoText::datum(asset.anschaffung), KontoText::zahl(asset.kosten),
                      QString::number(asset.nutzungsdauer), KontoText::zahl(asset.buchwertBeginn(year)),
                      KontoText::zahl(asset.afa(year)), KontoText::zahl(asset.buchwertEnde(year))}});
    return rows;
}

// The two account lists are filtered by kind number, 0 and 2. They have to agree with speichern,
// which accepts only Bestand for "konto" and only Ausgaben for "afakonto".
QVector<KontenTabelle::Feld> AnlagenTabelle::felder() const
{
    return {{QStringLiteral("name"), QStringLiteral("Bezeichnung"), FeldArt::Text, {}, {}},
            {QStringLiteral("konto"), QStringLiteral("Anlagekonto"), FeldArt::Konto, kontoAuswahl(m_accounts, {0}), {}},
            {QStringLiteral("afakonto"), QStringLiteral("Abschreibungskonto"), FeldArt::Konto, kontoAuswahl(m_accounts, {2}), {}},
            {QStringLiteral("anschaffung"), QStringLiteral("Anschaffungsdatum"), FeldArt::Datum, {}, {}},
            {QStringLiteral("kosten"), QStringLiteral("Anschaffungskosten (netto)"), FeldArt::Betrag, {},
             QStringLiteral("Bis 410,00 € wird das Wirtschaftsgut im Jahr der Anschaffung abgeschrieben (§ 6 Abs. 2 EStG).")},
            {QStringLiteral("nutzungsdauer"), QStringLiteral("Nutzungsdauer in Jahren"), FeldArt::Zahl, {}, {}},
            {QStringLiteral("abgang"), QStringLiteral("Abgang am (leer: noch im Betrieb)"), FeldArt::Datum, {}, {}}};
}

KontenTabelle::Werte AnlagenTabelle::lesen(qint64 id) const
{
    // A new asset starts with accounts 490 and 4830 chosen, written without padding to match the
    // choices.
    if (id == 0)
        return {{QStringLiteral("konto"), QStringLiteral("490")}, {QStringLiteral("afakonto"), QStringLiteral("4830")}};
    Werte werte = WorkingCopyRecords::read(dbOf(m_accounts),
                        QStringLiteral("SELECT Bezeichnung, Konto, AfaKonto, Anschaffung, Kosten, Nutzungsdauer, Abgang FROM "
                                       "eurAnlage WHERE AnlageID = ?"),
                        id, {QStringLiteral("name"), QStringLiteral("konto"), QStringLiteral("afakonto"),
                             QStringLiteral("anschaffung"), QStringLiteral("kosten"), QStringLiteral("nutzungsdauer"),
                             QStringLiteral("abgang")});
    // The database holds dates in ISO form and the cost in cents, so these three values are turned
    // into display text after reading. For example, 119900 cents become the amount 1199 euros.
    // speichern makes the opposite conversion when it stores.
    werte[QStringLiteral("anschaffung")] = KontoText::datum(KontoText::fromIso(werte.value(QStringLiteral("anschaffung"))));
    werte[QStringLiteral("abgang")] = KontoText::datum(KontoText::fromIso(werte.value(QStringLiteral("abgang"))));
    werte[QStringLiteral("kosten")] = KontoText::zahl(EuroType::fromCents(werte.value(QStringLiteral("kosten")).toLongLong()));
    return werte;
}

// Reads all fields first, then checks them against the chart and each other, so one attempt
// reports as many problems as it can. Nothing is written until fehler is empty.
FeldFehler AnlagenTabelle::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    KontoDB& db = dbOf(m_accounts);
    const Kontenplan plan(db);
    QString name;
    unsigned account = 0;
    unsigned afaAccount = 0;
    QDate bought;
    QDate left;
    EuroType cost;
    int years = 0;
    KontenEingabe::text(werte, QStringLiteral("name"), &name, &fehler);
    KontenEingabe::konto(werte, QStringLiteral("konto"), &account, &fehler);
    KontenEingabe::konto(werte, QStringLiteral("afakonto"), &afaAccount, &fehler);
    KontenEingabe::datum(werte, QStringLiteral("anschaffung"), &bought, &fehler);
    // The date of leaving may be empty, which means the asset is still in use; left then stays
    // invalid and the comparison below skips it.
    KontenEingabe::datum(werte, QStringLiteral("abgang"), &left, &fehler, true);
    KontenEingabe::betrag(werte, QStringLiteral("kosten"), &cost, &fehler);
    KontenEingabe::zahl(werte, QStringLiteral("nutzungsdauer"), &years, &fehler, 1, 50);
    const Kontenplan::KontoEintrag* asset = plan.konto(account);
    const Kontenplan::KontoEintrag* expense = plan.konto(afaAccount);
    // An account of 0 means that none was read, which is not judged a second time here. A number
    // that was read must exist in the chart and be of the right kind; the depreciation account
    // below follows the same rule.
    if (account != 0 && (!asset || asset->art != Kontenrahmen::Art::Bestand))
        fehler.insert(QStringLiteral("konto"), QStringLiteral("Bitte wählen Sie ein Bestandskonto des Anlagevermögens."));
    if (afaAccount != 0 && (!expense || expense->art != Kontenrahmen::Art::Ausgaben))
        fehler.insert(QStringLiteral("afakonto"), QStringLiteral("Bitte wählen Sie ein Ausgabenkonto der Abschreibungen."));
    // Zero is refused as well as a negative cost, unlike the list price of a vehicle, which may be
    // 0.
    if (!cost.isNull() && cost.cents() <= 0)
        fehler.insert(QStringLiteral("kosten"), QStringLiteral("Bitte geben Sie Kosten über 0,00 € ein."));
    // Earlier years are fine, since an asset is written off over several; only a purchase after
    // the booking year is refused. Any day within that year passes.
    if (bought.isValid() && bought.year() > m_accounts.getSteuerjahr())
        fehler.insert(QStringLiteral("anschaffung"), QStringLiteral("Das Datum liegt nach dem Buchungsjahr."));
    // Both dates must be valid to be compared. Leaving on the day of purchase is allowed.
    if (left.isValid() && bought.isValid() && left < bought)
        fehler.insert(QStringLiteral("abgang"), QStringLiteral("Der Abgang liegt vor der Anschaffung."));
    if (!fehler.isEmpty())
        return fehler;
    // Columns and values pair up by position, seven of each. The cost goes in as cents and the
    // dates in ISO form, as lesen expects them.
    if (!WorkingCopyRecords::store(db, QStringLiteral("eurAnlage"), QStringLiteral("AnlageID"), id,
                  {QStringLiteral("Bezeichnung"), QStringLiteral("Konto"), QStringLiteral("AfaKonto"), QStringLiteral("Anschaffung"),
                   QStringLiteral("Kosten"), QStringLiteral("Nutzungsdauer"), QStringLiteral("Abgang")},
                  {name, account, afaAccount, KontoText::iso(bought), cost.cents(), years, KontoText::iso(left)}))
        fehler.insert(QStringLiteral("name"), QStringLiteral("Das Wirtschaftsgut konnte nicht gespeichert werden."));
    return fehler;
}

QString AnlagenTabelle::loeschen(qint64 id)
{
    return WorkingCopyRecords::remove(dbOf(m_accounts), QStringLiteral("eurAnlage"), QStringLiteral("AnlageID"), id)
               ? QString()
               : QStringLiteral("Das Wirtschaftsgut konnte nicht entfernt werden.");
}

// --- Fahrzeuge -------------------------------------------------------------

QVector<KontenTabelle::Spalte> FahrzeugeTabelle::spalten() const
{
    return {{QStringLiteral("Bezeichnung")}, {QStringLiteral("Kennzeichen")}, {QStringLiteral("Listenpreis"), true},
            {QStringLiteral("1-%-Regel")}, {QStringLiteral("Monate"), true}, {QStringLiteral("Privatanteil"), true}};
}

// The private share is not stored but worked out by the vehicle from its data for each listing.
QVector<KontenTabelle::Zeile> FahrzeugeTabelle::zeilen() const
{
    QVector<Zeile> rows;
    for (const Anlagen::Fahrzeug& vehicle : Anlagen::fahrzeuge(dbOf(m_accounts)))
        rows.append({vehicle.id,
                     {vehicle.name, vehicle.kennzeichen, KontoText::zahl(vehicle.listenpreis), jaNein(vehicle.privatnutzung),
                      QString::number(vehicle.monate), KontoText::zahl(vehicle.privatanteil())}});
    return rows;
}

QVector<KontenTabelle::Feld> FahrzeugeTabelle::felder() const
{
    return {{QStringLiteral("name"), QStringLiteral("Bezeichnung"), FeldArt::Text, {}, {}},
            {QStringLiteral("kennzeichen"), QStringLiteral("Kennzeichen"), FeldArt::Text, {}, {}},
            {QStringLiteral("listenpreis"), QStringLiteral("Bruttolistenpreis"), FeldArt::Betrag, {},
             QStringLiteral("Der inländische Listenpreis bei der Erstzulassung mit Sonderausstattung und Umsatzsteuer.")},
            {QStringLiteral("privat"), QStringLiteral("Private Nutzung nach der 1-%-Regelung"), FeldArt::Haken, {}, {}},
            {QStringLiteral("monate"), QStringLiteral("Monate der privaten Nutzung"), FeldArt::Zahl, {}, {}}};
}

KontenTabelle::Werte FahrzeugeTabelle::lesen(qint64 id) const
{
    // A new vehicle starts with private use ticked for the full 12 months, the upper bound
    // speichern allows.
    if (id == 0)
        return {{QStringLiteral("privat"), QStringLiteral("1")}, {QStringLiteral("monate"), QStringLiteral("12")}};
    Werte werte = WorkingCopyRecords::read(dbOf(m_accounts),
                        QStringLiteral("SELECT Bezeichnung, Kennzeichen, Listenpreis, Privatnutzung, Monate FROM eurFahrzeug "
                                       "WHERE FahrzeugID = ?"),
                        id, {QStringLiteral("name"), QStringLiteral("kennzeichen"), QStringLiteral("listenpreis"),
                             QStringLiteral("privat"), QStringLiteral("monate")});
    // The price is stored in cents and shown as an amount; the other values go to the form as they
    // were read.
    werte[QStringLiteral("listenpreis")]
        = KontoText::zahl(EuroType::fromCents(werte.value(QStringLiteral("listenpreis")).toLongLong()));
    return werte;
}

// Checks name, price and months; the licence plate is stored trimmed but unchecked and may be
// empty. Months from 0 to 12 pass whether or not private use is ticked.
FeldFehler FahrzeugeTabelle::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    QString name;
    EuroType price;
    int months = 0;
    KontenEingabe::text(werte, QStringLiteral("name"), &name, &fehler);
    KontenEingabe::betrag(werte, QStringLiteral("listenpreis"), &price, &fehler);
    KontenEingabe::zahl(werte, QStringLiteral("monate"), &months, &fehler, 0, 12);
    // A price of 0 is accepted and only a negative one refused. The isNull test leaves an amount
    // that was not read to the message of its own field.
    if (!price.isNull() && price.isNegative())
        fehler.insert(QStringLiteral("listenpreis"), QStringLiteral("Bitte geben Sie einen Listenpreis ab 0,00 € ein."));
    if (!fehler.isEmpty())
        return fehler;
    // Only the text "1" counts as a ticked box; anything else, a missing value included, is stored
    // as 0.
    if (!WorkingCopyRecords::store(dbOf(m_accounts), QStringLiteral("eurFahrzeug"), QStringLiteral("FahrzeugID"), id,
                  {QStringLiteral("Bezeichnung"), QStringLiteral("Kennzeichen"), QStringLiteral("Listenpreis"),
                   QStringLiteral("Privatnutzung"), QStringLiteral("Monate")},
                  {name, werte.value(QStringLiteral("kennzeichen")).trimmed(), price.cents(),
                   werte.value(QStringLiteral("privat")) == QLatin1String("1") ? 1 : 0, months}))
        fehler.insert(QStringLiteral("name"), QStringLiteral("Das Fahrzeug konnte nicht gespeichert werden."));
    return fehler;
}

QString FahrzeugeTabelle::loeschen(qint64 id)
{
    return WorkingCopyRecords::remove(dbOf(m_accounts), QStringLiteral("eurFahrzeug"), QStringLiteral("FahrzeugID"), id)
               ? QString()
               : QStringLiteral("Das Fahrzeug konnte nicht entfernt werden.");
}

// --- Kunden ------------------------------------------------------------------

QVector<KontenTabelle::Spalte> KundenTabelle::spalten() const
{
    return {{QStringLiteral("Name")}, {QStringLiteral("Ort")}, {QStringLiteral("Land")}, {QStringLiteral("USt-IdNr.")}};
}

// Lists customers by name, with the id settling the order of equal names so that it stays the same
// between calls. If the query fails the list is empty.
QVector<KontenTabelle::Zeile> KundenTabelle::zeilen() const
{
    QVector<Zeile> rows;
    KontoDB& db = dbOf(m_accounts);
    QSqlQuery query = db.query();
    if (db.exec(query, QStringLiteral("SELECT KundeID, Name, PLZ, Ort, Land, UStIdNr FROM eurKunde ORDER BY Name, KundeID"))) {
        while (query.next())
            rows.append({query.value(0).toLongLong(),
                         {query.value(1).toString(),
                          QStringLiteral("%1 %2").arg(query.value(2).toString(), query.value(3).toString()).trimmed(),
                          query.value(4).toString(), query.value(5).toString()}});
    }
    return rows;
}

QVector<KontenTabelle::Feld> KundenTabelle::felder() const
{
    return {{QStringLiteral("name"), QStringLiteral("Name"), FeldArt::Text, {}, {}},
            {QStringLiteral("strasse"), QStringLiteral("Straße und Hausnummer"), FeldArt::Text, {}, {}},
            {QStringLiteral("plz"), QStringLiteral("Postleitzahl"), FeldArt::Text, {}, {}},
            {QStringLiteral("ort"), QStringLiteral("Ort"), FeldArt::Text, {}, {}},
            {QStringLiteral("land"), QStringLiteral("Land (zwei Buchstaben, z. B. DE)"), FeldArt::Text, {}, {}},
            {QStringLiteral("ustidnr"), QStringLiteral("Umsatzsteuer-Identifikationsnummer"), FeldArt::Text, {}, {}},
            {QStringLiteral("email"), QStringLiteral("E-Mail"), FeldArt::Text, {}, {}}};
}

KontenTabelle::Werte KundenTabelle::lesen(qint64 id) const
{
    // A new customer starts with the country DE, which meets the two-letter rule of speichern.
    if (id == 0)
        return {{QStringLiteral("land"), QStringLiteral("DE")}};
    return WorkingCopyRecords::read(dbOf(m_accounts),
                 QStringLiteral("SELECT Name, Strasse, PLZ, Ort, Land, UStIdNr, Email FROM eurKunde WHERE KundeID = ?"), id,
                 {QStringLiteral("name"), QStringLiteral("strasse"), QStringLiteral("plz"), QStringLiteral("ort"),
                  QStringLiteral("land"), QStringLiteral("ustidnr"), QStringLiteral("email")});
}

// Only the name, the country and a VAT number, if given, are checked; the address and e-mail
// fields are stored trimmed and may be empty.
FeldFehler KundenTabelle::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    QString name;
    KontenEingabe::text(werte, QStringLiteral("name"), &name, &fehler);
    // Trimmed and in capitals, so " de " is stored as "DE". The length is tested before the
    // letters are looked at, which keeps at(1) within the text. The test is of form only: any two
    // letters pass.
    const QString country = werte.value(QStringLiteral("land")).trimmed().toUpper();
    if (country.size() != 2 || !country.at(0).isLetter() || !country.at(1).isLetter())
        fehler.insert(QStringLiteral("land"), QStringLiteral("Bitte geben Sie das Land mit zwei Buchstaben an, z. B. DE."));
    // remove changes a string in place, hence the copy. Blanks inside the number go too: "atu 123
    // 456 78" becomes "ATU12345678".
    const QString vatId = QString(werte.value(QStringLiteral("ustidnr"))).remove(QLatin1Char(' ')).toUpper();
    // An empty number is allowed. Otherwise it needs at least four characters, the first two of
    // them letters; the length test comes first so that both letters exist when they are read.
    if (!vatId.isEmpty() && (vatId.size() < 4 || !vatId.left(2).at(0).isLetter() || !vatId.at(1).isLetter()))
        fehler.insert(QStringLiteral("ustidnr"), QStringLiteral("Eine Umsatzsteuer-Identifikationsnummer beginnt mit dem "
                                                                "Länderkennzeichen, z. B. ATU12345678."));
    if (!fehler.isEmpty())
        return fehler;
    // country and vatId are stored in their cleaned form, not as typed, so the form shows them
    // that way when the customer is opened again.
    if (!WorkingCopyRecords::store(dbOf(m_accounts), QStringLiteral("eurKunde"), QStringLiteral("KundeID"), id,
                  {QStringLiteral("Name"), QStringLiteral("Strasse"), QStringLiteral("PLZ"), QStringLiteral("Ort"),
                   QStringLiteral("Land"), QStringLiteral("UStIdNr"), QStringLiteral("Email")},
                  {name, werte.value(QStringLiteral("strasse")).trimmed(), werte.value(QStringLiteral("plz")).trimmed(),
                   werte.value(QStringLiteral("ort")).trimmed(), country, vatId, werte.value(QStringLiteral("email")).trimmed()}))
        fehler.insert(QStringLiteral("name"), QStringLiteral("Der Kunde konnte nicht gespeichert werden."));
    return fehler;
}

QString KundenTabelle::loeschen(qint64 id)
{
    KontoDB& db = dbOf(m_accounts);
    // Invoices refer to their customer by KundeID, so removing one in use would leave them
    // pointing nowhere. One hit is enough to refuse, hence LIMIT 1.
    if (db.value(QStringLiteral("SELECT 1 FROM eurRechnung WHERE KundeID = ? LIMIT 1"), {id}).isValid())
        return QStringLiteral("Der Kunde hat Rechnungen; er bleibt.");
    return WorkingCopyRecords::remove(db, QStringLiteral("eurKunde"), QStringLiteral("KundeID"), id) ? QString()
                                                                                : QStringLiteral("Der Kunde konnte nicht entfernt werden.");
}
