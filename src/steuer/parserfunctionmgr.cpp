#include "steuer/parserfunctionmgr.h"

void ParserFunctionMgr::initFunctionTable()
{
#define FENU_PARSER_FUNCTION_ENTRY(name, id) m_functions.insert(QStringLiteral(#name), ParserFunctionNames::name);
    FENU_PARSER_FUNCTIONS(FENU_PARSER_FUNCTION_ENTRY)
#undef FENU_PARSER_FUNCTION_ENTRY
}

const ParserFunctionMgr& ParserFunctionMgr::instance()
{
    // Built on first use and destroyed at process exit.
    static ParserFunctionMgr mgr;
    static const bool filled = (mgr.initFunctionTable(), true);
    Q_UNUSED(filled)
    return mgr;
}

namespace {
// The first use happens during static initialisation, before main; the table
// is only read afterwards.
const ParserFunctionMgr& g_builtBeforeMain = ParserFunctionMgr::instance();
} // namespace
