#include "steuer/KvoSteuerSchieberKategorien/vntaxcategorydata.h"

#include "core/data/datentyp.h"
#include "interview/personenlist.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

using KVO::SteuerSchieberKategorie;

vnTaxCategoryData::vnTaxCategoryData(QObject* parent) : TSteuer_Owner(parent)
{
    rebuildWhatIfComputation();
    m_map = std::make_unique<vnTaxCategoryMap>();
    m_map->build(whatIfComputation(), SteuerSchieberKategorie::BaseMode);
}

vnTaxCategoryData::~vnTaxCategoryData()
{
    releaseComputation();
}

void vnTaxCategoryData::releaseComputation()
{
    delete m_whatIf;
    m_whatIf = nullptr;
}

QString vnTaxCategoryData::caption() const
{
    return m_current ? m_current->caption : QString();
}

TSteuer* vnTaxCategoryData::whatIfComputation() const
{
    if (!m_whatIf)
        return nullptr;
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    if (persons->isStpflVeranlagung_Abgabe(GRUNDVERANLAGUNG))
        return m_whatIf;
    if (persons->isStpflVeranlagung_Abgabe(ZUSAMMENVERANLAGUNG))
        return m_whatIf->MultiSteuerPtr[0];
    if (persons->isStpflVeranlagung_Abgabe(BESONDEREVERANLAGUNG))
        return m_whatIf->MultiSteuerPtr[m_owner == BesitzerMann ? 3 : 4];
    return m_whatIf;
}

void vnTaxCategoryData::rebuildWhatIfComputation()
{
    releaseComputation();
    ZeigeSteuer* shown = ProjektIndex::activeIndex().getSteuerberechnungPtr();
    if (!shown)
        return;
    shown->setBerechnungNoetig(true);
    const TSteuer* current = shown->SteuerBerechnung(true);
    if (!current)
        return;
    m_whatIf = new TSteuer();
    m_whatIf->SetCopyMitMannFrauPtr(true);
    *m_whatIf = *current;
    m_whatIf->SetCopyMitMannFrauPtr(false);
}

void vnTaxCategoryData::setCategory(const QString& variable, BesitzerType owner)
{
    m_variable = variable;
    m_owner = owner;
    rebuildWhatIfComputation();
    m_map->refresh(whatIfComputation(), SteuerSchieberKategorie::BaseMode);
    m_current = m_map->find(variable);
    emit textChanged(m_current);
    emit categoryChanged(m_current);
    if (!m_current)
        return;
    if (!m_current->hasDeltaVariable()) {
        emit hint(QStringLiteral("Änderungen sind in dieser Steuerkategorie nicht möglich."));
        return;
    }
    emit setVisible(true);
    emit setEnabled(true);
    if (m_current->isWithoutEffect()) {
        emit hint(QStringLiteral("Eine Änderung in dieser Steuerkategorie hätte keine Auswirkungen."));
        return;
    }
    const QString text = m_current->hintText();
    if (!text.isEmpty())
        emit hint(text);
}

void vnTaxCategoryData::valueChanged(double delta)
{
    if (!m_current || !m_map)
        return;
    m_current->delta = delta;
    m_current->newValue = m_current->baseValue + delta;
    applyDelta();
    emit textChanged(m_current);
}

void vnTaxCategoryData::applyDelta()
{
    TSteuer* computation = whatIfComputation();
    if (!computation)
        return;
    computation->Grunddaten.setDeltamodus(true);
    SteuerVariable* deltaVariable =
        m_current && m_current->hasDeltaVariable() ? computation->getVar(m_current->deltaPath, QString(), false) : nullptr;
    if (deltaVariable) {
        *deltaVariable = DatenTyp(m_current->isPlainReduction() ? -m_current->delta : m_current->delta);
        computation->Steuerberechnung();
        m_map->refresh(computation, SteuerSchieberKategorie::DeltaMode);
    }
    computation->Grunddaten.setDeltamodus(false);
}
