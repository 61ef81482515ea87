/*
 * Lets the user give each imported booking a category and a form, and hands the bookings with a
 * form to the case. An edit goes from the delegate's combo box through the model's setData, whose
 * signals refresh the summary line. takeOver collects the assigned bookings, looks at them in
 * slices, changes the case in one step, then drops the rows taken and tells the window by signal.
 * Message boxes and progress windows run event loops of their own, so a close may arrive in the
 * middle of a method. m_working and m_closed therefore decide together when the dialog may delete
 * itself.
 */
#include "imports/tree/vnimporttreedialog.h"

#include "gui/dialogs/verwaltung.h"
#include "imports/tree/importtakeover.h"
#include "imports/tree/vnimporttreemodel.h"
#include "gui/application/workinprogress.h"
#include "gui/widgets/backgroundread.h"
#include "kvoservices/message/message.h"
#include "core/text/stringhelper.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The proposals of many bookings take a while.
const QString kProposing = QStringLiteral("Die Kategorien werden vorgeschlagen …");

// The bookings a takeover looks at in one turn of the window: some
// microseconds each, so that the window answers between them.
constexpr int kBookingsPerTurn = 500;

// Category and form are chosen from lists, never typed.
class AssignmentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each entry carries its id as item data beside the shown name; setEditorData finds the entry
    // by that id and setModelData writes it back. The first entry carries an empty string, which
    // setData takes as no choice.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* box = new QComboBox(parent);
        if (index.column() == vnImportTreeModel::Kategorie) {
            box->addItem(QStringLiteral("Nicht steuerlich relevant"), QString());
            for (const auto& [id, name] : vnImportTreeModel::categories())
                box->addItem(name, id);
        } else {
            box->addItem(QStringLiteral("Nicht zugeordnet"), QString());
            // The forms on offer depend on the category in the same row. It is read with EditRole
            // because DisplayRole gives the category's name, which formsOf cannot look up.
            const QString category =
                index.sibling(index.row(), vnImportTreeModel::Kategorie).data(Qt::EditRole).toString();
            for (const QString& form : vnImportTreeModel::formsOf(category))
                box->addItem(vnImportTreeModel::formTitle(category, form), form);
        }
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // findData gives -1 for a value that is not among the entries, and qMax turns that into 0,
        // the entry for no choice.
        box->setCurrentIndex(qMax(0, box->findData(index.data(Qt::EditRole))));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The model checks the id against the categories and forms it knows and may refuse it; the
        // row then keeps its old value.
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
    }
};

} // namespace

vnImportTreeDialog::vnImportTreeDialog(QWidget* parent, vnImportTreeModel* model)
    : QDialog(parent), m_model(model), m_view(new QTableView(this)), m_summary(new QLabel(this))
{
    setObjectName(QStringLiteral("vnImportTreeDialog"));
    setWindowTitle(QStringLiteral("Zuordnung der Buchungen"));
    // Whatever parent the model came with, it is now deleted with the dialog, so the caller must
    // not delete it or use it longer than the dialog.
    m_model->setParent(this);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Ordnen Sie die importierten Buchungen den Eingabeformularen zu. "
                                            "Übernommen werden die Buchungen, denen ein Formular zugeordnet ist."),
                             this);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);
    // The model has to be set before the resize modes below: they are set per section, and the
    // header has no sections without a model.
    m_view->setModel(m_model);
    // The view does not take ownership of a delegate, so the delegate gets the view as its parent.
    m_view->setItemDelegate(new AssignmentDelegate(m_view));
    m_view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->verticalHeader()->hide();
    // The purpose takes the room left; category and form stay as wide as
    // their texts, also when a choice changes them.
    QHeaderView* header = m_view->horizontalHeader();
    header->setSectionResizeMode(vnImportTreeModel::Zweck, QHeaderView::Stretch);
    header->setSectionResizeMode(vnImportTreeModel::Kategorie, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(vnImportTreeModel::Formular, QHeaderView::ResizeToContents);
    m_view->setWordWrap(false);
    layout->addWidget(m_view);
    m_summary->setTextFormat(Qt::PlainText);
    layout->addWidget(m_summary);
    auto* buttons = new QDialogButtonBox(this);
    // A button with ApplyRole triggers neither accepted nor rejected of the box, so it needs its
    // own connection and the dialog stays open after a takeover.
    QPushButton* takeOverButton = buttons->addButton(QStringLiteral("In den Fall übernehmen"), QDialogButtonBox::ApplyRole);
    takeOverButton->setObjectName(QStringLiteral("takeOver"));
    buttons->addButton(QDialogButtonBox::Help)->setText(QStringLiteral("Hilfe"));
    buttons->addButton(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    connect(takeOverButton, &QPushButton::clicked, this, &vnImportTreeDialog::takeOver);
    // The close button only hides the dialog: the model and its edits live on, and the dialog can
    // be shown again. Only close(bool) ends it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        const Working working(this);
        KvoServices::Message::message(
            this, QStringLiteral("Zuordnung der Buchungen"),
            KvoServices::MessageText(
                QStringLiteral("Jede Zeile ist eine importierte Buchung. Die Kategorie schlägt das Programm nach dem "
                               "Buchungstext vor; ändern Sie sie mit einem Doppelklick. Das Formular bestimmt, in "
                               "welchem Eingabeformular und Feld die Buchung erscheint. Mit \"In den Fall übernehmen\" "
                               "werden die zugeordneten Buchungen im Fall gespeichert und ihre Beträge zum Feld "
                               "addiert (im Formular rückgängig zu machen); sie erscheinen in der Buchungsübersicht "
                               "und im Informationsbereich des Formulars. Wo der Betrag der Bank nicht der Wert des "
                               "Formulars ist (z. B. Nettolohn), steht die Buchung nur zur Information beim "
                               "Formular.")));
    });
    // These three signals cover every way the model changes its rows. Removing bookings is done as
    // a reset, so rowsRemoved needs no connection; a model change that used it would.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &vnImportTreeDialog::updateSummary);
    connect(m_model, &QAbstractItemModel::modelReset, this, &vnImportTreeDialog::updateSummary);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &vnImportTreeDialog::updateSummary);
    layout->addWidget(buttons);
    resize(980, 560);
    fitColumns();
    // The model was filled before the signals were connected, so the first summary has to be asked
    // for.
    updateSummary();
}

void vnImportTreeDialog::fitColumns()
{
    m_view->resizeColumnsToContents();
    // Wide enough for every column but the purpose, and some of it, as far
    // as the screen allows.
    constexpr int purposeRoom = 240;
    // The scroll bar's width is counted even while it is hidden, so that its appearance later does
    // not take room from the columns.
    int columns = purposeRoom + 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < vnImportTreeModel::ColumnCount; ++column)
        if (column != vnImportTreeModel::Zweck)
            columns += m_view->horizontalHeader()->sectionSize(column);
    // The difference of the two widths is what the dialog needs around the table. With a dialog of
    // 980, a table of 958 and columns of 1100, wanted is 1122; a screen 1024 wide limits that to
    // 984.
    const int wanted = columns + width() - m_view->width();
    const QScreen* screen = this->screen();
    const int room = screen ? screen->availableGeometry().width() - 40 : wanted;
    if (wanted > width())
        resize(qMin(wanted, room), height());
}

vnImportTreeDialog::~vnImportTreeDialog() = default;

void vnImportTreeDialog::syncronizeTreeData(vnImportTree& tree) const
{
    // The work gets its own list instead of the model's. The lambda holds references to it and to
    // the tree, so both must stay until runInBackground returns.
    const HbsQifBuchungListe edited = m_model->bookings();
    runInBackground(parentWidget(), QStringLiteral("Die Zuordnungen werden übernommen …"),
                    [&tree, &edited] { tree.takeAssignments(edited); });
}

void vnImportTreeDialog::rebuildTree(const vnImportTree& tree)
{
    const Working working(this);
    HbsQifBuchungListe proposed;
    // Only the proposals are worked out in the background. The model is changed afterwards on the
    // window's thread, because its reset goes straight to the view.
    runInBackground(this, kProposing, [&] { proposed = vnImportTreeModel::proposedBookings(tree); });
    m_model->setBookings(proposed);
    fitColumns();
}

// Hides the dialog with its result first, then deletes it at once or leaves that to the last
// Working. With the help box open, m_working is 1: only m_closed is set here, and the end of the
// box deletes the dialog.
void vnImportTreeDialog::close(bool keepChoice)
{
    done(keepChoice ? QDialog::Accepted : QDialog::Rejected);
    m_closed = true;
    if (m_working == 0)
        deleteLater();
}

vnImportTreeDialog::Working::Working(vnImportTreeDialog* dialog) : m_dialog(dialog)
{
    // A count and not a flag, because one work can start while another is still open. With two
    // open, the end of the first leaves 1 and deletes nothing.
    ++m_dialog->m_working;
}

vnImportTreeDialog::Working::~Working()
{
    // deleteLater and not delete: the guard ends inside a method of the dialog, with callers of
    // that method still on the stack.
    if (--m_dialog->m_working == 0 && m_dialog->m_closed)
        m_dialog->deleteLater();
}

// Every return before finish() leaves the case without these bookings. The model loses rows only
// after finish() succeeded, so after a cancel or an error the list is complete and the takeover
// can be tried again.
int vnImportTreeDialog::takeOver()
{
    if (WorkInProgress::refused())
        return 0;
    const Working working(this);
    HbsQifBuchungListe assigned;
    for (const HbsQifBuchung& booking : m_model->bookings()) {
        if (!booking.form().isEmpty())
            assigned.append(booking);
    }
    const QString title = QStringLiteral("Zuordnung der Buchungen");
    if (assigned.isEmpty()) {
        KvoServices::Message::message(this, title,
                                      KvoServices::MessageText(QStringLiteral(
                                          "Keine Buchung ist einem Formular zugeordnet; es wurde nichts übernommen.")));
        return 0;
    }
    // An entry still open in a form goes in first, so the amounts add to it.
    // A close while the form's entry was asked about leaves the case alone.
    if (!GetFensterStack(1)->saveTop() || m_closed)
        return 0;
    // The bookings are looked at while the window answers; the case changes
    // at the end, in one step, and a cancel before leaves it as it was.
    ImportTakeover::Steps steps(assigned);
    // The lambda runs once per turn until it returns true; false from runInSlices means the user
    // cancelled. 1200 bookings take three turns, of 500, 500 and 200. Progress is reported before
    // returning, so the last turn shows the full count.
    const bool lookedAt = runInSlices(this, title, QStringLiteral("Die Buchungen werden in den Fall übernommen …"),
                                      [&steps](const BackgroundProgress& progress) {
                                          const bool all = steps.lookAt(kBookingsPerTurn);
                                          progress(steps.lookedAt(), steps.total());
                                          return all;
                                      });
    if (!lookedAt) {
        KvoServices::Message::message(
            this, title,
            KvoServices::MessageText(QStringLiteral("Die Übernahme wurde abgebrochen; der Fall ist unverändert.")));
        return 0;
    }
    const ImportTakeover::Result result = steps.finish();
    if (!result.error.isEmpty()) {
        KvoServices::Message::message(
            this, title, KvoServices::MessageText(QStringLiteral("Nichts übernommen: %1")).arg(result.error));
        return -1;
    }
    if (!result.taken.isEmpty()) {
        // The rows go before the signal, so a receiver that reads the model no longer finds them.
        // Both come before the report, whose box would otherwise stand over a list that is out of
        // date.
        m_model->removeBookings(result.taken);
        emit bookingsTakenOver(result.taken);
    }
    KvoServices::Message::message(this, title, takeOverReport(result));
    // Counts the bookings that were in the case before as well, since result.taken holds them too.
    // With 5 taken and 2 of them already there, this returns 5 while the report speaks of 3.
    return result.taken.size();
}

KvoServices::MessageText vnImportTreeDialog::takeOverReport(const ImportTakeover::Result& result)
{
    // Those in the case before are counted apart, never twice.
    const int taken = qMax(0, int(result.taken.size()) - result.alreadyInCase);
    const QString first = taken == 0   ? QStringLiteral("Es wurde keine Buchung in den Fall übernommen.")
                          : taken == 1 ? QStringLiteral("Eine Buchung wurde in den Fall übernommen.")
                                       : QStringLiteral("%1 wurden in den Fall übernommen.").arg(ImportTakeover::bookingCount(taken));
    KvoServices::MessageText text(first);
    // The lines name forms and bookings from outside: they go in as values.
    const auto section = [&text](const QString& heading, const QStringList& lines) {
        // An empty list leaves out its heading too. The heading becomes part of the pattern, so it
        // must be a fixed text without a placeholder of its own; the lines are joined into one
        // value.
        if (!lines.isEmpty())
            text = text.followedBy(KvoServices::MessageText(QStringLiteral("\n") + heading + QStringLiteral("\n%1"))
                                       .arg(lines.join(QLatin1Char('\n'))));
    };
    section(QStringLiteral("In die Formulare eingetragen:"), result.written);
    section(QStringLiteral("Nur zur Information beim Formular (der Betrag der Bank ist nicht der Wert, den das "
                           "Formular verlangt):"),
            result.informationOnly);
    // The list passed here has one line even for a count of 0, so section would not leave it out
    // by itself.
    if (result.alreadyInCase > 0)
        section(QStringLiteral("Schon früher übernommen und nicht noch einmal eingetragen:"),
                {ImportTakeover::bookingCount(result.alreadyInCase)});
    section(QStringLiteral("Nicht übernommen (sie bleiben in der Liste):"), result.refused);
    return text;
}

void vnImportTreeDialog::updateSummary()
{
    m_summary->setText(QStringLiteral("%1, davon %2 einem Formular zugeordnet")
                           .arg(ImportTakeover::bookingCount(m_model->rowCount()),
                                StringHelper::getNumWithFlags(m_model->assignedCount(), StringHelper::GermanForm)));
}
