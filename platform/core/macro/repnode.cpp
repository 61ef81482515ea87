#include "core/macro/repnode.h"

#include "core/script/parsestruct.h"
#include "core/text/literaltext.h"

RepNode::RepNode(const ReplaceDef& definition, parseStruct* ps) : m_repl(definition), m_ps(ps)
{
    m_repl.setState(-1);
    m_repl.setErrorString(ps ? &ps->getErrorString() : nullptr);
}

void RepNode::addLiteral(const QString& value)
{
    m_dest += LiteralText::protect(value);
}

DatenBase* RepNode::getDBPtr() const
{
    return m_ps ? m_ps->getDBPtr() : nullptr;
}

int RepNode::outputDeco() const
{
    return m_ps ? m_ps->getDeco() : parseStruct::DecoHtml;
}
