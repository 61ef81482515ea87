#pragma once

#include <QString>
#include <QVariant>

// Result type codes of script functions and macro values.
class CheckErgType
{
public:
    enum Type { erg_unbekannt = 0, erg_zahl = 1, erg_text = 2, erg_datum = 3 };

    // Empty text: unclassified; a number (plain "1234.5", or with a decimal
    // comma) or a truth value "0"/"1": number; a valid date in the default
    // form: date; anything else: text.
    static int get(const QString& text);
    // Numbers and truth values: number; dates: date; texts as above; an
    // invalid value: unclassified.
    static int get(const QVariant& value);

    static bool isNumber(const QString& text, double* value = nullptr);
};
