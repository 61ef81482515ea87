/*
 * Shows the batch as a table with check boxes and runs sending, printing and removing over the
 * checked rows. The model holds a copy of the rows and the set of chosen ids, while
 * kvoElsterStapelData does all the file work. Each action takes the chosen ids, calls the batch
 * once or more per id and then reloads, so the table shows what is on disk. The choice hangs on
 * ids and not on row numbers, which lets it outlast a reload.
 */
#include "elster/filing/kvoelsterstapeldlg.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagelist.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("ELSTER-Stapel");

QString shownTime(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QString();
}

} // namespace

void ElsterStapelModel::setRows(const QList<kvoElsterStapelData::Row>& rows)
{
    // The number of rows may change, so the whole model is reset and the view drops its old
    // indexes.
    beginResetModel();
    m_rows = rows;
    // Ids whose row is gone leave the choice: with a and b chosen and the new rows b and c, only b
    // stays chosen.
    QSet<QString> kept;
    for (const auto& row : rows)
        if (m_chosen.contains(row.id))
            kept.insert(row.id);
    m_chosen = kept;
    endResetModel();
}

// Replaces the earlier choice instead of adding to it. An unreadable row has no valid times, so
// both words choose it, and sending or printing then reports it as damaged.
void ElsterStapelModel::select(const QString& selection)
{
    m_chosen.clear();
    for (const auto& row : m_rows) {
        if ((selection == QLatin1String("selectNotPrinted") && !row.printed.isValid())
            || (selection == QLatin1String("selectNotSent") && !row.sent.isValid()))
            m_chosen.insert(row.id);
    }
    // Without rows the last index would be row -1. The check boxes are in the first column only,
    // so the range covers no other.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0), {Qt::CheckStateRole});
}

// Walks the rows and not the set, because a QSet has no order: the ids come in table order, so
// sending and printing go from top to bottom.
QStringList ElsterStapelModel::chosenIds() const
{
    QStringList ids;
    for (const auto& row : m_rows)
        if (m_chosen.contains(row.id))
            ids.append(row.id);
    return ids;
}

int ElsterStapelModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int ElsterStapelModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ElsterStapelModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const kvoElsterStapelData::Row& row = m_rows.at(index.row());
    // The view draws a check box wherever this role has a value, so the other columns must fall
    // through to the empty answer below.
    if (role == Qt::CheckStateRole && index.column() == Person)
        return m_chosen.contains(row.id) ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case Person: return row.person;
    case Steuernummer: return row.steuernummer;
    case Abgelegt: return shownTime(row.stored);
    case Gedruckt: return shownTime(row.printed);
    case Gesendet:
        // Tested before the time of sending, so a damaged row shows neither a time nor a ticket
        // from its file.
        if (row.damaged)
            return QStringLiteral("beschädigt, nicht gesendet");
        return row.sent.isValid() ? shownTime(row.sent) + QStringLiteral(" (") + row.ticket + QLatin1Char(')') : QString();
    default: return QVariant();
    }
}

bool ElsterStapelModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An invalid index has column -1 and fails the test for Person.
    if (role != Qt::CheckStateRole || index.column() != Person || index.row() >= m_rows.size())
        return false;
    const QString id = m_rows.at(index.row()).id;
    if (value.toInt() == Qt::Checked)
        m_chosen.insert(id);
    else
        m_chosen.remove(id);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ElsterStapelModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Without this flag the box would be drawn but could not be toggled by a click.
    if (index.column() == Person)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ElsterStapelModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // The order must follow the enum Column, since the section number is the index here. A section
    // beyond the list gives an empty title.
    static const QStringList titles{QStringLiteral("Person"), QStringLiteral("Steuernummer"),
                                    QStringLiteral("Abgelegt"), QStringLiteral("Gedruckt"),
                                    QStringLiteral("Gesendet")};
    return titles.value(section);
}

// The batch is copied, but it holds only the folder path, so the copy works on the same files.
kvoElsterStapelDlg::kvoElsterStapelDlg(QWidget* parent, const QString& selection, const kvoElsterStapelData& batch)
    : QDialog(parent), m_batch(batch), m_model(new ElsterStapelModel(this)), m_view(new QTableView(this))
{
    setObjectName(QStringLiteral("kvoElsterStapelDlg"));
    setWindowTitle(kTitle);
    m_view->setModel(m_model);
    // Rows are chosen by their check boxes alone; a highlighted selection beside them would have
    // no effect on the buttons.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->verticalHeader()->hide();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* send = buttons->addButton(QStringLiteral("Senden"), QDialogButtonBox::ActionRole);
    QPushButton* print = buttons->addButton(QStringLiteral("Drucken …"), QDialogButtonBox::ActionRole);
    QPushButton* remove = buttons->addButton(QStringLiteral("Entfernen"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    send->setObjectName(QStringLiteral("send"));
    print->setObjectName(QStringLiteral("print"));
    remove->setObjectName(QStringLiteral("remove"));
    connect(send, &QPushButton::clicked, this, &kvoElsterStapelDlg::sendChosen);
    connect(print, &QPushButton::clicked, this, &kvoElsterStapelDlg::printChosen);
    connect(remove, &QPushButton::clicked, this, &kvoElsterStapelDlg::removeChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
    resize(760, 420);
    // The order matters: select goes through the loaded rows, and the column widths are measured
    // on their contents.
    reload();
    m_model->select(selection);
    m_view->resizeColumnsToContents();
}

int kvoElsterStapelDlg::showDlg(QWidget* parent, const QString& selection)
{
    kvoElsterStapelDlg dialog(parent, selection, kvoElsterStapelData());
    return KvoServices::runModalDialog(dialog);
}

void kvoElsterStapelDlg::reload()
{
    m_model->setRows(m_batch.rows());
}

int kvoElsterStapelDlg::sendChosen()
{
    int sent = 0;
    QStringList failures;
    for (const QString& id : m_model->chosenIds()) {
        // New for each row, because send leaves the text alone on success and an old reason would
        // count against the next row.
        QString problem;
        // Success needs a ticket and no problem; a ticket that the batch could not note goes to
        // the failures.
        if (!m_batch.send(id, &problem).isEmpty() && problem.isEmpty())
            ++sent;
        else
            failures.append(problem);
    }
    reload();
    // One box for the whole run, and failures take precedence: of three chosen rows with one
    // refused, the box gives that one reason and the answer is 2. With nothing chosen no box
    // appears.
    if (!failures.isEmpty()) {
        const KvoServices::MessageList problems = KvoServices::MessageList::ofValues(failures);
        problems.logUnshown(QStringLiteral("ELSTER-Stapel: nicht gesendet"));
        kvoMessageError(this, problems.lines(QStringLiteral("Nicht alles wurde gesendet:")), false, kTitle);
    }
    else if (sent > 0)
        kvoMessageHinweis(this, KvoServices::MessageText(QStringLiteral("%1 Erklärung(en) wurden an das Finanzamt gesendet."))
                                    .arg(QString::number(sent)),
                          false, kTitle);
    return sent;
}

// Asks for a file name per row and stops at the first cancelled question. Of four chosen rows,
// with the first saved, the second damaged and the third cancelled, the answer is 1 and the fourth
// is not looked at; the box for the damaged one still appears.
int kvoElsterStapelDlg::printChosen()
{
    int printed = 0;
    int damaged = 0;
    for (const QString& id : m_model->chosenIds()) {
        const QByteArray pdf = m_batch.pdf(id);
        if (pdf.isEmpty()) {
            ++damaged;
            continue;
        }
        const QStringList files = KvoServices::askFiles(KvoServices::AskKind::SaveFile, this,
                                                        QStringLiteral("Erklärung zum Drucken speichern"),
                                                        QDir(KvoPlatformApi::Directories::documentsDir()).filePath(QStringLiteral("Erklaerung.pdf")),
                                                        QStringLiteral("*.pdf"));
        if (files.isEmpty())
            break;
        // Skips this row only, without asking for another name; the loop goes on with the next.
        if (KvoServices::refuseOpenCaseFile(this, files.first()))
            continue;
        KvoPlatformApi::WriteError error;
        if (!KvoPlatformApi::UserFile::write(files.first(), pdf, &error)) {
            kvoMessageError(this,
                            KvoServices::MessageText(QStringLiteral("Die PDF-Datei konnte nicht geschrieben werden. %1"))
                                .arg(KvoPlatformApi::WholeFileWriter::describe(error))
                                .withFileName(files.first()),
                            false, kTitle);
            continue;
        }
        // Marked only after the file is written, so a failed write leaves the row among those not
        // printed.
        m_batch.markPrinted(id);
        ++printed;
    }
    reload();
    // One box for the damaged entries, however many were chosen.
    if (damaged == 1)
        kvoMessageError(this, QStringLiteral("Der Eintrag des ELSTER-Stapels ist beschädigt und wird nicht gedruckt."),
                        false, kTitle);
    else if (damaged > 1)
        kvoMessageError(this,
                        KvoServices::MessageText(QStringLiteral("%1 Einträge des ELSTER-Stapels sind beschädigt und "
                                                                "werden nicht gedruckt."))
                            .arg(QString::number(damaged)),
                        false, kTitle);
    return printed;
}

int kvoElsterStapelDlg::removeChosen()
{
    // Taken once, so the number in the question is the number of rows the loop works on. An empty
    // choice returns before the question.
    const QStringList ids = m_model->chosenIds();
    if (ids.isEmpty()
        || KvoServices::Message::yesNoQuestion(this, kTitle,
                                               KvoServices::MessageText(QStringLiteral("%1 Eintrag/Einträge vom "
                                                                                       "ELSTER-Stapel entfernen?"))
                                                   .arg(QString::number(ids.size())))
               != KVO::DialogButton::Yes)
        return 0;
    int removed = 0;
    // Counts only files that were really deleted; a row that could not be deleted is back in the
    // table after the reload.
    for (const QString& id : ids)
        removed += m_batch.remove(id) ? 1 : 0;
    reload();
    return removed;
}
