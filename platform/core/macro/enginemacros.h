#pragma once

#include <QString>

class ReplaceDefBase;
class parseStruct;

// Fills the engine's own macros ($GET, $IF, $VAL, $TR, ...) into the set.
void registerEngineMacros(ReplaceDefBase& set);

// Reports a fault of the macro text (log, or the context's errors in check
// mode); past a limit per outermost expansion further faults are dropped.
void reportMacroError(parseStruct* ps, const QString& text);
