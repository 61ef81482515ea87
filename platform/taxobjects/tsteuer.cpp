#include "taxobjects/tsteuer.h"

#include "taxcalc/assessment/assessment.h"
#include "taxcalc/assessment/categorybounds.h"
#include "taxobjects/steuervariablenkatalog.h"

namespace {

using TaxCalc::AssessmentKind;
using TaxCalc::AssessmentResult;
using TaxCalc::Cents;

// The variables every computation starts with (the catalogue's rows but
// those of the wage-tax computation, and their group nodes, all empty) and
// what a computation writes into them, worked out once by position: the
// variables a result shows with their source, and the delta variables.
struct VariablePlan
{
    enum class Source { Year, Kind, FiledKind, Tariff, Refund, Figure };
    struct Shown
    {
        int position;
        Source source;
        TaxCalc::FigureRef figure;
    };
    struct Delta
    {
        int position;
        int category;
        int person;
    };

    SteuerVariablenListe variables;
    QVector<Shown> shown;
    QVector<Delta> deltas;
};

VariablePlan::Source sourceOf(const QString& source)
{
    using Source = VariablePlan::Source;
    static const QHash<QString, Source> named = {{QStringLiteral("year"), Source::Year},
                                                  {QStringLiteral("kind"), Source::Kind},
                                                  {QStringLiteral("filedKind"), Source::FiledKind},
                                                  {QStringLiteral("tariff"), Source::Tariff},
                                                  {QStringLiteral("refund"), Source::Refund}};
    return named.value(source, Source::Figure);
}

const VariablePlan& variablePlan()
{
    static const VariablePlan plan = [] {
        VariablePlan made;
        for (const SteuerVariablenDef& def : SteuerVariablenKatalog::instance().rows()) {
            if (def.isWage())
                continue;
            made.variables.add(SteuerVariable(def.name, def.typ));
            const QStringList parts = def.name.split(QLatin1Char('.'));
            QString group;
            for (int i = 0; i + 1 < parts.size(); ++i) {
                group += (i ? QStringLiteral(".") : QString()) + parts.at(i);
                made.variables.add(SteuerVariable(group, SteuerVariable::Gruppe));
            }
        }
        for (const SteuerVariablenDef& def : SteuerVariablenKatalog::instance().rows()) {
            if (def.isWage())
                continue;
            const int position = made.variables.positionOf(def.name);
            if (def.isDelta()) {
                made.deltas.append({position, def.deltaCategory(), def.person < 0 ? 2 : def.person});
            } else {
                const VariablePlan::Source source = sourceOf(def.source);
                made.shown.append({position, source,
                                   source == VariablePlan::Source::Figure ? TaxCalc::FigureRef::named(def.source)
                                                                          : TaxCalc::FigureRef()});
            }
        }
        return made;
    }();
    return plan;
}

int kindCode(AssessmentKind kind)
{
    return kind == AssessmentKind::Joint ? 2 : kind == AssessmentKind::Individual ? 8 : 1;
}

double euros(Cents cents)
{
    return double(cents) / 100.0;
}

} // namespace

TSteuer::TSteuer() : m_input(std::make_shared<TaxCalc::CaseInput>())
{
    makeVariables();
}

TSteuer::TSteuer(const TSteuer& other)
{
    copyFrom(other, true);
}

TSteuer& TSteuer::operator=(const TSteuer& other)
{
    if (this != &other)
        copyFrom(other, m_copyWithParts);
    return *this;
}

TSteuer::~TSteuer()
{
    dropParts();
}

void TSteuer::makeVariables()
{
    m_vars = variablePlan().variables;
}

void TSteuer::copyFrom(const TSteuer& other, bool withParts)
{
    m_vars = other.m_vars;
    m_input = other.m_input;
    m_result = other.m_result;
    m_kind = other.m_kind;
    m_person = other.m_person;
    m_part = other.m_part;
    m_stored = other.m_stored;
    Grunddaten = other.Grunddaten;
    Veranlagungsart = other.Veranlagungsart;
    VeranlagungsartAbgabe = other.VeranlagungsartAbgabe;
    Ehegatten = other.Ehegatten;
    ErstattungsModus = other.ErstattungsModus;
    Erstattung = other.Erstattung;
    for (int i = 0; i < 2; ++i) {
        ErstattungTeil[i] = other.ErstattungTeil[i];
        Saldo[i] = other.Saldo[i];
        ErstattungsBetrag[i] = other.ErstattungsBetrag[i];
    }
    m_nextYear.reset(other.m_nextYear ? new TSteuer(*other.m_nextYear) : nullptr);
    dropParts();
    if (withParts) {
        for (int i = 0; i < 5; ++i)
            MultiSteuerPtr[i] = other.MultiSteuerPtr[i] ? new TSteuer(*other.MultiSteuerPtr[i]) : nullptr;
    }
}

void TSteuer::dropParts()
{
    for (TSteuer*& part : MultiSteuerPtr) {
        delete part;
        part = nullptr;
    }
}

void TSteuer::setEingaben(const TaxCalc::CaseInput& input, int filedKind, bool withNextYear)
{
    auto own = std::make_shared<TaxCalc::CaseInput>(input);
    own->filedKind = filedKind == 8 || filedKind == 4 ? AssessmentKind::Individual : AssessmentKind::Joint;
    m_input = own;
    m_part = false;
    VeranlagungsartAbgabe = input.isCouple() ? (filedKind == 4 ? 8 : filedKind) : 1;
    Steuerberechnung();
    if (withNextYear) {
        TaxCalc::CaseInput next = input;
        next.year = input.year + 1;
        m_nextYear = std::make_unique<TSteuer>();
        m_nextYear->setEingaben(next, filedKind, false);
    } else {
        m_nextYear.reset();
    }
}

TaxCalc::WhatIf TSteuer::whatIf() const
{
    TaxCalc::WhatIf deltas;
    for (const VariablePlan::Delta& delta : variablePlan().deltas) {
        const SteuerVariable& variable = m_vars.at(delta.position);
        if (!variable.isEmptyValue())
            TaxCalc::addDelta(deltas, TaxCalc::WhatIfCategory(delta.category), delta.person, variable.toEuro().cents());
    }
    return deltas;
}

void TSteuer::Steuerberechnung()
{
    if (m_stored)
        return;
    const TaxCalc::WhatIf deltas = Grunddaten.isDeltamodus() ? whatIf() : TaxCalc::WhatIf();
    if (m_part) {
        m_result = TaxCalc::computeAssessment(*m_input, m_kind, m_person, deltas);
        show(m_result, m_result.refund);
        return;
    }
    const TaxCalc::CaseResult computed = TaxCalc::computeCase(*m_input, deltas);
    m_result = computed.main;
    m_kind = computed.main.kind;
    Ehegatten = computed.couple;
    Grunddaten.m_ehegatten = computed.couple;
    Grunddaten.m_abgabe = VeranlagungsartAbgabe;
    Veranlagungsart = VeranlagungsartAbgabe;
    show(m_result, computed.filedRefund());
    if (computed.couple && computed.filedKind == AssessmentKind::Individual) {
        // The balance's parts of the assessment filed.
        const AssessmentResult* both[] = {&computed.individual[0], &computed.individual[1]};
        for (const auto& part : {std::make_pair("Erstattung.Einkommensteuer", &AssessmentResult::refundIncomeTax),
                                 std::make_pair("Erstattung.Solidaritaetszuschlag", &AssessmentResult::refundSolidarity),
                                 std::make_pair("Erstattung.Kirchensteuer", &AssessmentResult::refundChurchTax)})
            getVar(QLatin1String(part.first))->setEuro(EuroType::fromCents(both[0]->*(part.second) + both[1]->*(part.second)));
        setRefundMembers(computed.filedRefund(), getVar(QStringLiteral("Erstattung.Einkommensteuer"))->toEuro().cents());
    }
    showPart(0, computed.main, kindCode(computed.main.kind));
    for (int i = 1; i < 5; ++i) {
        if (computed.couple) {
            showPart(i, computed.individual[(i - 1) % 2], i < 3 ? 8 : 4);
        } else {
            delete MultiSteuerPtr[i];
            MultiSteuerPtr[i] = nullptr;
        }
    }
}

void TSteuer::showPart(int index, const AssessmentResult& result, int code)
{
    TSteuer*& part = MultiSteuerPtr[index];
    if (!part)
        part = new TSteuer();
    part->m_input = m_input;
    part->m_part = true;
    part->m_kind = result.kind;
    part->m_person = result.kind == AssessmentKind::Individual ? result.person : 0;
    part->m_result = result;
    part->Grunddaten = Grunddaten;
    part->Veranlagungsart = code;
    part->VeranlagungsartAbgabe = VeranlagungsartAbgabe;
    part->Ehegatten = false;
    for (const VariablePlan::Delta& delta : variablePlan().deltas)
        part->m_vars.at(delta.position) = m_vars.at(delta.position);
    part->show(result, result.refund);
}

void TSteuer::show(const AssessmentResult& result, Cents balance)
{
    using Source = VariablePlan::Source;
    for (const VariablePlan::Shown& shown : variablePlan().shown) {
        SteuerVariable& variable = m_vars.at(shown.position);
        switch (shown.source) {
        case Source::Year: variable.setZahl(result.year); break;
        case Source::Kind: variable.setZahl(Veranlagungsart); break;
        case Source::FiledKind: variable.setZahl(VeranlagungsartAbgabe); break;
        case Source::Tariff:
            variable.setText(result.tariff == TaxCalc::TariffKind::Splitting ? QStringLiteral("Splittingtarif")
                                                                             : QStringLiteral("Grundtarif"));
            break;
        case Source::Refund: variable.setEuro(EuroType::fromCents(balance)); break;
        case Source::Figure: variable.setEuro(EuroType::fromCents(shown.figure.in(result))); break;
        }
    }
    Grunddaten.m_jahr = result.year;
    Grunddaten.m_keineErstattung = result.nothingToShow();
    setRefundMembers(balance, result.refundIncomeTax);
}

void TSteuer::setRefundMembers(Cents balance, Cents incomeTaxPart)
{
    ErstattungsModus = 0;
    Erstattung = euros(balance);
    ErstattungTeil[0] = euros(incomeTaxPart);
    ErstattungTeil[1] = euros(balance - incomeTaxPart);
    for (int i = 0; i < 2; ++i) {
        Saldo[i] = Erstattung;
        ErstattungsBetrag[i] = qMax(0.0, Erstattung);
    }
}

vnStatusFlags TSteuer::get_delta_Schwellwert(int deltaId, int person, double& threshold, double& limit) const
{
    const TaxCalc::CategoryBounds bounds = TaxCalc::categoryBounds(m_result, TaxCalc::WhatIfCategory(deltaId), person);
    threshold = euros(bounds.threshold);
    limit = euros(bounds.limit);
    return vnStatusFlags(bounds.flags);
}
