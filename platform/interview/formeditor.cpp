#include "interview/formeditor.h"

#include "base/log/vnlog.h"
#include "core/case/projektindexundoredo.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/macro/macrotext.h"
#include "core/model/datenbase.h"
#include "core/script/parsestruct.h"
#include "core/script/pendingvalues.h"
#include "core/script/vnexecute.h"
#include "interview/fieldcheck.h"
#include "interview/postleitzahl.h"
#include "interview/recorddef.h"

#include <algorithm>
#include <climits>
#include <utility>

// The entries that pass their field's check, read by get() and $GET in
// place of the stored values, so that conditions follow the user's entries
// before they are stored. A summary reads only the accepted ones: an entry
// whose field shows a hint (a rule refused it) leaves the stored value.
class FormEditor::EntryValues : public PendingValues
{
public:
    EntryValues(const FormEditor* editor, bool acceptedOnly) : m_editor(editor), m_acceptedOnly(acceptedOnly) {}

    bool pendingValue(const QString& path, DatenTyp& value) const override
    {
        QString fieldName = path.trimmed();
        const QString own = m_editor->binding().recordPath + QChar('\\');
        if (fieldName.startsWith(own))
            fieldName = fieldName.mid(own.size());
        const auto entry = m_editor->m_entries.constFind(fieldName);
        const FieldDef* field = m_editor->field(fieldName);
        if (entry == m_editor->m_entries.constEnd() || !field)
            return false;
        if (m_acceptedOnly && m_editor->m_hints.contains(fieldName))
            return false;
        const FieldCheck::Result checked = FieldCheck::check(*field, *entry);
        if (!checked.ok)
            return false;
        value = checked.value;
        return true;
    }

private:
    const FormEditor* m_editor;
    const bool m_acceptedOnly;
};

FormEditor::FormEditor(const FormBinding& binding, ProjektIndex slot, QObject* parent)
    : QObject(parent), m_binding(binding), m_slot(slot), m_caseTree(GetSteuerPtr(slot) ? GetSteuerPtr(slot)->treeId() : 0),
      m_recordDef(FormCatalog::instance().record(binding.recordPath)),
      m_entryValues(std::make_unique<EntryValues>(this, false)),
      m_acceptedValues(std::make_unique<EntryValues>(this, true))
{
}

FormEditor::~FormEditor() = default;

DatenBase* FormEditor::root() const
{
    return GetSteuerPtr(m_slot);
}

bool FormEditor::onOwnCase() const
{
    // By the tree's id: a case made later may take the gone one's memory.
    return root() && root()->treeId() == m_caseTree;
}

DatenBase* FormEditor::record(bool create) const
{
    DatenBase* caseRoot = root();
    return caseRoot && !m_binding.recordPath.isEmpty() ? caseRoot->GetDB(m_binding.recordPath, create) : nullptr;
}

const FieldDef* FormEditor::field(const QString& name) const
{
    // A value of a record below the form's is the catalogue's to find.
    if (name.contains(vnPath::separator()))
        return FormCatalog::instance().inputField(m_binding.recordPath, name);
    return m_recordDef ? m_recordDef->fieldOfValue(name) : nullptr;
}

QString FormEditor::text(const QString& name) const
{
    const auto entry = m_entries.constFind(name);
    if (entry != m_entries.constEnd())
        return *entry;
    const FieldDef* def = field(name);
    DatenBase* caseRoot = root();
    if (!def || !caseRoot)
        return QString();
    return FieldCheck::display(*def, caseRoot->getValue(m_binding.recordPath + QChar('\\') + name));
}

void FormEditor::setText(const QString& name, const QString& text)
{
    const FieldDef* def = field(name);
    if (!def)
        return;
    m_entries.insert(name, text);
    m_hints.remove(name);
    proposeFromPostcode(*def, text);
    emit changed();
}

void FormEditor::proposeFromPostcode(const FieldDef& postcodeField, const QString& postcode)
{
    if (postcodeField.check != QLatin1String("plz") || !FieldCheck::isValidPostcode(postcode))
        return;
    QString town;
    QString country;
    bundeslandTYPE state = KEINBUNDESLAND;
    if (!GetOrtUndLandFromPostleitzahl(postcode, town, country, state, nullptr, nullptr, nullptr))
        return;
    QStringList filled;
    if (!postcodeField.townField.isEmpty() && text(postcodeField.townField).trimmed().isEmpty()) {
        m_entries.insert(postcodeField.townField, town);
        filled.append(postcodeField.townField);
    }
    const QString shownState = text(postcodeField.stateField);
    if (!postcodeField.stateField.isEmpty() && (shownState.isEmpty() || shownState.toInt() == KEINBUNDESLAND)) {
        m_entries.insert(postcodeField.stateField, QString::number(state));
        filled.append(postcodeField.stateField);
    }
    if (!filled.isEmpty())
        emit proposed(filled);
}

int FormEditor::positionOf(const QString& name) const
{
    const QString base = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('['), 0, 0);
    for (int index = 0; m_recordDef && index < m_recordDef->fields.size(); ++index) {
        if (m_recordDef->fields.at(index).name == base)
            return index;
    }
    return int(m_recordDef ? m_recordDef->fields.size() : 0);
}

QStringList FormEditor::hintedFields() const
{
    QStringList fields = m_hints.keys();
    std::stable_sort(fields.begin(), fields.end(),
                     [this](const QString& a, const QString& b) { return positionOf(a) < positionOf(b); });
    return fields;
}

bool FormEditor::checkEntry(const QString& name)
{
    if (!m_entries.contains(name) || !field(name))
        return true;
    const QString hint = failingHint(name);
    const bool hadHint = m_hints.contains(name);
    if (hint.isEmpty())
        m_hints.remove(name);
    else
        m_hints.insert(name, hint);
    if (hadHint || !hint.isEmpty())
        emit changed();
    return hint.isEmpty();
}

QString FormEditor::ruleHint(const FieldDef& def) const
{
    if (def.validIf.isEmpty() || text(def.name).trimmed().isEmpty() || condition(def.validIf))
        return QString();
    return def.invalidHint;
}

bool FormEditor::hasChanged() const
{
    DatenBase* caseRoot = root();
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        const FieldDef* def = field(it.key());
        const DatenTyp stored = caseRoot ? caseRoot->getValue(m_binding.recordPath + QChar('\\') + it.key()) : DatenTyp();
        const FieldCheck::Result checked = FieldCheck::check(*def, it.value());
        if (!checked.ok || checked.value != stored)
            return true;
    }
    return false;
}

std::unique_ptr<parseStruct> FormEditor::makeContext(int deco, QObject* dialog) const
{
    auto context = std::make_unique<parseStruct>(m_binding.recordPath, record(false), nullptr, deco, QString());
    context->setPendingValues(m_entryValues.get());
    context->setBasePtr(root());
    context->setDialog(dialog);
    return context;
}

bool FormEditor::condition(const QString& script) const
{
    if (script.isEmpty())
        return true;
    auto context = makeContext(parseStruct::DecoPlain, nullptr);
    return vn_execute(script, context.get()) != 0;
}

bool FormEditor::isVisible(const QString& name) const
{
    const FieldDef* def = field(name);
    return def && condition(def->visibleIf);
}

bool FormEditor::isEnabled(const QString& name) const
{
    const FieldDef* def = field(name);
    return def && !def->derived && condition(def->enabledIf);
}

bool FormEditor::store()
{
    DatenBase* caseRoot = root();
    if (!onOwnCase()) {
        // The case the form was opened on is gone: its entries have no
        // place any more.
        if (!m_entries.isEmpty())
            vn_logWarning(QStringLiteral("Formular %1: Eingaben verworfen, der Fall ist nicht mehr geöffnet").arg(m_binding.dlgPath));
        m_entries.clear();
        m_hints.clear();
        return true;
    }
    QHash<QString, DatenTyp> values;
    m_hints.clear();
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        const FieldDef* def = field(it.key());
        if (def->derived)
            continue;
        const FieldCheck::Result checked = FieldCheck::check(*def, it.value());
        if (checked.ok)
            values.insert(it.key(), checked.value);
        else
            m_hints.insert(it.key(), checked.hint);
    }
    // Rules that look at other fields hold for stored values too.
    if (m_recordDef) {
        for (const FieldDef& def : m_recordDef->fields) {
            const QString hint = m_hints.contains(def.name) ? QString() : ruleHint(def);
            if (!hint.isEmpty())
                m_hints.insert(def.name, hint);
        }
    }
    if (!m_hints.isEmpty()) {
        emit changed();
        return false;
    }
    const quint64 stampBefore = caseRoot->changeStamp();
    QList<ProjektIndexUndoRedo::Change> step;
    if (!values.isEmpty()) {
        DatenBase* own = record(true);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            const DatenTyp before = own->getValue(it.key());
            own->setValue(it.key(), it.value());
            step.append({own->GetPath() + QLatin1Char('\\') + it.key(), before, own->getValue(it.key())});
        }
    }
    m_entries.clear();
    caseRoot->UpdateAll();
    if (ProjektIndexUndoRedo* history = step.isEmpty() ? nullptr : GetUndoRedo(m_slot))
        history->record(m_binding.dlgPath, step, stampBefore);
    emit changed();
    return true;
}

bool FormEditor::undoStore(bool redo, QStringList* kept)
{
    ProjektIndexUndoRedo* history = GetUndoRedo(m_slot);
    if (!history || !onOwnCase())
        return false;
    const bool done = redo ? history->redo(m_binding.dlgPath, kept) : history->undo(m_binding.dlgPath, kept);
    if (done) {
        m_entries.clear();
        m_hints.clear();
        emit changed();
    }
    return done;
}

QString FormEditor::failingHint(const QString& name) const
{
    const auto entry = m_entries.constFind(name);
    const FieldDef* def = field(name);
    if (entry == m_entries.constEnd() || !def || def->derived)
        return QString();
    const FieldCheck::Result checked = FieldCheck::check(*def, *entry);
    return checked.ok ? ruleHint(*def) : checked.hint;
}

QStringList FormEditor::failingEntries() const
{
    QStringList failing;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (!failingHint(it.key()).isEmpty())
            failing.append(it.key());
    }
    std::sort(failing.begin(), failing.end(), [this](const QString& a, const QString& b) {
        return std::make_pair(positionOf(a), a) < std::make_pair(positionOf(b), b);
    });
    return failing;
}

bool FormEditor::storePassingEntries()
{
    if (m_entries.isEmpty())
        return false;
    const auto drop = [this](const QString& name, const QString& hint) {
        vn_logWarning(QStringLiteral("Formular %1: Eingabe in %2 nicht übernommen: %3").arg(m_binding.dlgPath, name, hint));
    };
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const FieldCheck::Result checked = FieldCheck::check(*field(it.key()), it.value());
        if (checked.ok) {
            ++it;
            continue;
        }
        drop(it.key(), checked.hint);
        it = m_entries.erase(it);
    }
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const QString hint = ruleHint(*field(it.key()));
        if (hint.isEmpty()) {
            ++it;
            continue;
        }
        drop(it.key(), hint);
        it = m_entries.erase(it);
    }
    // Only failing entries were made: nothing of the case changes.
    if (m_entries.isEmpty()) {
        revert();
        return false;
    }
    if (store())
        return true;
    // A rule of a stored value fails with the entries left: none of them.
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
        drop(it.key(), QStringLiteral("eine Regel eines gespeicherten Werts ist nicht erfüllt"));
    revert();
    return false;
}

void FormEditor::revert()
{
    m_entries.clear();
    m_hints.clear();
    emit changed();
}

QString FormEditor::expandSummary(const QString& macroText, QObject* dialog) const
{
    auto context = makeContext(parseStruct::DecoHtml, dialog);
    context->setPendingValues(m_acceptedValues.get());
    const QString text = QString(macroText)
                             .replace(QLatin1String("{n}"), QString::number(m_binding.entry))
                             .replace(QLatin1String("{owner}"), QString::number(int(m_binding.owner)));
    return vn_replaceMacroText(text, context.get());
}
