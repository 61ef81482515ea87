#include "core/data/datentyp.h"
#include "taxobjects/steuervariable.h"

#include <QHash>

#include <mutex>
#include <unordered_set>

namespace {

struct NameHash
{
    size_t operator()(const QString& name) const { return qHash(name); }
};

// The one copy of a name. The names stay until the program ends (a set
// made once and never freed, so no variable outlives its name).
const QString* keptName(const QString& name)
{
    static std::mutex lock;
    static auto* names = new std::unordered_set<QString, NameHash>();
    const std::lock_guard<std::mutex> guard(lock);
    return &*names->insert(name).first;
}

} // namespace

SteuerVariable::SteuerVariable() : m_name(keptName(QString()))
{
}

SteuerVariable::SteuerVariable(const QString& name, int typ) : m_name(keptName(name)), m_typ(typ)
{
}

bool SteuerVariable::isEmptyValue() const
{
    switch (m_typ) {
    case Betrag: return m_euro.isNull();
    case Zahl: return !m_hatZahl;
    case Datum: return !m_datum.isValid();
    case Text:
    case LangText: return m_text.isEmpty();
    default: return true;
    }
}

double SteuerVariable::toDouble(bool* ok) const
{
    if (ok)
        *ok = isArithmetisch();
    if (m_typ == Betrag)
        return m_euro.toDouble();
    return m_typ == Zahl ? double(m_zahl) : 0.0;
}

QString SteuerVariable::toQString(int flags, const QString& format) const
{
    if (isEmptyValue())
        return QString();
    switch (m_typ) {
    case Betrag: return m_euro.getText(format.isEmpty() ? 2 : EuroType::calcNachkommastellen(format), flags);
    case Zahl: return QString::number(m_zahl);
    case Datum: return m_datum.toString(format.isEmpty() ? QStringLiteral("dd.MM.yyyy") : format);
    default: return m_text;
    }
}

void SteuerVariable::SetValue(const DatenTyp& value)
{
    clear();
    if (value.isEmptyValue())
        return;
    switch (m_typ) {
    case Betrag:
        if (value.isArithmetisch())
            m_euro = EuroType(value.toDouble());
        else
            m_euro = EuroType::fromText(value.toQString());
        break;
    case Zahl:
        if (value.isArithmetisch())
            setZahl(qRound64(value.toDouble()));
        break;
    case Datum: m_datum = value.toDate(); break;
    case Text:
    case LangText: m_text = value.toQString(); break;
    default: break;
    }
}

void SteuerVariable::clear()
{
    m_euro = EuroType::null;
    m_zahl = 0;
    m_hatZahl = false;
    m_text.clear();
    m_datum = QDate();
}
