#pragma once

#include "interview/bundesland.h"

#include <QString>

// How each state writes its tax numbers on the tax office's letters, and the
// check of an entry against it. Our table, kept from the states' published
// layouts of 2017 (F office, B district, U distinguishing number, P check
// digit):
//
//   state                    layout            digits  first digit
//   Baden-Württemberg        FFBBB/UUUUP       10
//   Bayern                   FFF/BBB/UUUUP     11
//   Berlin                   FF/BBB/UUUUP      10
//   Brandenburg              0FF/BBB/UUUUP     11      0
//   Bremen                   FF BBB UUUUP      10
//   Hamburg                  FF/BBB/UUUUP      10
//   Hessen                   0FF BBB UUUUP     11      0
//   Mecklenburg-Vorpommern   0FF/BBB/UUUUP     11      0
//   Niedersachsen            FF/BBB/UUUUP      10
//   Nordrhein-Westfalen      FFF/BBBB/UUUP     11
//   Rheinland-Pfalz          FF/BBB/UUUU/P     10
//   Saarland                 0FF/BBB/UUUUP     11      0
//   Sachsen                  2FF/BBB/UUUUP     11      2
//   Sachsen-Anhalt           1FF/BBB/UUUUP     11      1
//   Schleswig-Holstein       FF BBB UUUUP      10
//   Thüringen                1FF/BBB/UUUUP     11      1
//
// The 13-digit form of the electronic filing (the state's prefix, the
// office, a 0, district and number) is accepted as well.
namespace TaxNumberFormat {

// The layout as the user reads it ("FFF/BBB/UUUUP"); empty for no state.
QString layout(bundeslandTYPE state);
// An example in the layout ("181/815/08155").
QString example(bundeslandTYPE state);
// What is wrong with the tax number for the state, in German; empty when it
// fits. Blanks and slashes separate groups; when the entry has groups, they
// must be the layout's.
QString problem(const QString& taxNumber, bundeslandTYPE state);

} // namespace TaxNumberFormat
