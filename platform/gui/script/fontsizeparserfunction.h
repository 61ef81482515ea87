#pragma once

#include "core/script/parserfunction.h"

// dynamicFontSizeHtml(base,steps): a font size for HTML and style sheets,
// "<n>px", that grows with the program's font: base pixels (empty: the
// application font's size) plus the steps. Registered with the script
// engine when the GUI library loads, so texts of every window may use it.
class FontSizeParserfunction : public vnParserfunction
{
public:
    int parse(const QString& name, const QString& args, QString& result, int& ergType, parseStruct* ps) override;
};
