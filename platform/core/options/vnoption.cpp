/*
 * Holds one typed value in memory and passes the option to its store function on write(). The
 * setter called last decides whether write() stores: setData allows it, setSessionData blocks it.
 * In a question option, value and don't-ask-again flag follow each other, whichever is set.
 */
#include "core/options/vnoption.h"

#include "core/data/datentyp.h"

#include <utility>

vnOption::vnOption(const QString& key, StoreFunction store)
    : m_key(key)
    , m_value(std::make_unique<DatenTyp>())
    , m_store(std::move(store))
{
}

vnOption::~vnOption() = default;

const DatenTyp& vnOption::data() const
{
    return *m_value;
}

DatenTyp vnOption::getData() const
{
    return *m_value;
}

bool vnOption::isActive() const
{
    return m_value->toBool();
}

void vnOption::setData(const DatenTyp& value)
{
    *m_value = value;
    m_sessionOnly = false;
    if (m_question)
        m_dontAskAgain = isActive();
}

void vnOption::setSessionData(const DatenTyp& value)
{
    *m_value = value;
    m_sessionOnly = true;
    if (m_question)
        m_dontAskAgain = isActive();
}

void vnOption::setDontAskAgain(bool dontAsk)
{
    m_dontAskAgain = dontAsk;
    if (m_question)
        *m_value = DatenTyp(dontAsk);
}

bool vnOption::isData(const DatenTyp& value) const
{
    return sameValue(*m_value, value);
}

void vnOption::write()
{
    if (!m_sessionOnly && m_store)
        m_store(*this);
}

bool vnOption::sameValue(const DatenTyp& a, const DatenTyp& b)
{
    // Settled before the numbers, so an empty value equals only another empty one and never 0.
    if (a.isEmptyValue() || b.isEmptyValue())
        return a.isEmptyValue() == b.isEmptyValue();
    if (a.isArithmetisch() && b.isArithmetisch())
        return a.toDouble() == b.toDouble();
    // Also reached when just one side is a number: both then compare as text.
    return a.toQString() == b.toQString();
}
