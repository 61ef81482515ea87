/*
 * Turns the text of form fields into typed values. Each function parses its field into the output
 * parameter and, on failure, returns false and files a message under the field's name, so a caller
 * can check several fields in turn and gather their messages. The output is overwritten even on
 * failure.
 */
#include "accounts/konten/kontentabelle.h"

#include "accounts/konten/kontotext.h"

namespace KontenEingabe {

bool betrag(const KontenTabelle::Werte& werte, const QString& feld, EuroType* betrag, FeldFehler* fehler,
            bool leerErlaubt)
{
    // The second trim removes the space left before the sign: "12,50 €" becomes "12,50". A lone
    // "€" counts as empty.
    const QString text = werte.value(feld).trimmed().remove(QStringLiteral("€")).trimmed();
    if (text.isEmpty() && leerErlaubt) {
        *betrag = EuroType();
        return true;
    }
    bool ok = false;
    *betrag = EuroType::fromText(text, &ok);
    if (!ok)
        fehler->insert(feld, QStringLiteral("Bitte geben Sie einen Betrag wie 1.234,56 ein."));
    return ok;
}

bool datum(const KontenTabelle::Werte& werte, const QString& feld, QDate* datum, FeldFehler* fehler, bool leerErlaubt)
{
    const QString text = werte.value(feld).trimmed();
    *datum = KontoText::parseDatum(text);
    // With leerErlaubt, true can come with an invalid date, so callers then have to test
    // isValid().
    if (datum->isValid() || (text.isEmpty() && leerErlaubt))
        return true;
    fehler->insert(feld, QStringLiteral("Bitte geben Sie ein Datum wie 31.01.2017 ein."));
    return false;
}

bool zahl(const KontenTabelle::Werte& werte, const QString& feld, int* zahl, FeldFehler* fehler, int min, int max)
{
    bool ok = false;
    *zahl = werte.value(feld).trimmed().toInt(&ok);
    // Both bounds are inclusive. A failed toInt gives 0, which may lie in the range, hence the
    // test of ok.
    if (ok && *zahl >= min && *zahl <= max)
        return true;
    fehler->insert(feld, QStringLiteral("Bitte geben Sie eine Zahl von %1 bis %2 ein.").arg(min).arg(max));
    return false;
}

bool konto(const KontenTabelle::Werte& werte, const QString& feld, unsigned* konto, FeldFehler* fehler)
{
    // "1200" or "1200 Bank" as a choice shows it.
    const QString text = werte.value(feld).trimmed().section(QLatin1Char(' '), 0, 0);
    bool ok = false;
    *konto = text.toUInt(&ok);
    // Refuses 0 although it parses; whether the account exists is not checked here.
    if (!ok || *konto == 0)
        fehler->insert(feld, QStringLiteral("Bitte geben Sie die Nummer eines Kontos ein."));
    return ok && *konto != 0;
}

bool text(const KontenTabelle::Werte& werte, const QString& feld, QString* text, FeldFehler* fehler)
{
    *text = werte.value(feld).trimmed();
    if (text->isEmpty())
        fehler->insert(feld, QStringLiteral("Bitte füllen Sie dieses Feld aus."));
    return !text->isEmpty();
}

} // namespace KontenEingabe
