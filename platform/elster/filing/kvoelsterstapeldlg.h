#pragma once

#include "elster/filing/kvoelsterstapeldata.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QSet>

class QLabel;
class QTableView;

// The rows of the ELSTER batch as a table: person, tax number, stored,
// printed, sent (a damaged row says so there); the first column carries the
// choice.
class ElsterStapelModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Person, Steuernummer, Abgelegt, Gedruckt, Gesendet, ColumnCount };

    explicit ElsterStapelModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setRows(const QList<kvoElsterStapelData::Row>& rows);
    const QList<kvoElsterStapelData::Row>& rows() const { return m_rows; }
    // "selectNotPrinted", "selectNotSent" or "selectNone" (any other: none).
    void select(const QString& selection);
    QStringList chosenIds() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<kvoElsterStapelData::Row> m_rows;
    QSet<QString> m_chosen;
};

// The batch dialog (commands 1416 to 1418): the rows with the chosen ones
// marked; "Senden" files the chosen ones with the local tax office,
// "Drucken …" writes their returns as PDF files to print, "Entfernen" takes
// them off the batch after a question.
class kvoElsterStapelDlg : public QDialog
{
    Q_OBJECT

public:
    kvoElsterStapelDlg(QWidget* parent, const QString& selection, const kvoElsterStapelData& batch);

    // Runs the dialog over the user's batch (through the user-interaction
    // seam); the dialog's result.
    static int showDlg(QWidget* parent, const QString& selection);

    ElsterStapelModel* model() const { return m_model; }
    // The buttons' work, for the chosen rows; each answers how many rows it
    // handled.
    int sendChosen();
    int printChosen();
    int removeChosen();

private:
    void reload();

    kvoElsterStapelData m_batch;
    ElsterStapelModel* m_model;
    QTableView* m_view;
};
