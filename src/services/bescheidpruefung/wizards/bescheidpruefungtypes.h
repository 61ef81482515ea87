#pragma once

#include <QPair>
#include <QString>
#include <QVector>

namespace KVO {

// A text block offered for a paragraph of the objection letter: title, text.
using BescheidpruefungVorlagen = QVector<QPair<QString, QString>>;
// Deviations as (notice variable, title) pairs, in the check's order.
using BescheidpruefungPunkte = QVector<QPair<QString, QString>>;

// How the objection is sent (the result step chooses it).
enum class EinspruchVersandart { UNKNOWN = 0, ELSTER = 1, BRIEF = 2, EMAIL = 3 };

// One row of the reason texts ("Bescheidpruefungstexte" of the product
// database): for a notice variable (or a "Default_" name), a condition, the
// reason text or the key of another row, a keyword and model-letter ids.
struct BescheidpruefungText
{
    QString leading;
    QString var;
    QString condition;
    QString text;
    QString schlagwort;
    QString mbid;
};

// One row of the form jumps ("DialogEinsprung_Steuerbescheid"): the input
// form behind a variable of the tax computation. The path loses every
// "\$FOCUS" and has its text macros expanded.
class BescheidpruefungDialogEinsprung
{
public:
    BescheidpruefungDialogEinsprung() = default;
    BescheidpruefungDialogEinsprung(const QString& steuervariable, const QString& pfad, const QString& titel);

    bool isEmpty() const { return steuervariable.isEmpty() || pfad.isEmpty() || titel.isEmpty(); }
    QString getPfad() const { return pfad; }
    QString getTitel() const { return titel; }

    QString steuervariable;
    QString pfad;
    QString titel;
};

// One paragraph of the objection letter (HTML text).
struct BescheidpruefungEinspruchAbsatz
{
    // Fixed (letter head, suspension request), an editable section ("Begin",
    // "End"), a text block of a deviation, a deviation without reason yet.
    enum Type { Fest = 0, Abschnitt = 1, Textbaustein = 2, OhneBegruendung = 3 };

    QString key;
    QString heading;
    QString editorTitle;
    QString templatesTitle;
    QString text;
    int type = Fest;
    BescheidpruefungVorlagen templates;
};

} // namespace KVO
