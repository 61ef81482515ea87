#pragma once

#include <QListView>

class vnNaviFilterModel;

// The visible forms of a topic, as the tool-box and theme-bar views show
// them under their topics: a list view of the navigation model with the
// topic as its root.
class vnNaviFormList : public QListView
{
    Q_OBJECT

public:
    vnNaviFormList(vnNaviFilterModel* nodes, const QModelIndex& topic, QWidget* parent = nullptr);

    QString topicDlgPath() const { return m_topicPath; }
    // The path of the current form, else the topic's.
    QString selectedDlgPath() const;
    // Makes the form of the path current, or none for the topic's path;
    // false when the path is neither.
    bool selectNode(const QString& dlgPath);

signals:
    void formChosen(QString dlgPath);

private:
    QString m_topicPath;
};
