#pragma once

#include "imports/tree/importtakeover.h"
#include "kvoservices/message/messagetext.h"

#include <QDialog>

class QLabel;
class QTableView;
class vnImportTree;
class vnImportTreeModel;

// "Zuordnung der Buchungen": the imported bookings, each with its tax
// category and input form, not modal. "In den Fall übernehmen" hands the
// bookings that have a form to the case (ImportTakeover), drops those the
// case took from the list and says what went into which field, what is
// shown for information only and what was left out and why; the window then
// drops them from its tree and shows the changed case (bookingsTakenOver).
// The dialog owns its model.
class vnImportTreeDialog : public QDialog
{
    Q_OBJECT

public:
    vnImportTreeDialog(QWidget* parent, vnImportTreeModel* model);
    ~vnImportTreeDialog() override;

    vnImportTreeModel* model() const { return m_model; }
    // Takes the dialog's assignments into the tree.
    void syncronizeTreeData(vnImportTree& tree) const;
    // Shows the tree again.
    void rebuildTree(const vnImportTree& tree);

    // Closes the dialog for good (it deletes itself); keepChoice says
    // whether its edits are kept (accepted) or dropped (rejected).
    virtual void close(bool keepChoice);

    // Runs the take-over button's work: the bookings looked at in turns of
    // the window, with a progress window and "Abbrechen" once it takes more
    // than a moment, then the case changed in one step. The number taken
    // over, 0 when cancelled or refused (another work runs), -1 on failure.
    int takeOver();
    // What the user is told after a takeover.
    static KvoServices::MessageText takeOverReport(const ImportTakeover::Result& result);

signals:
    // The identities (HbsQifBuchung::identity) of the bookings now in the case.
    void bookingsTakenOver(const QStringList& identities);

private:
    void updateSummary();
    // Columns as wide as their texts; the dialog grows to show them.
    void fitColumns();

    // Work of the dialog that runs a loop of its own (a box, a progress
    // window): a close meanwhile deletes the dialog once the work is done,
    // not under it (with its open box).
    class Working
    {
    public:
        explicit Working(vnImportTreeDialog* dialog);
        ~Working();
        Working(const Working&) = delete;
        Working& operator=(const Working&) = delete;

    private:
        vnImportTreeDialog* m_dialog;
    };

    vnImportTreeModel* m_model;
    QTableView* m_view;
    QLabel* m_summary;
    int m_working = 0;
    bool m_closed = false;
};
