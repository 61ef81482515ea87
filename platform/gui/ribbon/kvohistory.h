#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;

namespace KVO {

// The history of visited dialogs: the last dialogs opened in the work area
// (the newest at the right), each a button that opens it again. It follows
// the main widget factory's dialogOpened signal.
class History : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxEntries = 6;

    explicit History(QWidget* parent);

    // The dialog paths, oldest first.
    QStringList entries() const { return m_paths; }
    // Shows the entries anew (titles from the navigation definition).
    void refresh();

public slots:
    void addVisited(const QString& dlgPath);

private:
    QStringList m_paths;
    QHBoxLayout* m_layout;
};

// Makes and finds the one history widget.
class HistoryFactory
{
public:
    // The history; with a parent it is made there when there is none yet,
    // without one null when there is none.
    static History* getHistory(QWidget* parent);
};

} // namespace KVO
