#pragma once

#include "core/data/datentyp.h"

#include <QString>
#include <QStringList>
#include <QVector>

class FormCatalog;
class DatenBase;
struct FieldDef;

// The form values another program hands over: one XML file of values for
// the input forms (UTF-8), for example
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <FenuFormularwerte version="1" jahr="2017">
//     <Wert pfad="G_[M]\G0001_" feld="g1_Gewinn">12.345,67</Wert>
//     <Wert pfad="N_[F]\N0001_" feld="n1_Bruttoarbeitslohn">31.200,00</Wert>
//     <Wert pfad="V_[M]\V0000_\V0001_{1}" feld="v1_Mieteinnahmen">7.800,00</Wert>
//   </FenuFormularwerte>
//
// pfad: the data path of a record of the form catalogue ([M] the taxpayer,
// [F] the spouse; {n} the entry of a list), feld: one of its fields that is
// entered (not computed), the text: the value as the user would enter it in
// that field (German dates and amounts; choices by their stored value).
// version is 1; a later version is refused, as is another tax year. A file
// is taken whole or not at all: one value that does not fit its field, or
// a field given a second time, refuses the file, each such value named with
// its line. A document type that declares entities or an external subset is
// refused (CheckedReader::Doctype::Bare).
class FormValues
{
public:
    // Files above this size are refused unread: far more than every value
    // of a case takes.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // What a kind of import may fill: the records whose data path begins with
    // one of these prefixes ("G_[" the business profits).
    enum class Kind {
        Landlord,  // rental
        Office,    // business, employment, agriculture and forestry
        Return,    // every form of the return
    };
    static QStringList recordPrefixes(Kind kind);

    struct Value
    {
        int line = 0;
        QString path;   // record path \ field
        QString caption;
        QString text;   // as written in the file
        DatenTyp value;
        const FieldDef* field = nullptr;  // of the catalogue read against
    };

    // Reads the file against the catalogue. error: why the file as a whole
    // cannot be read (then there are no values); refusals: the values that
    // do not fit, "Zeile N: …".
    static FormValues read(const QString& path, Kind kind, int taxYear, const FormCatalog& catalog);

    QString error;
    QStringList refusals;
    QVector<Value> values;

    bool isUsable() const { return error.isEmpty() && refusals.isEmpty() && !values.isEmpty(); }
    // "Gewinn (Verlust mit Minus): 12.345,67" a line per value; a value that
    // replaces another one of the case names the one it replaces:
    // "Bruttoarbeitslohn: 24.000,00 (bisher 51.600,00)".
    QStringList summary(const DatenBase& current) const;
    // Stores every value in the case (the root of its data), which is marked
    // changed; false when the values are not usable (nothing stored).
    bool store(DatenBase& root) const;
};
