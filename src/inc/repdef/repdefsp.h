#pragma once

#include "core/case/projektindex.h"

#include <QString>

class RepNode;
class ReplaceDefBase;

// Called first in main, so that this unit and its static registration of the
// macro set "001_DefHortel" are part of the program.
void initReplaceDefFunctions();

// Fills the set "001_DefHortel" with the program's 108 macros.
void registerRepStrFuncs(ReplaceDefBase& def);

// The case slot a macro works on: the slot of the case the node's data object,
// or else its context's base data object, belongs to; the active slot without
// a node or when neither belongs to a case.
ProjektIndex repNodeProjektIndex(RepNode* node);

// The connection number of the accounts database as text ("5"); out is set
// to 1.
QString kontDbConnectionId(const QString& macroText, int kind, int& out);
