#pragma once

#include <QHash>
#include <QString>
#include <QVector>

namespace KVO {

// One element of a tax meter's page: a row the meter adds itself or one
// read from the meter's definition document (TachoData::readDefinition).
// A plain value; the pages never change it.
class TachoElement
{
public:
    enum Kind {
        ComparisonHeading = 0,  // the income-tax meter's "Original / Planspiel / Differenz"
        AssessmentTypeRow = 1,  // the income-tax meter's assessment type
        ResultRow = 2,          // refund or back payment, profit or loss
        BlockStart = 3,         // texts VarCondition and Condition
        BlockEnd = 4,           // flag Hairline
        Headline = 5,           // text Caption
        SumLine = 6,            // texts Caption and ValueName, the line flags
        Line = 7,               // the same
        AccountBlock = 8,       // texts Caption and Categories, the account flags
        Hairline = 9,           // the profit meter's line under its result
    };
    enum TextKey {
        Caption = 0,
        VarCondition = 1,  // "<type>#T#<comparison>"
        ValueName = 2,     // a variable, or "<table>,<row>,<column>"
        Condition = 3,     // a script condition
        Categories = 4,    // "4000..4999&5903"
    };
    enum FlagKey {
        ForceShow = 0,
        TwoDecimals = 1,
        AddSeparateAssessments = 2,
        DrawHairline = 3,
        ShowNegative = 4,
        SpouseValue = 5,
        CreditPositive = 6,
        InProfit = 7,
        ShowCategoryTitle = 8,
        PercentValue = 9,
        TableValue = 10,
    };

    // A line with the reset content.
    TachoElement();
    // The reset content: texts 0 to 4 null, flags 0 to 4 and 6 to 10 false.
    explicit TachoElement(int kind);
    TachoElement(int kind, const QHash<int, QString>& texts, const QHash<int, bool>& flags);

    // A null text or false for an absent key.
    QString text(int key) const { return texts.value(key); }
    bool flag(int key) const { return flags.value(key); }

    int kind;
    QHash<int, QString> texts;
    QHash<int, bool> flags;
};

// The base of the four tax meters: the elements of the page in reading
// order, and the page XML (tachopage.h) built from them.
class TachoData
{
public:
    TachoData() = default;
    virtual ~TachoData();
    // The page XML; the base has none (a null text).
    virtual QString toXML();

    // Reads the definition document of that name (readXmlDocument,
    // core/xml/xmldocument.h) and appends its elements. Never clears the
    // vector; a missing or unreadable document appends nothing. Malformed
    // parts are reported to the assertion log ("Tachodata-Element ohne
    // tachoblock!", "Tachoblock-Element ohne tacholines!").
    //
    // Format: a first child element "tachodata" holding "tachoblock"s; a
    // block has the attribute hairline (false only for "false"), the
    // children varcondition (attribute type, text the comparison),
    // condition (a script condition) and tacholines with its "tacholine"s.
    // A line has the attribute type ("headline", "sumline", "kontblock",
    // else an ordinary line), the switches forceShow, zweiNachkommastellen,
    // showNegativ, isGatteValue, addiereEinzelveranlagung, percentValue,
    // tableValue, habenPositiv (true only for "true"), imGewinn and
    // showKategorieTitel (false only for "false"), and the children text,
    // variable and kategorien. A line without child nodes keeps the type
    // and switches of the line read before it.
    static void readDefinition(const QString& name, QVector<TachoElement>& elements);

    QVector<TachoElement> elements;

protected:
    // A meter of a definition: the elements are the rows the meter adds
    // before it (kinds), the definition's, and the rows it adds after it.
    TachoData(const char* definition, const QVector<int>& before, const QVector<int>& after);
    // With the developer test flag 0x400000 the elements are read anew, so
    // that an edited definition shows without a restart.
    void rereadWhenAsked();

private:
    void loadElements();

    const char* m_definition = nullptr;
    QVector<int> m_before;
    QVector<int> m_after;
};

} // namespace KVO
