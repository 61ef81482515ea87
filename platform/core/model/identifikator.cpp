#include "core/model/identifikator.h"

namespace {

BesitzerType toBesitzer(int code)
{
    return code >= BesitzerMann && code <= BesitzerBeide ? static_cast<BesitzerType>(code) : BesitzerKeiner;
}

} // namespace

Identifikator::Identifikator(int number, int subNumber, int besitzer, int kind, int variant, int flags)
    : m_number(number), m_subNumber(subNumber), m_besitzer(toBesitzer(besitzer)), m_kind(kind),
      m_variant(variant), m_flags(flags)
{
}

Identifikator::Identifikator(const QString& path)
    : m_byPath(true), m_path(path)
{
    m_besitzer = m_path.getBesitzer();
}

bool Identifikator::operator==(const Identifikator& other) const
{
    return m_number == other.m_number && m_subNumber == other.m_subNumber && m_besitzer == other.m_besitzer
        && m_kind == other.m_kind && m_variant == other.m_variant && m_flags == other.m_flags
        && m_byPath == other.m_byPath && m_path == other.m_path;
}
