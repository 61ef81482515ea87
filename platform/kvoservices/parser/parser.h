#pragma once

#include <QString>

class parseStruct;

namespace KvoServices {

// The services library's access to the macro engine of the core.
class Parser
{
public:
    static Parser* instance();

    // The text with its macros expanded in the context (HTML without one).
    QString replaceMacro(const QString& text, parseStruct* config) const;
    // The context of the input form that is open. Forms carry no macro
    // context of their own yet, so this is null: texts expand as HTML.
    parseStruct* getActDialogConfig() const { return nullptr; }
};

// The plain configuration of an expansion: no form context, HTML output.
inline parseStruct* ParserConfig()
{
    return nullptr;
}

} // namespace KvoServices
