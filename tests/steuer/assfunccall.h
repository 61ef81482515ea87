#pragma once

// Calls one of the program's script functions as a script does, starting
// from a result no handler writes, so a test sees whether one answered.

#include "core/script/parsestruct.h"
#include "steuer/assfunc.h"

#include <QString>

namespace ScriptCall {

struct Call
{
    int handled = 0;
    QString result;
    int type = -1;
};

inline Call run(const QString& name, const QString& args = QString(), parseStruct* ps = nullptr)
{
    Call call;
    call.result = QStringLiteral("unverändert");
    call.handled = executeAssiUserFunc(name, args, call.result, call.type, ps);
    return call;
}

inline QString result(const QString& name, const QString& args = QString())
{
    return run(name, args).result;
}

} // namespace ScriptCall
