/*
 * Collects the persons of a case with their identification numbers and shows them, or what is
 * wrong with a number, in a table. RetrievalPerson::ofCase() reads and checks the numbers once,
 * and RetrievalPersonModel then serves that copy, so later changes to the case appear only after
 * another setPersons(). retrievalTable() builds the common read-only view for this model and
 * others.
 */
#include "elster/retrieval/retrievalpersons.h"

#include "elster/taxoffice/taxofficereceipt.h"
#include "interview/fieldcheck.h"
#include "interview/personenlist.h"

#include <QHeaderView>
#include <QTableView>

QList<RetrievalPerson> RetrievalPerson::ofCase(ProjektIndex slot)
{
    QList<RetrievalPerson> found;
    const PersonenList* persons = PN(slot, 0);
    // A null list ends the loop at once and gives an empty result.
    for (int index = 0; persons && index < 2; ++index) {
        const Person* person = persons->getPerson(index);
        if (!person)
            continue;
        // The index is stored because a skipped person shifts the rows: the position in the list
        // need not equal the person number.
        RetrievalPerson entry;
        entry.person = index;
        // Trimming covers a missing half: "Anna" without a surname gives "Anna", and two empty
        // names give an empty text, which the fallback below replaces.
        entry.name = QStringLiteral("%1 %2").arg(person->getVorname(), person->getNachname()).trimmed();
        if (entry.name.isEmpty())
            entry.name = index == 0 ? QStringLiteral("Steuerpflichtige(r)") : QStringLiteral("Ehegatte/Lebenspartner");
        entry.idnr = TaxOfficeReceipt::normalizedIdNr(person->getIdNr());
        // A missing number gets its own message, and only an entered one goes through the check.
        // An empty problem is what canBeMatched() takes as a usable number.
        entry.problem = entry.idnr.isEmpty() ? QStringLiteral("Keine Identifikationsnummer eingetragen.")
                                             : FieldCheck::idNrProblem(entry.idnr);
        found.append(entry);
    }
    return found;
}

void RetrievalPersonModel::setPersons(const QList<RetrievalPerson>& persons)
{
    beginResetModel();
    m_persons = persons;
    endResetModel();
}

int RetrievalPersonModel::rowCount(const QModelIndex& parent) const
{
    // The rows of a table have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_persons.size());
}

int RetrievalPersonModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RetrievalPersonModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_persons.size() || role != Qt::DisplayRole)
        return QVariant();
    const RetrievalPerson& person = m_persons.at(index.row());
    switch (index.column()) {
    case PersonColumn: return person.name;
    case IdNrColumn: return person.idnr;
    // A problem with the number takes precedence over the service's state, which is shown only for
    // a person who can be matched.
    case StateColumn: return person.canBeMatched() ? person.state : person.problem;
    }
    return QVariant();
}

QVariant RetrievalPersonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case PersonColumn: return QStringLiteral("Person");
    case IdNrColumn: return QStringLiteral("Identifikationsnummer");
    case StateColumn: return QStringLiteral("Stand");
    }
    return QVariant();
}

// The table is returned without a parent, so the caller must put it into a layout or otherwise own
// it. It does not take over the model, which has to live at least as long.
QTableView* retrievalTable(QAbstractItemModel* model, const QString& name)
{
    auto* table = new QTableView;
    table->setObjectName(name);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnsToContents();
    return table;
}
