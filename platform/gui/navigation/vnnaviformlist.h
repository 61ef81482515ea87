#pragma once

#include <QListWidget>

class vnNaviNode;

// The list of a topic's visible forms, as the tool-box and theme-bar views
// show it under their topics.
class vnNaviFormList : public QListWidget
{
    Q_OBJECT

public:
    vnNaviFormList(const vnNaviNode* topic, QWidget* parent = nullptr);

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
