#include "kvoservices/parser/parser.h"

#include "core/macro/macrotext.h"

namespace KvoServices {

Parser* Parser::instance()
{
    static Parser parser;
    return &parser;
}

QString Parser::replaceMacro(const QString& text, parseStruct* config) const
{
    return vn_replaceMacroText(text, config);
}

} // namespace KvoServices
