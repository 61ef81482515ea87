#include "core/script/parsestruct.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"

parseStruct::parseStruct(const QString& path, DatenBase* db, vnParserfunction* callback, int deco,
                         const QString& text)
    : m_path(path), m_db(db), m_base(db), m_callback(callback), m_deco(deco), m_text(text),
      m_steuerJahr(GetGlobal()->getSteuerjahr_4())
{
}

void parseStruct::setVar(const QString& name, const QString& value, bool addOnly)
{
    if (addOnly && m_vars.contains(name))
        return;
    m_vars.insert(name, value);
}

void reportEngineError(parseStruct* ps, const QString& text)
{
    if (ps)
        ps->getErrorString().makeError(nullptr, QString(), text);
    if (!ps || !ps->getErrorString().isCheckError())
        vn_logError(text);
}
