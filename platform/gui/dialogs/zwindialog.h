#pragma once

#include "core/case/projektindex.h"
#include "core/flags/vnstatusflags.h"
#include "core/model/besitzertype.h"
#include "interview/dialogvariante.h"

#include <QPointer>
#include <QWidget>

#include <functional>

struct FormBinding;

class DatenBase;
class DlgFrame;
class FormEditor;
class QLabel;
class QComboBox;
class QToolButton;
class vnCommandEvt;
class vnFormView;

// An input dialog of the framework: one form of a case, addressed by its
// dialog path ("AA[M]\AA0001"). While it is open it is on the window stack of
// its case slot.
//
// A dialog of the form catalogue builds itself from the form definition:
// title, the person switch of forms kept per person, sections of fields,
// lists with add and remove, HTML summaries and links to other forms
// (vnFormView). The user's entries reach the case when the dialog stores
// (storeData: the "Übernehmen" button, saveTop before another dialog or a
// save, the person switch); an entry that fails its check keeps the dialog
// open with a hint at the field and stores nothing. Storing changed data
// notes the form in the case's protocol (action 100 with the child id and
// the dialog path). The header carries the form's marks: a bookmark toggle
// and a note (FormMarks_). After storing the
// dialog calls the main window's checkAfterDataSaved, when it closes its
// checkGuiAfterClose (both by name, when the window has them).
class zWinDialog : public QWidget, public vnStatusFlags
{
    Q_OBJECT
    Q_PROPERTY(int besitzer READ besitzerCode)

public:
    // A dialog without a form definition (a page).
    zWinDialog(const QString& dlgPath, int childId, QWidget* parent = nullptr);
    // The dialog of a catalogue form bound to a case slot.
    zWinDialog(const FormBinding& binding, ProjektIndex slot, QWidget* parent = nullptr);
    ~zWinDialog() override;

    QString getDlgPath() const { return m_dlgPath; }
    // The kind of dialog; its meaning belongs to the dialog's builder.
    int childId() const { return m_childId; }
    // Where the dialog shows: 1 in a frame of its own, 0 in the work area.
    int GetWinMode() const { return parentDlgFrame() ? 1 : 0; }
    // Whose data the dialog shows (BesitzerMann for pages).
    BesitzerType getBesitzer() const { return m_owner; }
    int besitzerCode() const { return int(m_owner); }
    DialogVariante dialogVariante() const { return DialogVariante(m_variant); }
    // The record the dialog edits (made when it does not exist yet); null
    // for pages and without a case.
    DatenBase* GetEditDatenPtr() const;
    // Whether the dialog is a form with a record (which it does not make).
    bool editsRecord() const;
    // The form's editing model; null for pages.
    FormEditor* editor() const { return m_editor; }
    vnFormView* formView() const { return m_view; }

    // The input dialogs' own fonts (types 13 and 14 of the font manager):
    // one step larger or smaller, a type at its limit staying, or back to
    // the defaults. The caller applies the sizes (vnFontManager::setAppFonts).
    void incDlgFont();
    void decDlgFont();
    void setToDefaultDlgFont();

    // Dialog-level commands; 0 = not handled.
    virtual int command(vnCommandEvt* evt);
    // Takes the user's input over into the case; false when the input is not
    // acceptable and the dialog must stay open.
    virtual bool saveInput();
    // Stores the entries (see the class comment); false with hints when an
    // entry fails its check, and the focus goes to the first marked field.
    bool storeData();
    // Before the user leaves the form: stores the entries; when they fail
    // their checks, names each and asks whether to correct them (the dialog
    // stays, the focus on the first; false) or to discard the form's entries
    // not stored yet (true).
    bool leave();
    // An entry the dialog refused to store, as leave() asks about it: what
    // was entered, the field's caption, the reason, and where the focus
    // goes to correct it.
    struct RefusedEntry
    {
        QString text;
        QString caption;
        QString why;
        std::function<void()> focus;
    };
    // The entries the dialog refused, in the order of its fields: a form its
    // marked fields; a dialog of its own kind tells its own (none: leave()
    // keeps the dialog without a question).
    virtual QList<RefusedEntry> refusedEntries();
    // Drops the entries not stored and shows what is stored; a form its
    // values in the case (setControlsToDefault).
    virtual void discardEntries();
    // Puts the focus on the field (a value name of the form's record) and
    // scrolls it into view; false when the form shows no such field.
    bool focusField(const QString& name);
    // The entry widget of the field; null when the form shows no such field.
    QWidget* fieldWidget(const QString& name) const;
    // Before the form closes: stores the entries that pass their checks and
    // drops the others (FormEditor::storePassingEntries).
    void keepPassingEntries();
    // Before its case is left: keeps the entries that pass their checks.
    // Entries that fail their checks stop the way: the user corrects them
    // (the focus goes to the first one's field; false) or gives them all up
    // (true). A dialog of its own entries (a table, a calculator) keeps them
    // its way.
    virtual bool keepEntriesForLeaving();
    // Names every entry that fails its check ("the entry „text“ in the
    // field „caption“ is not valid: why"; an empty field, or a reason of no
    // field when caption is empty) with the question given and asks whether
    // to correct them (false, also when the box is closed) or to discard
    // them (true, the button's label).
    static bool askToDiscardFailingEntries(QWidget* parent, const QList<RefusedEntry>& entries,
                                           const QString& question, const QString& discardLabel);
    // The question of keepEntriesForLeaving after the entries are named, and
    // the label of its discarding answer, for one entry or several.
    static QString lostOnLeavingQuestion(int entries);
    static QString discardLabel(int entries);
    // The form's values changed in the case (a store, an undo or redo of
    // one): the case's protocol notes the form, dataStored goes out and the
    // main window's checkAfterDataSaved brings the computation, the tax
    // meter and the overview up to date.
    void reportStored();
    // Entries not stored yet.
    bool hasChanged() const;
    bool controlHasChanged() const { return hasChanged(); }
    // Drops the entries and shows the case's values again.
    void setControlsToDefault();
    // The dialog writes its entries into the case (storeData), and reads the
    // case's values anew; the argument is not read.
    bool DatenBase_Set(int);
    void DatenBase_Get(int);
    // Applies the form's conditions anew and shows the case's values, after
    // a choice elsewhere changed them (the topics, the determination kind);
    // dropEntries also drops the entries not stored yet, otherwise they stay.
    void doActionInControlsMap(bool dropEntries);
    // The frame the dialog shows in; null in the work area.
    DlgFrame* parentDlgFrame() const;

public slots:
    // Shows the form's first hint of the input check: the first entry that
    // failed its check (the focus goes to its field), else the first of
    // the form's checks that finds a problem; says so when there is none.
    void slot_showFirstPlausi();

signals:
    // The dialog stored its entries into the case.
    void dataStored();

protected:
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void buildForm(const FormBinding& binding);
    void switchPerson(int index);
    void noteChange();
    void setBookmark(bool on);
    void editNote(const QString& title);
    void callWindowHook(const char* hook);

    QString m_dlgPath;
    int m_childId;
    BesitzerType m_owner = BesitzerMann;
    int m_variant = 0;
    FormEditor* m_editor = nullptr;
    vnFormView* m_view = nullptr;
    QComboBox* m_personSwitch = nullptr;
    QToolButton* m_bookmark = nullptr;
    QLabel* m_status = nullptr;
    bool m_closeReported = false;
};

// Opens a form of the catalogue in the work area in place of the open
// dialog, after letting that one store (refused: nothing happens). Links
// ("vndlg://"), lists and the person switch open forms this way. False when
// nothing was opened.
bool vn_openCatalogForm(const QString& dlgPath);
