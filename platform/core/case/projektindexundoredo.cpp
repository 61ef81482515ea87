#include "core/case/projektindexundoredo.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"

#include <array>
#include <memory>

namespace {

// A form keeps this many steps; the oldest go first.
constexpr int kMaxSteps = 100;

std::function<void()>& changeListener()
{
    static std::function<void()> listener;
    return listener;
}

void tellListener()
{
    if (changeListener())
        changeListener()();
}

std::array<std::unique_ptr<ProjektIndexUndoRedo>, ProjektIndex::kSlotCount>& histories()
{
    static std::array<std::unique_ptr<ProjektIndexUndoRedo>, ProjektIndex::kSlotCount> all;
    return all;
}

} // namespace

ProjektIndexUndoRedo* GetUndoRedo(ProjektIndex slot)
{
    if (!slot.isValid())
        return nullptr;
    std::unique_ptr<ProjektIndexUndoRedo>& history = histories()[slot.slot()];
    if (!history)
        history = std::make_unique<ProjektIndexUndoRedo>(slot);
    return history.get();
}

void DeleteUndoRedo()
{
    for (auto& history : histories())
        history.reset();
}

void ProjektIndexUndoRedo::setChangeListener(const std::function<void()>& listener)
{
    changeListener() = listener;
}

bool ProjektIndexUndoRedo::isUndoRedoPossible() const
{
    return GetSteuerPtr(m_slot) && vnOptionsGlobal::getBoolOption(OptionKey::EnableIndoRedo, OptionSection::Private);
}

const ProjektIndexUndoRedo::Steps* ProjektIndexUndoRedo::steps(const QString& form) const
{
    const Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer || steuer->treeId() != m_case)
        return nullptr;
    const auto found = m_steps.constFind(form.toUpper());
    return found == m_steps.constEnd() ? nullptr : &found.value();
}

ProjektIndexUndoRedo::Steps* ProjektIndexUndoRedo::currentSteps(const QString& form)
{
    const Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer)
        return nullptr;
    if (steuer->treeId() != m_case) {
        m_steps.clear();
        m_case = steuer->treeId();
    }
    return &m_steps[form.toUpper()];
}

void ProjektIndexUndoRedo::record(const QString& form, const QList<Change>& changes)
{
    QList<Change> step;
    for (const Change& change : changes) {
        if (change.before != change.after)
            step.append(change);
    }
    if (step.isEmpty() || !isUndoRedoPossible())
        return;
    Steps* own = currentSteps(form);
    own->undo.append(step);
    if (own->undo.size() > kMaxSteps)
        own->undo.removeFirst();
    own->redo.clear();
    tellListener();
}

bool ProjektIndexUndoRedo::canUndo(const QString& form) const
{
    const Steps* own = steps(form);
    return own && !own->undo.isEmpty() && isUndoRedoPossible();
}

bool ProjektIndexUndoRedo::canRedo(const QString& form) const
{
    const Steps* own = steps(form);
    return own && !own->redo.isEmpty() && isUndoRedoPossible();
}

bool ProjektIndexUndoRedo::undo(const QString& form)
{
    return canUndo(form) && apply(form, true);
}

bool ProjektIndexUndoRedo::redo(const QString& form)
{
    return canRedo(form) && apply(form, false);
}

bool ProjektIndexUndoRedo::apply(const QString& form, bool undo)
{
    Steps* own = currentSteps(form);
    QList<QList<Change>>& from = undo ? own->undo : own->redo;
    QList<QList<Change>>& to = undo ? own->redo : own->undo;
    const QList<Change> step = from.takeLast();
    Steuer* steuer = GetSteuerPtr(m_slot);
    QList<Change> done;
    for (const Change& change : step) {
        const DatenTyp& expected = undo ? change.after : change.before;
        if (steuer->getValue(change.path) != expected) {
            vn_logWarning(QStringLiteral("Rückgängig: %1 wurde seither geändert, bleibt unverändert").arg(change.path));
            continue;
        }
        steuer->setValue(change.path, undo ? change.before : change.after);
        done.append(change);
    }
    if (!done.isEmpty()) {
        to.append(done);
        steuer->SetSichernNoetig();
        steuer->UpdateAll();
    }
    tellListener();
    return !done.isEmpty();
}

void ProjektIndexUndoRedo::clear()
{
    m_steps.clear();
    tellListener();
}
