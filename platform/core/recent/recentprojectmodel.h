#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The list of recently used case files (RecentProjectList) as a list model,
// the most recent first: a row per entry showing the path in the system's
// notation. It shows the list as refresh last read it; whoever changes the
// list refreshes the models that show it.
class RecentProjectModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        // The entry's path as the list keeps it (QString).
        PathRole = Qt::UserRole,
    };

    explicit RecentProjectModel(QObject* parent = nullptr);

    // Reads the list anew.
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_paths;
};
