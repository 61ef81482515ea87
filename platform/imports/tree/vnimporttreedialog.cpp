#include "imports/tree/vnimporttreedialog.h"

#include "imports/tree/importtakeover.h"
#include "imports/tree/vnimporttreemodel.h"
#include "imports/wizard/backgroundread.h"
#include "kvoservices/message/message.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The proposals of many bookings take a while.
const QString kProposing = QStringLiteral("Die Kategorien werden vorgeschlagen …");

// Category and form are chosen from lists, never typed.
class AssignmentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* box = new QComboBox(parent);
        if (index.column() == vnImportTreeModel::Kategorie) {
            box->addItem(QStringLiteral("Nicht steuerlich relevant"), QString());
            for (const auto& [id, name] : vnImportTreeModel::categories())
                box->addItem(name, id);
        } else {
            box->addItem(QStringLiteral("Nicht zugeordnet"), QString());
            const QString category =
                index.sibling(index.row(), vnImportTreeModel::Kategorie).data(Qt::EditRole).toString();
            for (const QString& form : vnImportTreeModel::formsOf(category))
                box->addItem(form, form);
        }
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        box->setCurrentIndex(qMax(0, box->findData(index.data(Qt::EditRole))));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
    }
};

} // namespace

vnImportTreeDialog::vnImportTreeDialog(QWidget* parent, vnImportTreeModel* model)
    : QDialog(parent), m_model(model), m_view(new QTableView(this)), m_summary(new QLabel(this))
{
    setObjectName(QStringLiteral("vnImportTreeDialog"));
    setWindowTitle(QStringLiteral("Zuordnung der Buchungen"));
    m_model->setParent(this);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Ordnen Sie die importierten Buchungen den Eingabeformularen zu. "
                                            "Übernommen werden die Buchungen, denen ein Formular zugeordnet ist."),
                             this);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new AssignmentDelegate(m_view));
    m_view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionResizeMode(vnImportTreeModel::Zweck, QHeaderView::Stretch);
    m_view->setWordWrap(false);
    layout->addWidget(m_view);
    m_summary->setTextFormat(Qt::PlainText);
    layout->addWidget(m_summary);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* takeOverButton = buttons->addButton(QStringLiteral("In den Fall übernehmen"), QDialogButtonBox::ApplyRole);
    takeOverButton->setObjectName(QStringLiteral("takeOver"));
    buttons->addButton(QDialogButtonBox::Help)->setText(QStringLiteral("Hilfe"));
    buttons->addButton(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    connect(takeOverButton, &QPushButton::clicked, this, &vnImportTreeDialog::takeOver);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        KvoServices::Message::message(
            this, QStringLiteral("Zuordnung der Buchungen"),
            KvoServices::MessageText(
                QStringLiteral("Jede Zeile ist eine importierte Buchung. Die Kategorie schlägt das Programm nach dem "
                               "Buchungstext vor; ändern Sie sie mit einem Doppelklick. Das Formular bestimmt, in "
                               "welchem Eingabeformular die Buchung erscheint. Mit \"In den Fall übernehmen\" werden "
                               "die zugeordneten Buchungen im Fall gespeichert; sie erscheinen dann in der "
                               "Buchungsübersicht und im Informationsbereich des Formulars.")));
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &vnImportTreeDialog::updateSummary);
    connect(m_model, &QAbstractItemModel::modelReset, this, &vnImportTreeDialog::updateSummary);
    layout->addWidget(buttons);
    resize(980, 560);
    m_view->resizeColumnsToContents();
    updateSummary();
}

vnImportTreeDialog::~vnImportTreeDialog() = default;

void vnImportTreeDialog::syncronizeTreeData(vnImportTree& tree) const
{
    const HbsQifBuchungListe edited = m_model->bookings();
    runInBackground(parentWidget(), QStringLiteral("Die Zuordnungen werden übernommen …"),
                    [&tree, &edited] { tree.takeAssignments(edited); });
}

void vnImportTreeDialog::rebuildTree(const vnImportTree& tree)
{
    HbsQifBuchungListe proposed;
    runInBackground(this, kProposing, [&] { proposed = vnImportTreeModel::proposedBookings(tree); });
    m_model->setBookings(proposed);
    m_view->resizeColumnsToContents();
}

void vnImportTreeDialog::close(bool keepChoice)
{
    done(keepChoice ? QDialog::Accepted : QDialog::Rejected);
    deleteLater();
}

int vnImportTreeDialog::takeOver()
{
    HbsQifBuchungListe assigned;
    QStringList identities;
    for (const HbsQifBuchung& booking : m_model->bookings()) {
        if (booking.form().isEmpty())
            continue;
        assigned.append(booking);
        identities.append(booking.identity());
    }
    if (assigned.isEmpty()) {
        KvoServices::Message::message(this, QStringLiteral("Zuordnung der Buchungen"),
                                      KvoServices::MessageText(QStringLiteral(
                                          "Keine Buchung ist einem Formular zugeordnet; es wurde nichts übernommen.")));
        return 0;
    }
    QString error;
    const int taken = ImportTakeover::takeOver(assigned, &error);
    if (taken < 0) {
        KvoServices::Message::message(this, QStringLiteral("Zuordnung der Buchungen"),
                                      KvoServices::MessageText(QStringLiteral("Nichts übernommen: %1")).arg(error));
        return -1;
    }
    m_model->removeBookings(identities);
    emit bookingsTakenOver(identities);
    KvoServices::Message::message(
        this, QStringLiteral("Zuordnung der Buchungen"),
        KvoServices::MessageText(taken == 1 ? QStringLiteral("Eine Buchung wurde in den Fall übernommen.")
                                            : QStringLiteral("%1 Buchungen wurden in den Fall übernommen.").arg(taken)));
    return taken;
}

void vnImportTreeDialog::updateSummary()
{
    m_summary->setText(QStringLiteral("%1 Buchungen, davon %2 einem Formular zugeordnet")
                           .arg(m_model->rowCount())
                           .arg(m_model->assignedCount()));
}
