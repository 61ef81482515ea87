#pragma once

#include "core/data/datentyp.h"

#include <QString>
#include <QStringList>

#include <functional>

struct FieldDef;

// Checks a user's entry for a field and turns it into the value to store.
// Entries are German: dates "23.11.1956" (also "1.2.2017"), amounts
// "1.234,56" or "1234,56", whole numbers "12". A failed check gives the hint
// shown at the field, in German.
class FieldCheck
{
public:
    struct Result
    {
        bool ok = false;
        DatenTyp value;
        QString hint;
    };

    static Result check(const FieldDef& field, const QString& text);

    // The largest amount, in cents, either way, that the tax computation
    // takes (TaxCalc::kMaxInputCents); an amount field refuses any beyond it
    // with amountLimitHint, which names the bound (both ways for a field
    // that takes negative amounts).
    static qint64 maxAmountCents();
    static QString amountLimitHint(bool negative);

    // The format checks a field may name: "idnr", "iban", "bic", "plz" and
    // "konto". "konto" (an account of the chart of accounts) belongs to the
    // accounts library, which installs it; until then such an entry is
    // refused with a hint, never stored unchecked.
    static QStringList checkNames();
    // A check installed by a library above: the hint for an entry (trimmed,
    // not empty), empty when the entry is fine.
    using InstalledCheck = std::function<QString(const QString& entry)>;
    static void installCheck(const QString& name, const InstalledCheck& check);
    // The text a stored value is shown as in its field.
    static QString display(const FieldDef& field, const DatenTyp& value);
    // The same where the value is only read (lists, printouts): a choice
    // shows its text, a yes/no value "Ja" or "Nein".
    static QString shownText(const FieldDef& field, const DatenTyp& value);

    // Tax identification number: 11 digits (blanks allowed), the first not 0,
    // in the first ten one digit twice or three times (not three in a row)
    // and every other digit at most once, and the check digit after
    // ISO 7064 MOD 11,10.
    static bool isValidIdNr(const QString& text);
    // What is wrong with an identification number, in German; empty when
    // it is valid.
    static QString idNrProblem(const QString& text);
    // What is wrong with a date entry ("TT.MM.JJJJ"), in German: not a date,
    // a day the month does not have, a year outside 1900 to 2099; empty
    // when it is a date.
    static QString dateProblem(const QString& text);
    // The longest entry of a text field and of a long text.
    static constexpr int maxTextLength = 255;
    static constexpr int maxLongTextLength = 10000;
    // Groups of 2, 3, 3 and 3 digits separated by blanks ("12 345 678 903").
    static QString formatIdNr(const QString& text);
    // IBAN: country letters, check digits and account, blanks allowed,
    // checked with ISO 7064 MOD 97-10; German IBANs have 22 characters.
    static bool isValidIban(const QString& text);
    static bool isValidBic(const QString& text);
    static bool isValidPostcode(const QString& text);
    // A German number ("1.234,56", "1234,56", "-3"): false for anything else.
    static bool parseGermanNumber(const QString& text, double* value);
};
