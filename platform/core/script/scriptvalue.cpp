#include "core/script/scriptvalue.h"

#include "core/data/datentyp.h"
#include "core/text/datehelper.h"
#include "core/text/stringhelper.h"

#include <cmath>
#include <limits>

ScriptValue ScriptValue::empty(int ergType)
{
    ScriptValue v;
    v.m_emptyType = ergType;
    return v;
}

ScriptValue ScriptValue::number(double value)
{
    ScriptValue v;
    v.m_kind = Number;
    v.m_number = std::isfinite(value) ? value : 0;
    return v;
}

ScriptValue ScriptValue::text(const QString& value)
{
    if (value.isEmpty())
        return empty(CheckErgType::erg_text);
    ScriptValue v;
    v.m_kind = Text;
    v.m_text = value;
    return v;
}

ScriptValue ScriptValue::date(const QDate& value)
{
    if (!value.isValid())
        return empty(CheckErgType::erg_datum);
    ScriptValue v;
    v.m_kind = Date;
    v.m_date = value;
    return v;
}

ScriptValue ScriptValue::fromResult(const QString& text, int ergType)
{
    if (text.isEmpty())
        return empty(ergType);
    const int type = ergType == CheckErgType::erg_unbekannt ? CheckErgType::get(text) : ergType;
    double n = 0;
    if (type == CheckErgType::erg_zahl && CheckErgType::isNumber(text, &n))
        return number(n);
    if (type == CheckErgType::erg_datum) {
        const QDate d = DateHelper::fromString(text);
        if (d.isValid())
            return date(d);
    }
    return ScriptValue::text(text);
}

ScriptValue ScriptValue::fromDatenTyp(const DatenTyp& value)
{
    if (value.getTyp() == DatenTyp::Date)
        return date(value.toDate());
    if (value.isGenericType())
        return empty();
    if (value.isEmptyValue())
        return empty(value.isText() ? CheckErgType::erg_text : CheckErgType::erg_zahl);
    if (value.isArithmetisch())
        return number(value.toDouble());
    return text(value.toQString());
}

int ScriptValue::ergType() const
{
    switch (m_kind) {
    case Number: return CheckErgType::erg_zahl;
    case Text: return CheckErgType::erg_text;
    case Date: return CheckErgType::erg_datum;
    default: return m_emptyType;
    }
}

QString ScriptValue::toText() const
{
    switch (m_kind) {
    case Number: return StringHelper::getNumWithFlags(m_number, StringHelper::TrimZeros | 6);
    case Text: return m_text;
    case Date: return DateHelper::getString(m_date);
    default: return QString();
    }
}

bool ScriptValue::toBool() const
{
    switch (m_kind) {
    case Number: return m_number != 0;
    case Text: return m_text != QLatin1String("0");
    case Date: return true;
    default: return false;
    }
}

int ScriptValue::toInt() const
{
    if (m_kind != Number)
        return toBool() ? 1 : 0;
    const double t = std::trunc(m_number);
    if (t >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (t <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

bool ScriptValue::toNumber(double& out) const
{
    switch (m_kind) {
    case Empty: out = 0; return true;
    case Number: out = m_number; return true;
    case Text: return CheckErgType::isNumber(m_text, &out);
    default: return false;
    }
}

namespace {

int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// The value read as a date: dates themselves, empty values (invalid date) and
// texts in the date form.
bool asDate(const ScriptValue& v, QDate& out)
{
    if (v.kind() == ScriptValue::Date || v.kind() == ScriptValue::Empty) {
        out = DateHelper::fromString(v.toText());
        return true;
    }
    if (v.kind() == ScriptValue::Text) {
        out = DateHelper::fromString(v.toText());
        return out.isValid();
    }
    return false;
}

} // namespace

int ScriptValue::compare(const ScriptValue& a, const ScriptValue& b)
{
    if (a.kind() == Empty && b.kind() == Empty)
        return 0;
    if (a.kind() == Date || b.kind() == Date) {
        QDate da, db;
        if (asDate(a, da) && asDate(b, db)) {
            if (da.isValid() != db.isValid())
                return da.isValid() ? 1 : -1;
            return sign(static_cast<double>(db.daysTo(da)));
        }
    }
    double na = 0, nb = 0;
    if (a.toNumber(na) && b.toNumber(nb))
        return sign(na - nb);
    return a.toText().compare(b.toText());
}
