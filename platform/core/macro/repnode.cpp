#include "core/macro/repnode.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"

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
    if (!m_ps)
        return nullptr;
    if (m_ps->getDBPtr() || m_ps->getDBPath().isEmpty())
        return m_ps->getDBPtr();
    // A context built on a path alone (a definition's self-test) stands for
    // the record at that path: below its base, else in the active case.
    DatenBase* base = m_ps->getBasePtr();
    if (!base)
        base = GetSteuerPtr(ProjektIndex::activeIndex());
    return base ? base->GetDB(m_ps->getDBPath()) : nullptr;
}

int RepNode::outputDeco() const
{
    return m_ps ? m_ps->getDeco() : parseStruct::DecoHtml;
}
