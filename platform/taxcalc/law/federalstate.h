#pragma once

namespace TaxCalc {

// Federal state of residence: decides the church tax rate and, for the wage
// tax, the care-insurance split of Saxony.
enum class FederalState {
    Unknown = 0,
    BadenWuerttemberg,
    Bayern,
    Berlin,
    Brandenburg,
    Bremen,
    Hamburg,
    Hessen,
    MecklenburgVorpommern,
    Niedersachsen,
    NordrheinWestfalen,
    RheinlandPfalz,
    Saarland,
    Sachsen,
    SachsenAnhalt,
    SchleswigHolstein,
    Thueringen
};

} // namespace TaxCalc
