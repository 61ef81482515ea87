#pragma once

#include "core/case/projektindex.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// A person of a case as the receipt retrieval matches it: the tax office
// delivers receipts by identification number.
struct RetrievalPerson
{
    int person = 0;  // 0 the taxpayer, 1 the spouse
    QString name;
    QString idnr;    // without blanks
    QString problem; // why the number cannot be matched; empty when it can
    QString state;   // what the retrieval service says of the person

    bool canBeMatched() const { return problem.isEmpty(); }
    // The taxpayer and the spouse of the case in the slot (the spouse only
    // when entered).
    static QList<RetrievalPerson> ofCase(ProjektIndex slot);
};

// The persons as a table: who, the identification number, and its problem
// or the service's state.
class RetrievalPersonModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { PersonColumn, IdNrColumn, StateColumn, ColumnCount };

    explicit RetrievalPersonModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setPersons(const QList<RetrievalPerson>& persons);
    const QList<RetrievalPerson>& persons() const { return m_persons; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<RetrievalPerson> m_persons;
};

class QAbstractItemModel;
class QTableView;

// The read-only table of the retrieval's windows (persons, receipts), with
// the object name, whole rows selected.
QTableView* retrievalTable(QAbstractItemModel* model, const QString& name);
