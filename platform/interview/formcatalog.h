#pragma once

#include "core/model/besitzertype.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct FieldDef;
struct RecordDef;

// The form catalogue: the records of a case with their fields, and the input
// forms that show them. It is the one source of the forms: the dialogs, the
// navigation's form nodes and the inputs of the tax computation read it.
// The program reads it from the resources ":/forms/*.forms"
// (resources/forms/); the build checks those files with the same reader
// (formcatalogreader.h describes the format). The records and their fields
// are declared in recorddef.h.

// One element of a form, in the order shown.
struct FormItem
{
    enum Kind { Section, Input, List, Summary, Link, Text, Html };
    Kind kind = Input;
    // Section: title; Summary: macro text; Link and Text: the text.
    QString text;
    // Input: the field; List: the name of the list's entries ("Ki0001_");
    // Html: the page's file name.
    QString name;
    // Input: own label (empty: the field's caption); List: caption.
    QString label;
    // List and Link: the dialog path of the form opened.
    QString target;
    // List: the fields shown as columns.
    QStringList columns;
    int line = 0;

    // A page's file name: letters, digits, "_" and "-", ending in ".html".
    static bool isPageName(const QString& name);
    // The macro text of a page (the resource ":/pages/<name>"); empty when
    // the program has no such page.
    static QString pageText(const QString& name);
};

// A check of the input check on a form: its class, the script condition
// that finds the problem (run on the form's record, true: found) and the
// German text shown for it.
struct FormCheck
{
    QString klass;
    QString condition;
    QString text;
    int line = 0;

    // The classes a check may have, from the most to the least severe:
    // "Fehler" (an error), "Pflicht" (a required entry is missing),
    // "Unstimmig" (entries contradict each other), "ELSTER" (the return
    // cannot be filed electronically without it), "Hinweis", "Tipp".
    static const QStringList& classes();
};

struct FormDef
{
    // Dialog path, with "{n}" for the forms of list entries.
    QString dlgPath;
    // Data path of the record the form edits (see RecordDef::path).
    QString recordPath;
    QString title;
    int id = 0;       // navigation node id, unique
    int childId = 0;  // kind of dialog
    int nodeId = 0;   // main-filter node of the form's topic; 0 for none
    // Whose data the form shows; for forms kept per person the owner comes
    // from the dialog path.
    BesitzerType owner = BesitzerMann;
    // The definition names the owner; pages and tools of the whole case
    // name none.
    bool ownerDeclared = false;
    QStringList persons;
    int variant = 0;
    int video = 0;
    QList<FormItem> items;
    QList<FormCheck> checks;
    QString file;
    int line = 0;

    bool isPerPerson() const { return !persons.isEmpty(); }
    // Nothing to enter: no inputs and no lists (a result page).
    bool isReadOnly() const;
};

// A form opened for a dialog path: the form, the owner and list entry the
// path names, and the concrete data path of its record.
struct FormBinding
{
    const FormDef* form = nullptr;
    QString dlgPath;
    QString recordPath;
    BesitzerType owner = BesitzerKeiner;
    int entry = 0;  // list entry number; 0 for forms of no list

    bool isValid() const { return form != nullptr; }
};

class FormCatalog
{
public:
    FormCatalog();
    ~FormCatalog();
    FormCatalog(FormCatalog&&) noexcept;
    FormCatalog& operator=(FormCatalog&&) noexcept;

    // The program's catalogue, read on first use (or taken from the read
    // ahead); it also becomes the schema source of the data model
    // (RecordSchemas). A catalogue with errors is logged and left empty.
    static const FormCatalog& instance();
    // Reads the program's catalogue on a thread of its own for instance()
    // to take: made before the application object, the read runs beside
    // the application's start. Its end waits for a read not taken (the
    // program handed its start to one already running).
    class ReadAhead
    {
    public:
        ReadAhead();
        ~ReadAhead();
        ReadAhead(const ReadAhead&) = delete;
        ReadAhead& operator=(const ReadAhead&) = delete;
    };
    // Reads catalogue files (name, UTF-8 text); errors as "file:line: text".
    // With any error the result is empty.
    static FormCatalog read(const QList<QPair<QString, QByteArray>>& files, QStringList* errors);

    bool isEmpty() const { return m_records.empty() && m_forms.empty(); }
    const std::vector<std::unique_ptr<RecordDef>>& records() const { return m_records; }
    const std::vector<std::unique_ptr<FormDef>>& forms() const { return m_forms; }

    // The definition of a record by its concrete or generic data path
    // ("Ki_[M]\Ki0000_\Ki0001_{2}"); null when the catalogue has none.
    const RecordDef* record(const QString& dataPath) const;
    // Whether a data path names a record of the catalogue or a value of one
    // ("N_[F]\N0001_\n1_Lohnsteuer").
    bool hasPath(const QString& dataPath) const;
    // The field of a value's data path; null when no record of the
    // catalogue has it.
    const FieldDef* field(const QString& dataPath) const;
    // The field an input of a form on the record names: a value of the
    // record, or, as "<record>\<value>", of a record below it (the parts of
    // a record the form shows as one).
    const FieldDef* inputField(const QString& recordPath, const QString& name) const;
    // The form of a dialog path ("N[F]\N0001", "AA[M]\KI0000\KI0001{2}"),
    // compared without regard to case; null when there is none.
    const FormDef* form(const QString& dlgPath) const;
    const FormDef* formById(int id) const;
    FormBinding bind(const QString& dlgPath) const;
    // The dialog path of a form for an owner and list entry.
    static QString dialogPathFor(const FormDef& form, BesitzerType owner, int entry);
    // Whose data a record of the case holds: the record's declared owner,
    // else the owner its path names.
    BesitzerType ownerOfRecord(const QString& dataPath) const;
    // The dialog path of the form that edits the record of a data path, for
    // the record's person and list entry; empty when no form edits it.
    QString editPathOfRecord(const QString& dataPath) const;
    // The data paths of the records of a main-filter topic, with the
    // spouse's path of a record kept per person.
    QStringList recordPathsOfTopic(const QString& key) const;

private:
    friend class FormCatalogReader;
    void index();

    std::vector<std::unique_ptr<RecordDef>> m_records;
    std::vector<std::unique_ptr<FormDef>> m_forms;
    QHash<QString, const RecordDef*> m_recordsByPath;
    QHash<QString, const FormDef*> m_formsByPath;
    QHash<int, const FormDef*> m_formsById;
};

class DatenBase;
// The dialog path of the form that edits the record (FormCatalog::
// editPathOfRecord of the program's catalogue); empty for none.
QString vn_getLastEditPath(const DatenBase* data);
