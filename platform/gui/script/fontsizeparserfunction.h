#pragma once

#include "core/script/parserfunction.h"

// dynamicFontSizeHtml(base,steps): a font size for HTML and style sheets,
// "<n>px", that grows with the program's font: base pixels (empty: the
// application font's size) plus the steps.
class FontSizeParserfunction : public vnParserfunction
{
public:
    // Registers the function with the script engine, once. A text that uses
    // it calls this first: a registration object of its own would be left
    // out of the optimised build, whose libraries are linked statically.
    static void registerOnce();

    int parse(const QString& name, const QString& args, QString& result, int& ergType, parseStruct* ps) override;
};
