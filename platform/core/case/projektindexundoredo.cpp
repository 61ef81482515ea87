#include "core/case/projektindexundoredo.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"

#include <QCoreApplication>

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

QMap<QString, ProjektIndexUndoRedo::Steps>* ProjektIndexUndoRedo::currentSteps()
{
    const Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer)
        return nullptr;
    if (steuer->treeId() != m_case) {
        m_steps.clear();
        m_case = steuer->treeId();
    }
    return &m_steps;
}

bool ProjektIndexUndoRedo::redoHolds() const
{
    const Steuer* steuer = GetSteuerPtr(m_slot);
    return steuer && (m_settling || steuer->changeStamp() == m_known);
}

void ProjektIndexUndoRedo::endRedoAfterUnknownChange(quint64 before)
{
    if (m_settling || before == m_known)
        return;
    for (Steps& own : m_steps)
        own.redo.clear();
}

void ProjektIndexUndoRedo::settleLater()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        settle();
        return;
    }
    if (m_settling)
        return;
    m_settling = true;
    const int slot = m_slot.slot();
    QMetaObject::invokeMethod(
        app,
        [slot] {
            if (const std::unique_ptr<ProjektIndexUndoRedo>& history = histories()[slot])
                history->settle();
        },
        Qt::QueuedConnection);
}

void ProjektIndexUndoRedo::settle()
{
    m_settling = false;
    const Steuer* steuer = GetSteuerPtr(m_slot);
    m_known = steuer ? steuer->changeStamp() : 0;
}

void ProjektIndexUndoRedo::record(const QString& form, const QList<Change>& changes, quint64 before)
{
    record(QMap<QString, QList<Change>>{{form, changes}}, before);
}

void ProjektIndexUndoRedo::record(const QMap<QString, QList<Change>>& changesByForm, quint64 before,
                                  const Alongside& alongside, const QList<Together>& together)
{
    auto step = std::make_shared<Step>();
    step->alongside = alongside;
    step->together = together;
    step->serial = ++m_serial;
    for (auto it = changesByForm.cbegin(); it != changesByForm.cend(); ++it) {
        const int before = step->changes.size();
        for (const Change& change : it.value()) {
            if (change.before != change.after)
                step->changes.append(change);
        }
        if (step->changes.size() > before && !step->forms.contains(it.key().toUpper()))
            step->forms.append(it.key().toUpper());
    }
    if (step->changes.isEmpty() || !isUndoRedoPossible())
        return;
    QMap<QString, Steps>* all = currentSteps();
    endRedoAfterUnknownChange(before);
    settleLater();
    for (const QString& form : qAsConst(step->forms)) {
        Steps& own = (*all)[form];
        own.undo.append(step);
        if (own.undo.size() > kMaxSteps)
            own.undo.removeFirst();
        own.redo.clear();
    }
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
    return own && !own->redo.isEmpty() && redoHolds() && isUndoRedoPossible();
}

QString ProjektIndexUndoRedo::latestForm(bool redo) const
{
    const Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer || steuer->treeId() != m_case || !isUndoRedoPossible() || (redo && !redoHolds()))
        return QString();
    StepPtr latest;
    for (const Steps& own : m_steps) {
        const QList<StepPtr>& list = redo ? own.redo : own.undo;
        if (!list.isEmpty() && (!latest || list.last()->serial > latest->serial))
            latest = list.last();
    }
    return latest ? latest->forms.first() : QString();
}

bool ProjektIndexUndoRedo::undo(const QString& form, QStringList* kept)
{
    return canUndo(form) && apply(form, true, kept);
}

bool ProjektIndexUndoRedo::redo(const QString& form, QStringList* kept)
{
    return canRedo(form) && apply(form, false, kept);
}

bool ProjektIndexUndoRedo::apply(const QString& form, bool undo, QStringList* kept)
{
    Steuer* steuer = GetSteuerPtr(m_slot);
    endRedoAfterUnknownChange(steuer->changeStamp());
    QMap<QString, Steps>& all = *currentSteps();
    const StepPtr step = (undo ? all[form.toUpper()].undo : all[form.toUpper()].redo).last();
    // The step leaves the lists of every form it wrote, in one go.
    for (const QString& written : qAsConst(step->forms)) {
        Steps& own = all[written];
        (undo ? own.undo : own.redo).removeAll(step);
    }
    auto done = std::make_shared<Step>();
    done->forms = step->forms;
    done->alongside = step->alongside;
    done->together = step->together;
    done->serial = ++m_serial;
    QSet<QString> changedSince;
    for (const Change& change : qAsConst(step->changes)) {
        if (steuer->getValue(change.path) != (undo ? change.after : change.before))
            changedSince.insert(change.path);
    }
    for (const Together& group : qAsConst(step->together)) {
        const QSet<QString> paths(group.paths.cbegin(), group.paths.cend());
        if (!paths.intersects(changedSince))
            continue;
        changedSince.unite(paths);
        if (kept)
            kept->append(group.why);
    }
    QSet<QString> applied;
    for (const Change& change : qAsConst(step->changes)) {
        if (changedSince.contains(change.path)) {
            vn_logWarning(QStringLiteral("Rückgängig: %1 bleibt unverändert (seither geändert oder mit einem "
                                         "seither geänderten Wert verbunden)").arg(change.path));
            continue;
        }
        steuer->setValue(change.path, undo ? change.before : change.after);
        done->changes.append(change);
        applied.insert(change.path);
    }
    const bool alongside = step->alongside && step->alongside(steuer, undo, applied);
    if (!done->changes.isEmpty() || alongside) {
        for (const QString& written : qAsConst(done->forms)) {
            Steps& own = all[written];
            (undo ? own.redo : own.undo).append(done);
        }
        steuer->SetSichernNoetig();
        steuer->UpdateAll();
    }
    settleLater();
    tellListener();
    return !done->changes.isEmpty() || alongside;
}

void ProjektIndexUndoRedo::clear()
{
    m_steps.clear();
    tellListener();
}
