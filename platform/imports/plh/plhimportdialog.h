#pragma once

#include "imports/plh/diffdata.h"

#include <QAbstractTableModel>
#include <QDialog>

// The rows of a difference map as a table: caption, the other side's value
// and the case's value. With choosing on, the caption column carries a box
// per row, ticked at the start; apply() writes the boxes back as take-over
// flags (DIFFDATA::kAccepted for a ticked row, 0 otherwise).
class PlhImportDiffModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    PlhImportDiffModel(const DiffDataMap& rows, const QString& otherHeading, bool choosing, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void apply(DiffDataMap* rows) const;

private:
    QList<QString> m_keys;
    QList<DIFFDATA> m_rows;
    QList<bool> m_ticked;
    QString m_otherHeading;
    bool m_choosing;
};

// The import's difference dialog: lists the differing fields of a member
// or client and the case; with choosing (both flags true) the user ticks the
// rows to take over, which get the take-over flag DIFFDATA::kAccepted when
// the dialog is confirmed. Without choosing it only confirms. Values are
// shown as plain text.
class PlhImportDialog : public QDialog
{
    Q_OBJECT

public:
    PlhImportDialog(QWidget* parent, DiffDataMap* rows, const QString& otherHeading, bool choosing,
                    bool choosingToo);

    PlhImportDiffModel* model() const { return m_model; }

    void done(int result) override;

private:
    DiffDataMap* m_rows;
    PlhImportDiffModel* m_model;
};
