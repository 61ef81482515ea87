#pragma once

#include "interview/bundesland.h"

#include <QString>

class DatenBase;

// The check of a tax number against the layout its state prints on the tax
// office's letters (F office, B district, U distinguishing number, P check
// digit; fixed leading digits must match). The layouts and the prefixes of
// the 13-digit electronic form are the one table of core/tax/steuernummer.h;
// the 13-digit form is accepted as well.
namespace TaxNumberFormat {

// The layout as the user reads it ("FFF/BBB/UUUUP"); empty for no state.
QString layout(bundeslandTYPE state);
// An example in the layout ("181/815/08155").
QString example(bundeslandTYPE state);
// What is wrong with the tax number for the state, in German; empty when it
// fits. Blanks and slashes separate groups; when the entry has groups, they
// must be the layout's.
QString problem(const QString& taxNumber, bundeslandTYPE state);

// The state whose layout the case's tax numbers follow: the tax office's
// ("ad31_Bundesland.Beide"), else the state of residence; KEINBUNDESLAND
// when neither is known.
bundeslandTYPE stateOfCase(const DatenBase& root);
// Writes the derived "ad31_SteuernummerOk" of the case's tax numbers (sub-
// values Beide, Mann and Frau): true when the number is entered and fits the
// state's layout. Written without marking the case as changed.
void writeValidity(DatenBase* root);

} // namespace TaxNumberFormat
