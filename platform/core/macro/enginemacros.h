#pragma once

class ReplaceDefBase;

// Fills the engine's own macros ($GET, $IF, $VAL, $TR, ...) into the set.
void registerEngineMacros(ReplaceDefBase& set);
