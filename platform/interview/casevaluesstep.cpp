#include "interview/casevaluesstep.h"

#include "core/case/projektindexundoredo.h"
#include "core/case/steuer.h"
#include "interview/formcatalog.h"

#include <QSet>

CaseValuesStep::CaseValuesStep(ProjektIndex slot) : m_slot(slot)
{
    const Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return;
    m_case = steuer->treeId();
    m_stamp = steuer->changeStamp();
    steuer->forEachValue([this](const QString& path, const DatenTyp& value) {
        m_before.insert(QString(path), value);
        return true;
    });
}

CaseValuesStep::CaseValuesStep(ProjektIndex slot, const QStringList& paths) : m_slot(slot), m_allValues(false)
{
    const Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return;
    m_case = steuer->treeId();
    m_stamp = steuer->changeStamp();
    for (const QString& path : paths)
        m_before.insert(path, steuer->getValue(path));
}

bool CaseValuesStep::record() const
{
    const Steuer* steuer = GetSteuerPtr(m_slot);
    ProjektIndexUndoRedo* history = GetUndoRedo(m_slot);
    if (!steuer || steuer->treeId() != m_case || !history || !history->isUndoRedoPossible())
        return false;
    QList<ProjektIndexUndoRedo::Change> changes;
    if (!m_allValues) {
        for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
            const DatenTyp after = steuer->getValue(it.key());
            if (after != it.value())
                changes.append({it.key(), it.value(), after});
        }
        return record(changes);
    }
    // A value that was not there before was empty, of its own type.
    QSet<QString> present;
    steuer->forEachValue([&](const QString& path, const DatenTyp& value) {
        const QString own(path);
        present.insert(own);
        const auto found = m_before.constFind(own);
        const DatenTyp before = found == m_before.constEnd() ? DatenTyp::ofType(DatenTyp::Typ(value.getTyp())) : found.value();
        if (before != value)
            changes.append({own, before, value});
        return true;
    });
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
        if (!present.contains(it.key()))
            changes.append({it.key(), it.value(), DatenTyp::ofType(DatenTyp::Typ(it.value().getTyp()))});
    }
    return record(changes);
}

bool CaseValuesStep::record(const QList<ProjektIndexUndoRedo::Change>& changes) const
{
    // By the form that edits each value; a value no form edits goes with
    // the step through the first form that does.
    QMap<QString, QList<ProjektIndexUndoRedo::Change>> byForm;
    QList<ProjektIndexUndoRedo::Change> withoutForm;
    const FormCatalog& catalog = FormCatalog::instance();
    for (const ProjektIndexUndoRedo::Change& change : qAsConst(changes)) {
        const QString form = catalog.editPathOfRecord(change.path.left(change.path.lastIndexOf(QLatin1Char('\\'))));
        if (form.isEmpty())
            withoutForm.append(change);
        else
            byForm[form].append(change);
    }
    if (byForm.isEmpty())
        return false;
    byForm.first().append(withoutForm);
    GetUndoRedo(m_slot)->record(byForm, m_stamp);
    return true;
}
