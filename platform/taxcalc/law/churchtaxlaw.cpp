#include "taxcalc/law/churchtaxlaw.h"

namespace TaxCalc {

namespace {

constexpr Rate perMille(qint64 p) { return Rate{p, 1000}; }

} // namespace

// Kappung rates and whether the tax office applies them by itself, and the
// states whose churches levy the besonderes Kirchgeld by the common scale,
// after the states' church-tax laws and the churches' resolutions for 2017.
// Bayern: no capping; the Bavarian churches' own rules on the Kirchgeld are
// not computed.
const ChurchTaxStateLaw& churchTaxStateLaw(FederalState state)
{
    using S = FederalState;
    static const ChurchTaxStateLaw none{Rate{0, 1}, false, false};
    static const struct {
        S state;
        ChurchTaxStateLaw law;
    } table[] = {
        {S::BadenWuerttemberg, {Rate{275, 10000}, false, true}},
        {S::Berlin, {perMille(30), true, true}},
        {S::Brandenburg, {perMille(30), true, true}},
        {S::Bremen, {perMille(35), true, true}},
        {S::Hamburg, {perMille(30), true, true}},
        {S::Hessen, {perMille(35), false, true}},
        {S::MecklenburgVorpommern, {perMille(30), true, true}},
        {S::Niedersachsen, {perMille(35), true, true}},
        {S::NordrheinWestfalen, {perMille(35), false, true}},
        {S::RheinlandPfalz, {perMille(35), false, true}},
        {S::Saarland, {perMille(35), false, true}},
        {S::Sachsen, {perMille(35), true, true}},
        {S::SachsenAnhalt, {perMille(35), true, true}},
        {S::SchleswigHolstein, {perMille(30), true, true}},
        {S::Thueringen, {perMille(35), true, true}},
    };
    for (const auto& row : table)
        if (row.state == state)
            return row.law;
    return none;
}

Cents specialChurchLevy(Cents jointTaxableIncome)
{
    // Lower bound of each step in euros and the annual levy.
    static const struct { qint64 from; qint64 levy; } scale[] = {
        {300000, 3600}, {250000, 2940}, {200000, 2220}, {175000, 1860}, {150000, 1560},
        {125000, 1200}, {100000, 840},  {87500, 696},   {75000, 540},   {62500, 396},
        {50000, 276},   {37500, 156},   {30000, 96}};
    for (const auto& step : scale)
        if (jointTaxableIncome >= euros(step.from))
            return euros(step.levy);
    return 0;
}

} // namespace TaxCalc
