#pragma once

#include <QDomElement>
#include <QHash>
#include <QString>

#include <memory>

class BescheidVariable;
class Bds003_;
class DatenTyp;
class parseStruct;

namespace KVO {

class BescheidpruefungWizardData;

// What a line of the check definition shows for the notice being checked.
// Values are plain texts (amounts as "1.234,56 €", numbers, or the notice's
// own texts): whoever puts them into HTML or a print text escapes them.
struct BescheidpruefungLineValues
{
    // The alternative of "var" that was taken.
    QString variable;
    // The label: definition text, macros expanded once. Never expand again:
    // the expansion may have put case values into it.
    QString text;
    QString finanzamt;
    QString programm;
    QString differenz;
    // HTML picture of the evaluation and the picture's name; empty for none.
    QString icon;
    QString iconName;
    bool abweichend = false;
    bool finanzamtFehlt = false;
    bool gelesen = true;
};

// Reads the check definition "STEUERBESCHEIDPRUEFUNG" against the notice
// record of the check data's owner: the parse context its conditions and
// texts are evaluated in (script variable "Mann0_Frau1" is "1" on the
// spouse's notice), the condition groups defined so far, and the values of
// lines and title lines. Groups count only when defined before they are
// named. Faults of the definition are logged and the element is left out;
// reading goes on.
//
// The definition's grammar: a root "steuerbescheidpruefung" whose children
// are, in display order, "maintitlegroup" (lines styled "maintitle" with
// "text", "finanzamt", "programm", "differenz", or "title" with "var",
// "withoutProgram", "withoutIcon"), "titlegroup" ("var", "text", "sumtext",
// and a "lines" child with "line" and "conditiongroup" elements), "line"
// ("var" with alternatives split by "|", "text", "style") and
// "conditiongroups". Every element may have "condition" children (ORed; an
// empty one is true; none is true) and a "group" attribute naming a
// "conditiongroup" ("name", its own "group" and conditions).
class BescheidpruefungDefinition
{
public:
    static const QString kName;

    explicit BescheidpruefungDefinition(const BescheidpruefungWizardData* data);
    ~BescheidpruefungDefinition();
    BescheidpruefungDefinition(const BescheidpruefungDefinition&) = delete;
    BescheidpruefungDefinition& operator=(const BescheidpruefungDefinition&) = delete;

    // The root of the definition of that name; null when it cannot be read
    // or has no root.
    static QDomElement readRoot(QDomDocument& document, const QString& name = kName);

    // Defines the group of a "conditiongroup" element; other elements are
    // ignored.
    void readConditionGroups(const QDomElement& element);
    // The element's "group": result its value (true without one). False
    // when the group is not defined.
    bool readAndCheckConditionGroup(const QDomElement& element, bool& result);
    // The element's conditions ORed: result. False when one of them answers
    // neither 0 nor 1 (it counts as false).
    bool readAndCheckCondition(const QDomElement& element, bool& result);
    // The text of the first child element of the tag, expanded when asked;
    // false when there is none.
    bool readTextElem(const QDomElement& element, const QString& tag, QString& text, bool expand);
    // Group, conditions and the first present alternative of "var"; false
    // when the line is not to be shown.
    bool getLineValues(const QDomElement& element, BescheidpruefungLineValues& values);
    // A title line of a main title group: conditions and its one variable.
    // False when it is left out; a missing notice record or variable still
    // shows it with empty values.
    bool getTitleValues(const QDomElement& element, BescheidpruefungLineValues& values);

    // A value of the entry's kind as text: amounts "1.234,56 €", numbers in
    // decimals, texts as they are.
    static QString valueText(const BescheidVariable& entry, const DatenTyp& value);
    // The label of each notice variable that a line of the definition names
    // (its first "text", a title group's "sumtext"; not expanded, white
    // space simplified), the first in document order.
    static QHash<QString, QString> labels(const QDomElement& root);

    const BescheidpruefungWizardData* data() const { return m_data; }
    Bds003_* record() const;

private:
    const BescheidpruefungWizardData* m_data;
    std::unique_ptr<parseStruct> m_context;
    QHash<QString, bool> m_groups;
};

} // namespace KVO
