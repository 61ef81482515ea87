#include "taxobjects/tsteuerliste.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "taxobjects/steuervariablenkatalog.h"
#include "taxobjects/tsteuer.h"

#include <QHash>

namespace {

const QString kList = QStringLiteral("TSteuerListe_");

QString yearPath(int year)
{
    return QStringLiteral("%1\\Jahr_[%2]").arg(kList).arg(year);
}

QString valuePath(const QString& name)
{
    return QString(name).replace(QLatin1Char('.'), QLatin1Char('\\'));
}

// The lists by the case's tree id.
QHash<quint64, std::shared_ptr<TSteuerListe_>>& lists()
{
    static QHash<quint64, std::shared_ptr<TSteuerListe_>> table;
    return table;
}

TSteuerListe_* listOf(Steuer* steuer)
{
    std::shared_ptr<TSteuerListe_>& list = lists()[steuer->treeId()];
    if (!list)
        list = std::make_shared<TSteuerListe_>(steuer);
    return list.get();
}

} // namespace

TSteuerListe_* Steuer::TSteuerListe()
{
    return GetDB(kList) ? listOf(this) : nullptr;
}

TSteuerListe_::~TSteuerListe_() = default;

TSteuerListe_* TSteuerListe_::create(Steuer* steuer)
{
    return steuer ? listOf(steuer) : nullptr;
}

QList<int> TSteuerListe_::jahre() const
{
    QList<int> years;
    if (const DatenBase* list = m_steuer->GetDB(kList)) {
        for (const DatenBase* entry : list->children()) {
            if (entry->segment().name == QLatin1String("Jahr_") && entry->segment().hasIndex())
                years.append(entry->segment().index);
        }
    }
    std::sort(years.begin(), years.end());
    return years;
}

TSteuer* TSteuerListe_::getJahr(int year)
{
    if (m_stamp != m_steuer->changeStamp()) {
        m_read.clear();
        m_stamp = m_steuer->changeStamp();
    }
    if (const auto known = m_read.constFind(year); known != m_read.constEnd())
        return known->get();
    const DatenBase* record = m_steuer->GetDB(yearPath(year));
    if (!record)
        return nullptr;
    auto computation = std::make_shared<TSteuer>();
    computation->restore(*record);
    m_read.insert(year, computation);
    return computation.get();
}

void TSteuerListe_::setJahr(int year, const TSteuer& computation)
{
    removeJahr(year);
    computation.store(m_steuer->GetDB(yearPath(year), true));
}

void TSteuerListe_::removeJahr(int year)
{
    if (DatenBase* record = m_steuer->GetDB(yearPath(year))) {
        record->ClearAll();
        record->release();
    }
}

void TSteuer::store(DatenBase* record) const
{
    for (int i = 0; i < m_vars.size(); ++i) {
        const SteuerVariable& variable = m_vars.at(i);
        const SteuerVariablenDef* def = SteuerVariablenKatalog::instance().find(variable.getName());
        if (variable.isGenericType() || variable.isEmptyValue() || (def && def->isDelta()))
            continue;
        DatenTyp value;
        switch (variable.getTyp()) {
        case SteuerVariable::Betrag: value = DatenTyp::amount(variable.toDouble()); break;
        case SteuerVariable::Zahl: value = DatenTyp(int(variable.toDouble())); break;
        case SteuerVariable::LangText: value = DatenTyp::longText(variable.toQString()); break;
        default: value = DatenTyp(variable.toQString()); break;
        }
        record->setValue(valuePath(variable.getName()), value);
    }
    record->setValue(QStringLiteral("_Ehegatten"), DatenTyp(Ehegatten));
    for (int i = 0; i < 5; ++i) {
        if (MultiSteuerPtr[i])
            MultiSteuerPtr[i]->store(record->GetDB(QStringLiteral("Teil_[%1]").arg(i), true));
    }
}

void TSteuer::restore(const DatenBase& record)
{
    m_stored = true;
    for (int i = 0; i < m_vars.size(); ++i) {
        SteuerVariable& variable = m_vars.at(i);
        if (variable.isGenericType())
            continue;
        const DatenTyp value = record.getValue(valuePath(variable.getName()));
        if (value.isEmptyValue())
            continue;
        if (variable.getTyp() == SteuerVariable::Betrag)
            variable.setEuro(EuroType::fromCents(EuroType(value.toDouble()).cents()));
        else
            variable.SetValue(value);
    }
    const SteuerVariable* kind = findVar(QStringLiteral("Veranlagungsart"));
    const SteuerVariable* filed = findVar(QStringLiteral("VeranlagungsartAbgabe"));
    const SteuerVariable* year = findVar(QStringLiteral("Steuerjahr"));
    const SteuerVariable* balance = findVar(QStringLiteral("ZahlungErstattungAbschlusszahlung"));
    Veranlagungsart = kind && !kind->isEmptyValue() ? int(kind->toDouble()) : 1;
    VeranlagungsartAbgabe = filed && !filed->isEmptyValue() ? int(filed->toDouble()) : Veranlagungsart;
    Ehegatten = record.getValue(QStringLiteral("_Ehegatten")).toBool();
    Grunddaten.m_jahr = year ? int(year->toDouble()) : 0;
    Grunddaten.m_ehegatten = Ehegatten;
    Grunddaten.m_abgabe = VeranlagungsartAbgabe;
    Grunddaten.m_keineErstattung = !balance || balance->isEmptyValue();
    setRefundMembers(balance ? balance->toEuro().cents() : 0,
                     findVar(QStringLiteral("Erstattung.Einkommensteuer")) ? findVar(QStringLiteral("Erstattung.Einkommensteuer"))->toEuro().cents() : 0);
    for (int i = 0; i < 5; ++i) {
        delete MultiSteuerPtr[i];
        MultiSteuerPtr[i] = nullptr;
        if (const DatenBase* part = const_cast<DatenBase&>(record).GetDB(QStringLiteral("Teil_[%1]").arg(i))) {
            MultiSteuerPtr[i] = new TSteuer();
            MultiSteuerPtr[i]->restore(*part);
        }
    }
}
