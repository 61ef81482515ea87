#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QPair>

class DatenTyp;

// The properties of a case file as a read-only table: name and value, by
// name. Secrets never appear: the password digest ("FallPasswort") and the
// session's password state are left out whatever the dictionary holds.
class FallEigenschaftenModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit FallEigenschaftenModel(const QMap<QString, DatenTyp>& properties, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Properties the table never shows.
    static bool isHidden(const QString& key);

private:
    // Shown name (a German label for the known keys, else the key) and value.
    QList<QPair<QString, QString>> m_rows;
};
