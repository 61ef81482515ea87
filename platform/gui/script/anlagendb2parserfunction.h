#pragma once

#include "core/script/parserfunction.h"

// The framework's script functions over the fixed-asset database. That
// database comes with the accounts library; until it is there no call is
// handled, so the engine goes on to the next function.
class AnlagenDB2Parserfunction : public vnParserfunction
{
public:
    int parse(const QString& name, const QString& args, QString& result, int& ergType, parseStruct* ps) override;
};
