#pragma once

#include "core/case/projektindex.h"
#include "core/script/parserfunction.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class parseStruct;

// The program's script functions, registered once with the script engine
// under "AssiUserFunc" (function type 3); every call goes to the dispatcher.
class AssiUserParserfunction : public vnParserfunction
{
public:
    ~AssiUserParserfunction() override;
    int parse(const QString& name, const QString& args, QString& result, int& ergType, parseStruct* ps) override;
};

// Runs the handler of a script function of the name table; 1 when one ran,
// 0 for a name outside the table or an id without a handler.
int executeAssiUserFunc(const QString& name, const QString& args, QString& result, int& ergType, parseStruct* ps);

// The case slot a call works on: the slot of the case the context's base data
// object belongs to, else the active slot.
ProjektIndex assiUserCaseSlot(const parseStruct* ps);

// One call as a handler sees it.
struct AssiUserCall
{
    const QString& name;
    const QString& args;
    QString& result;
    int& ergType;
    parseStruct* ps;
    ProjektIndex slot;
};
// Results as the handlers give them: "1"/"0" and counts, both type 1.
void setTruth(AssiUserCall& call, bool value);
void setNumber(AssiUserCall& call, long long value);
// The arguments split at "," with empty items dropped. Literal values a
// macro inserted are resolved after the split (LiteralText), so their commas
// never split and their text never becomes an argument of its own.
QStringList assiArgItems(const QString& args);

// A handler of one function or group of synonyms; it always handles the call.
using AssiUserHandler = void (*)(AssiUserCall& call);

// Registers the handler of a family's functions by id before main runs:
//   const AssiUserHandlerRegistration s_persons{{25, 26}, isStpflVeranlagung};
struct AssiUserHandlerRegistration
{
    AssiUserHandlerRegistration(std::initializer_list<int> ids, AssiUserHandler handler);
};

class SteuerVariable;
// Formats a computation variable as a script result: "0" (a number) without
// a variable or for a group node, numbers with the decimals of the format
// (its low four bits) and trailing zeros dropped, texts as text, dates as
// dates (empty: a date).
void checkValueVariable(const SteuerVariable* var, QString& result, int& ergType, int format);
