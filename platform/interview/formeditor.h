#pragma once

#include "core/case/projektindex.h"
#include "interview/formcatalog.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class DatenBase;
class parseStruct;

// What a form dialog edits, without widgets: the record of the form in a
// case, the user's entries not yet stored, their checks and storing them.
// Entries take part in the form's conditions at once (a script's get of an
// entered field reads the entry), but reach the case only with store().
class FormEditor : public QObject
{
    Q_OBJECT

public:
    FormEditor(const FormBinding& binding, ProjektIndex slot, QObject* parent = nullptr);
    ~FormEditor() override;

    const FormBinding& binding() const { return m_binding; }
    const FormDef& form() const { return *m_binding.form; }
    const RecordDef* recordDef() const { return m_recordDef; }
    ProjektIndex slot() const { return m_slot; }
    // The case the form works on (null when the slot holds none).
    DatenBase* root() const;
    // The form's record; null while it does not exist, unless create.
    DatenBase* record(bool create = false) const;

    // The field of a value name of the record ("aa1_Name", "ad31_Steuernummer.Beide").
    const FieldDef* field(const QString& name) const;
    // The field's text as shown: the entry, else the stored value.
    QString text(const QString& name) const;
    // An entry of the user; it replaces an earlier one. A valid postcode
    // proposes its town and state where their fields are still empty.
    void setText(const QString& name, const QString& text);
    // Entries that differ from the stored values.
    bool hasChanged() const;
    // Checks the field's entry at once (when the user leaves the field) and
    // keeps or clears its hint; true when it is fine.
    bool checkEntry(const QString& name);
    // The hint of the field's last check (empty: fine).
    QString hint(const QString& name) const { return m_hints.value(name); }
    bool hasHints() const { return !m_hints.isEmpty(); }
    // The fields with a hint, in the order of the record.
    QStringList hintedFields() const;

    // The field's conditions (derived fields are never editable).
    bool isVisible(const QString& name) const;
    bool isEnabled(const QString& name) const;

    // Checks every entry; with a failed check nothing is stored, the hints
    // say why and the answer is false. Otherwise stores the entries (the
    // case is marked as changed when a value changed), brings the case's
    // dependants up to date (DatenBase::UpdateAll) and answers true. When
    // the slot holds another case by now, the entries are dropped (logged).
    bool store();
    // The entries that fail their checks or their fields' rules, in the
    // order of the record; empty when every entry passes.
    QStringList failingEntries() const;
    // Why the entry fails its check or its field's rule; empty when it passes.
    QString failingHint(const QString& name) const;
    // When the form closes without storing: stores the entries that pass
    // their checks, so that closing never loses them; the others are
    // dropped (logged). True when entries were stored.
    bool storePassingEntries();
    // Drops the entries and hints.
    void revert();
    // Undoes the last store of this form (redo: does it again) through the
    // slot's undo history; the entries not stored are dropped then. False
    // when there is nothing to undo (redo); `kept` gets why values stayed.
    bool undoStore(bool redo, QStringList* kept = nullptr);

    // A context for scripts and macros on the form's record.
    std::unique_ptr<parseStruct> makeContext(int deco, QObject* dialog) const;
    // A summary's macro text ("{n}" is the entry number, "{owner}" the
    // person's number) expanded as HTML, with the entries the fields
    // accepted (those without a hint) in place of the stored values.
    QString expandSummary(const QString& macroText, QObject* dialog) const;
    // Runs a script condition on the form's record (with the entries not
    // stored yet); true for an empty script.
    bool condition(const QString& script) const;

signals:
    // Entries, hints or stored values changed.
    void changed();
    // The editor itself entered values for these fields (the town and state
    // of a postcode).
    void proposed(const QStringList& names);


private:
    class EntryValues;
    void proposeFromPostcode(const FieldDef& postcodeField, const QString& postcode);

    // The place of the value's field in the record; fields of no place last.
    int positionOf(const QString& name) const;
    // True while the slot holds the case the form was opened on.
    bool onOwnCase() const;
    // The hint of the field's rule (valid=) when it fails on the entries
    // and stored values; empty when it holds or the field is empty.
    QString ruleHint(const FieldDef& def) const;

    FormBinding m_binding;
    ProjektIndex m_slot;
    quint64 m_caseTree;  // DatenBase::treeId of the case the form was opened on
    const RecordDef* m_recordDef;
    QHash<QString, QString> m_entries;
    QHash<QString, QString> m_hints;
    std::unique_ptr<EntryValues> m_entryValues;
    std::unique_ptr<EntryValues> m_acceptedValues;
};
