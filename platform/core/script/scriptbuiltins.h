#pragma once

#include "core/script/scriptvalue.h"

class parseStruct;

// The functions the script engine knows itself: get, set, isEdit, badDate,
// isProg, isMVMode, isMac.
namespace ScriptBuiltins {

enum class Outcome { NotBuiltin, Done, Failed };

// Runs the built-in of that name; Failed sets error.
Outcome call(const QString& name, const QString& args, parseStruct* ps, ScriptValue& out, QString& error);

} // namespace ScriptBuiltins
