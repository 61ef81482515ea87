#include "services/tacho/core/tachosteuerdata.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/data/eurotype.h"
#include "core/params/testmode.h"
#include "core/script/vnexecute.h"
#include "services/tacho/core/tachopage.h"
#include "taxobjects/steuervariable.h"
#include "taxobjects/rangenote.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

namespace KVO {

namespace {

const char* const kSource = "services/tacho/core/tachosteuerdata";
constexpr quint32 kShowEverything = 0x800;
constexpr double kTolerance = 0.0000001;

// Indices of MultiSteuerPtr.
constexpr int kJoint = 0;
constexpr int kTaxpayerSeparate = 3;
constexpr int kSpouseSeparate = 4;

using namespace TachoPage;

TSteuer* part(TSteuer* computation, int index)
{
    return computation ? computation->MultiSteuerPtr[index] : nullptr;
}

// 1 basic, 4 separate, 2 joint.
int assessmentType(const TSteuer& computation)
{
    if (!computation.Ehegatten)
        return 1;
    if (computation.Grunddaten.IstVeranlagungsartAbgabe(4))
        return 4;
    if (computation.Grunddaten.IstVeranlagungsartAbgabe(2))
        return 2;
    return 1;
}

QString assessmentTypeText(int type)
{
    switch (type) {
    case 4: return QStringLiteral("Einzel");
    case 2: return QStringLiteral("Zusammen");
    default: return QStringLiteral("Grund");
    }
}

double variableValue(TSteuer* computation, const QString& name)
{
    const SteuerVariable* variable = computation ? computation->getVar(name, QString(), false) : nullptr;
    return variable ? variable->toDouble() : 0;
}

// The balance of X under C's refund mode.
double balanceOf(const TSteuer& c, const TSteuer& x)
{
    return c.ErstattungsModus == 1 ? x.ErstattungTeil[0] + x.ErstattungTeil[1] : x.Erstattung;
}

// The refund balance of C, part by part: the parts are handed to add; no
// part at all when C has nothing to show.
template <typename Add>
void refundBalance(TSteuer& c, int type, Add add)
{
    if (c.Grunddaten.KeineErstattung())
        return;
    if (!c.Ehegatten) {
        add(balanceOf(c, c));
        return;
    }
    if (type == 4) {
        for (int index : {kTaxpayerSeparate, kSpouseSeparate}) {
            if (TSteuer* separate = part(&c, index))
                add(balanceOf(c, *separate));
        }
    } else if (type == 2) {
        if (TSteuer* joint = part(&c, kJoint))
            add(balanceOf(c, *joint));
    }
}

double lineValue(TSteuer* c, int type, const TachoElement& element)
{
    const QString name = element.text(TachoElement::ValueName);
    const bool addSeparate = element.flag(TachoElement::AddSeparateAssessments);
    if (type == 4 && addSeparate)
        return variableValue(part(c, kTaxpayerSeparate), name) + variableValue(part(c, kSpouseSeparate), name);
    if (type == 4)
        return variableValue(part(c, element.flag(TachoElement::SpouseValue) ? kSpouseSeparate : kTaxpayerSeparate), name);
    TSteuer* joint = part(c, kJoint);
    return variableValue(joint ? joint : c, name);
}

double operandValue(TSteuer* computation, const QString& operand)
{
    bool number = false;
    const double value = operand.toDouble(&number);
    if (number)
        return value;
    TSteuer* joint = part(computation, kJoint);
    return variableValue(joint ? joint : computation, operand);
}

// A term "a==b" or "a!=b" of a varcondition; false for a malformed one
// (reported), which then leaves the result alone.
bool evaluateTerm(const QString& term, TSteuer* current, TSteuer* remembered, bool both, bool* value)
{
    QStringList operands = term.split(QStringLiteral("=="));
    bool equal = true;
    if (operands.size() == 1) {
        operands = term.split(QStringLiteral("!="));
        equal = false;
    }
    if (operands.size() != 2) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Zu viele Operatoren in einem Vergleich"));
        return false;
    }
    *value = TachoSteuerData::compareValue(current, remembered, operands.at(0), operands.at(1), equal, both);
    return true;
}

// Whether the block's rows are hidden by its varcondition; hiddenBefore
// when there is nothing to decide.
bool hiddenByVarCondition(const QString& text, TSteuer* current, TSteuer* remembered, bool hiddenBefore)
{
    const QString varCondition = QString(text).remove(QLatin1Char(' '));
    if (varCondition.isEmpty())
        return hiddenBefore;
    const QStringList parts = varCondition.split(QStringLiteral("#T#"));
    bool both = false;
    if (parts.size() == 2)
        both = parts.at(0) == QLatin1String("AND");
    else
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Kein Operator festgelegt!"));
    const QString expression = parts.value(1);
    const bool all = expression.contains(QLatin1String("&&"));
    const bool any = expression.contains(QLatin1String("||"));
    if (all && any) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("&& und || in einer Bedingung werden nicht unterstützt"));
        return false;
    }
    if (all || any) {
        bool result = all;
        for (const QString& term : expression.split(all ? QStringLiteral("&&") : QStringLiteral("||"))) {
            bool value = false;
            if (evaluateTerm(term, current, remembered, both, &value))
                result = all ? result && value : result || value;
        }
        return !result;
    }
    bool value = false;
    return evaluateTerm(expression, current, remembered, both, &value) ? !value : false;
}

// Builds one page; the state of one toXML call.
class SteuerPage
{
public:
    SteuerPage(TSteuer* current, TSteuer* remembered)
        : m_current(current), m_remembered(remembered), m_currentType(assessmentType(*current)),
          m_rememberedType(remembered ? assessmentType(*remembered) : 1), m_comparing(remembered != nullptr),
          m_columns(m_comparing ? 4 : 3), m_showEverything(vn_getTestFlags() & kShowEverything)
    {
    }

    QString build(const QVector<TachoElement>& elements)
    {
        m_xml = begin(QStringLiteral("Zuduzuruzar"));
        for (const TachoElement& element : elements)
            write(element);
        return m_xml + end();
    }

private:
    // The columnspan of a caption: two columns in the single-column layout.
    int captionSpan() const { return m_comparing ? 0 : 2; }

    void write(const TachoElement& element)
    {
        switch (element.kind) {
        case TachoElement::ComparisonHeading:
            if (m_comparing)
                writeComparisonHeading();
            break;
        case TachoElement::AssessmentTypeRow:
            if (m_current->Ehegatten || (m_remembered && m_remembered->Ehegatten))
                writeAssessmentType();
            break;
        case TachoElement::ResultRow: writeResult(); break;
        case TachoElement::BlockStart: startBlock(element); break;
        case TachoElement::BlockEnd:
            if (!m_hidden && element.flag(TachoElement::DrawHairline))
                writeHairline();
            m_hidden = false;
            break;
        case TachoElement::Headline:
            if (!m_hidden) {
                m_xml += label(QStringLiteral("label_headline%1_text").arg(m_row), m_row, 0,
                               semibold(element.text(TachoElement::Caption)), Align::None, m_columns);
                ++m_row;
            }
            break;
        case TachoElement::SumLine:
        case TachoElement::Line:
        case TachoElement::AccountBlock:
            if (!m_hidden)
                writeValueRow(element);
            break;
        default: break;
        }
    }

    void writeHairline()
    {
        m_xml += hairline(m_row, m_columns);
        ++m_row;
        m_xml += hairlineSeparator(m_row, m_columns);
        ++m_row;
    }

    void writeComparisonHeading()
    {
        m_xml += label(QStringLiteral("label_comp_empty"), m_row, 0, QString(), Align::Left);
        m_xml += label(QStringLiteral("label_comp_original"), m_row, 1, semibold(QStringLiteral("Original")), Align::Right);
        m_xml += label(QStringLiteral("label_comp_aktuell"), m_row, 2, semibold(QStringLiteral("$IF(isNUVVersion();Änderung;Planspiel)")),
                       Align::Right);
        m_xml += label(QStringLiteral("label_comp_diff"), m_row, 3, semibold(QStringLiteral("Differenz")), Align::Right);
        ++m_row;
    }

    void writeAssessmentType()
    {
        m_xml += label(QStringLiteral("label_veranlagung_text"), m_row, 0, semibold(QStringLiteral("Veranlagungsart")),
                       Align::None, captionSpan());
        if (m_remembered && m_remembered->Ehegatten)
            m_xml += label(QStringLiteral("label_veranlagung_original"), m_row, 1, semibold(assessmentTypeText(m_rememberedType)),
                           Align::Right);
        if (m_current->Ehegatten)
            m_xml += label(QStringLiteral("label_veranlagung_aktuell"), m_row, 2, semibold(assessmentTypeText(m_currentType)),
                           Align::Right);
        ++m_row;
        writeHairline();
    }

    void writeResult()
    {
        if (m_comparing) {
            EuroType original = EuroType::null;
            EuroType now = EuroType::null;
            refundBalance(*m_remembered, m_rememberedType, [&](double part) { original += EuroType(part); });
            refundBalance(*m_current, m_currentType, [&](double part) { now += EuroType(part); });
            m_xml += label(QStringLiteral("label_erg_text"), m_row, 0,
                           semibold(QStringLiteral("Erstattung / Nachzahlung (-)")));
            m_xml += label(QStringLiteral("label_erg_original"), m_row, 1, nowrap(semibold(amount(original, 2))), Align::Right);
            m_xml += label(QStringLiteral("label_erg_aktuell"), m_row, 2, nowrap(semibold(amount(now, 2))), Align::Right);
            m_xml += label(QStringLiteral("label_erg_diff"), m_row, 3, nowrap(semibold(amount(now - original, 2))), Align::Right);
            // The computations' own totals decide the arrow, not the columns.
            const double trend = m_current->Erstattung - m_remembered->Erstattung;
            m_xml += label(QStringLiteral("label_erg_tendenz"), m_row, 4, trendIcon(trend), Align::Right);
        } else {
            double balance = 0;
            refundBalance(*m_current, m_currentType, [&](double part) { balance += part; });
            const bool nothing = m_current->Grunddaten.KeineErstattung();
            const QString wording = balance < 0 ? QStringLiteral("Nachzahlung") : QStringLiteral("Erstattung");
            m_xml += label(QStringLiteral("label_erg_text"), m_row, 0, nothing ? QString() : semibold(wording), Align::None, 2);
            m_xml += label(QStringLiteral("label_erg_aktuell"), m_row, 2, nothing ? QString() : nowrap(semibold(amount(balance, 2))),
                           Align::Right);
        }
        ++m_row;
        // A result the computation held at its bound is not exact: said
        // under it, with the sums it stands for.
        const QString note = computationRangeNote(m_current->ergebnis());
        if (!note.isEmpty()) {
            m_xml += label(QStringLiteral("label_erg_ungenau"), m_row, 0, important(note.toHtmlEscaped()), Align::None,
                           m_columns);
            ++m_row;
        }
        writeHairline();
    }

    static QString trendIcon(double difference)
    {
        return difference > 0 ? risingIcon() : difference < 0 ? fallingIcon() : QString();
    }

    void startBlock(const TachoElement& element)
    {
        const QString condition = element.text(TachoElement::Condition);
        if (!condition.isEmpty() && vn_execute(condition, nullptr) == 0)
            m_hidden = true;
        else
            m_hidden = hiddenByVarCondition(element.text(TachoElement::VarCondition), m_current, m_remembered, m_hidden);
        if (m_showEverything)
            m_hidden = false;
    }

    // A whole-euro line shows the figure as the computation's page does:
    // cents cut, not rounded (the taxable income is cut to whole euros).
    static double shownValue(double value, int decimals)
    {
        return decimals == 0 ? EuroType(value).RundenAb(0).toDouble() : value;
    }

    void writeValueRow(const TachoElement& element)
    {
        const int decimals = element.flag(TachoElement::TwoDecimals) ? 2 : 0;
        const bool negative = element.flag(TachoElement::ShowNegative);
        double now = shownValue(lineValue(m_current, m_currentType, element), decimals);
        bool shown = element.flag(TachoElement::ForceShow) || m_showEverything || now != 0;
        if (negative)
            now = -now;
        double original = 0;
        if (m_comparing) {
            original = shownValue(lineValue(m_remembered, m_rememberedType, element), decimals);
            shown = shown || original != 0;
            if (negative)
                original = -original;
        }
        if (!shown)
            return;
        const bool sum = element.kind == TachoElement::SumLine;
        const QString prefix = sum ? QStringLiteral("$SEMIBOLD_ON()") : QString();
        const QString suffix = sum ? QStringLiteral("$SEMIBOLD_OFF()") : QString();
        m_xml += label(QStringLiteral("label_sumline%1_text").arg(m_row), m_row, 0, prefix + element.text(TachoElement::Caption) + suffix,
                       Align::None, captionSpan());
        if (m_comparing)
            m_xml += label(QStringLiteral("label_gemerktval%1_text").arg(m_row), m_row, 1,
                           nowrap(prefix + amount(original, decimals) + suffix), Align::Right);
        m_xml += label(QStringLiteral("label_aktuellval%1_text").arg(m_row), m_row, 2, nowrap(prefix + amount(now, decimals) + suffix),
                       Align::Right);
        if (m_comparing) {
            const double difference = now - original;
            m_xml += label(QStringLiteral("label_diffval%1_text").arg(m_row), m_row, 3, amount(difference, 2), Align::Right);
            m_xml += label(QStringLiteral("label_tendenz%1_text").arg(m_row), m_row, 4, trendIcon(difference), Align::Right);
        }
        ++m_row;
    }

    TSteuer* m_current;
    TSteuer* m_remembered;
    int m_currentType;
    int m_rememberedType;
    bool m_comparing;
    int m_columns;
    bool m_showEverything;
    int m_row = 0;
    bool m_hidden = false;
    QString m_xml;
};

} // namespace

TachoSteuerData::TachoSteuerData()
    : TachoData("TACHOSTEUERDATA", {TachoElement::ComparisonHeading, TachoElement::AssessmentTypeRow, TachoElement::ResultRow}, {})
{
}

TachoSteuerData* TachoSteuerData::instance()
{
    static TachoSteuerData meter;
    return &meter;
}

QString TachoSteuerData::toXML()
{
    rereadWhenAsked();
    ZeigeSteuer* computation = ProjektIndex::activeIndex().getSteuerberechnungPtr();
    TSteuer* current = computation ? computation->SteuerBerechnung(true) : nullptr;
    // Without a case the page shows the rows of an empty computation.
    TSteuer none;
    SteuerPage page(current ? current : &none, vn_getGemerkteSteuerberechnung(ProjektIndex::activeIndex()));
    return page.build(elements);
}

bool TachoSteuerData::compareValue(TSteuer* current, TSteuer* remembered, const QString& left, const QString& right, bool equal,
                                   bool both)
{
    const auto holds = [&](TSteuer* computation) {
        const double l = operandValue(computation, left);
        const double r = operandValue(computation, right);
        const bool same = r - kTolerance < l && l < r + kTolerance;
        return same == equal;
    };
    if (!remembered)
        return holds(current);
    return both ? holds(current) && holds(remembered) : holds(current) || holds(remembered);
}

} // namespace KVO
