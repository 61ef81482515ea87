#pragma once

#include <QAbstractListModel>

// The navigation nodes of the current program mode (topics and forms, or
// the forms only) with their dialog paths, in the order of the definition.
class vnNaviNodeListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { DlgPathRole = Qt::UserRole + 1 };

    explicit vnNaviNodeListModel(bool formsOnly, QObject* parent = nullptr);

    // Reads the nodes of the current mode anew.
    void reload();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The row of a dialog path (without regard to case); -1 when none.
    int rowOf(const QString& dlgPath) const;

private:
    struct Entry
    {
        QString title;
        QString dlgPath;
    };

    bool m_formsOnly;
    QList<Entry> m_entries;
};
