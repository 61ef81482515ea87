#pragma once

#include "core/data/datentabelle.h"

#include <QAbstractTableModel>

// A table (DatenTabelle) as a list model: what the table
// gives when it is read, the record id under IdRole. The view only shows.
class DatenTabellenModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit DatenTabellenModell(DatenTabelle& tabelle, QObject* parent = nullptr);

    // Reads the table anew.
    void neuLesen();
    // The row of the record; -1 when the table lacks it.
    int zeileVon(qint64 id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    DatenTabelle& m_tabelle;
    QVector<DatenTabelle::Spalte> m_spalten;
    QVector<DatenTabelle::Zeile> m_zeilen;
};
