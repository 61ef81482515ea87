// Times the tax computation: tariff evaluations per second (goal: a million),
// the tax core's recomputation of a couple (joint and both individual
// assessments) and, beside it, the full computation of the same couple's
// case as the program runs it (the case's records read, every assessment,
// the next year, the derived form fields; goal: at most 5x the core).
// Usage: bench_taxcalc [tariff evaluations, default 5000000] [core runs, default 20000; a tenth of them
// for the full computation]

#include "couplecase.h"
#include "core/case/steuer.h"
#include "interview/formcatalog.h"
#include "taxcalc/assessment/assessment.h"
#include "taxcalc/law/tariff.h"
#include "taxcalc/wagetax/wagetaxflowplan.h"
#include "taxobjects/zeigesteuer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace TaxCalc;

namespace {

CaseInput couple()
{
    CaseInput in;
    in.married = true;
    in.state = FederalState::NordrheinWestfalen;
    for (int p = 0; p < 2; ++p) {
        PersonInput& person = in.persons[p];
        person.present = true;
        person.churchMember = p == 0;
        person.grossWage = euros(p == 0 ? 58000 : 23000);
        person.commute = {p == 0 ? 27 : 8, 210, false, 0};
        person.otherWorkExpenses = euros(310);
        person.pensionContribEmployee = person.grossWage * 935 / 10000;
        person.pensionContribEmployer = person.pensionContribEmployee;
        person.healthInsurance = person.grossWage * 81 / 1000;
        person.careInsurance = person.grossWage * 1275 / 100000;
        person.unemploymentInsurance = person.grossWage * 15 / 1000;
        person.otherInsurance = euros(420);
        person.donations = euros(150);
        person.withheldWageTax = euros(p == 0 ? 9800 : 2100);
        person.withheldSolidarity = euros(p == 0 ? 539 : 0);
        person.withheldChurchTax = p == 0 ? euros(882) : 0;
        person.rentalObjects.append({euros(7200), euros(5400)});
    }
    ChildInput child;
    child.childcareCosts = euros(2400);
    in.children = {child, ChildInput()};
    in.burdensWithOwnShare = euros(1800);
    in.craftsmenCosts = euros(1500);
    return in;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int evaluations = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000000;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20000;
    QTextStream out(stdout);

    const LawParameters& law = *lawFor(2017);
    QElapsedTimer timer;
    timer.start();
    qint64 sum = 0;
    for (int i = 0; i < evaluations; ++i)
        sum += tariffTax(law, (i * 7919LL) % 400000, (i & 1) ? TariffKind::Splitting : TariffKind::Basic);
    const qint64 tariffNs = qMax<qint64>(1, timer.nsecsElapsed());
    out << "tariff: " << evaluations << " evaluations in " << tariffNs / 1000000 << " ms = "
        << qint64(double(evaluations) * 1e9 / double(tariffNs)) << " per second (checksum " << sum << ")\n";

    WageTaxInput wage;
    wage.KVZHundredths = 110;
    timer.restart();
    for (int i = 0; i < runs; ++i) {
        wage.RE4 = 100000 + (i % 900) * 1000;
        wage.STKL = 1 + i % 6;
        sum += computeWageTax(wage).LSTLZZ;
    }
    const qint64 wageNs = qMax<qint64>(1, timer.nsecsElapsed());
    out << "wage tax: " << runs << " periods in " << wageNs / 1000000 << " ms = " << wageNs / runs
        << " ns each\n";

    const CaseInput input = couple();
    Cents refund = 0;
    timer.restart();
    for (int i = 0; i < runs; ++i) {
        WhatIf whatIf;
        whatIf.person[0].workExpenses = euros(i % 500);
        const CaseResult r = computeCase(input, whatIf);
        refund += r.main.refund + r.individualRefund();
    }
    const qint64 caseNs = qMax<qint64>(1, timer.nsecsElapsed());
    const CaseResult r = computeCase(input);
    out << "couple: " << runs << " full recomputations in " << caseNs / 1000000 << " ms = " << caseNs / runs / 1000
        << " us each (joint refund " << formatCents(r.main.refund) << ", checksum " << refund << ")\n";

    FormCatalog::instance();
    const ProjektIndex slot = ProjektIndex::defaultIndex();
    fillCoupleCase(vn_neuesProjekt(slot));
    ZeigeSteuer* computation = slot.getSteuerberechnungPtr();
    const int caseRuns = qMax(1, runs / 10);
    timer.restart();
    for (int i = 0; i < caseRuns; ++i) {
        computation->setBerechnungNoetig(true);
        computation->SteuerBerechnung(true);
    }
    const qint64 fullNs = qMax<qint64>(1, timer.nsecsElapsed());
    out << "couple's case: " << caseRuns << " full computations in " << fullNs / 1000000 << " ms = "
        << fullNs / caseRuns / 1000 << " us each, " << QString::number(double(fullNs) / caseRuns * runs / caseNs, 'f', 1)
        << "x the tax core (goal: at most 5x)\n";
    DeleteSteuerPtr(slot);
    return 0;
}
