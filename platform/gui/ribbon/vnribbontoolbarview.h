#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;

// The toolbar variant of the ribbon: a row of tabs, each showing one
// toolbar. Tab 0 belongs to the start page, tab 1 to the open case. There is
// at most one; getInstance answers null while none exists.
class vnRibbonToolbarView : public QWidget
{
    Q_OBJECT

public:
    explicit vnRibbonToolbarView(QWidget* parent = nullptr);
    ~vnRibbonToolbarView() override;

    static vnRibbonToolbarView* getInstance();

    // Adds a tab that shows the widget (usually a vnToolBar); returns its index.
    int addTab(const QString& title, QWidget* page);
    int currentTab() const;
    int tabCount() const;
    // A control by object name; null when absent.
    QWidget* getControl(const QString& name) const;

public slots:
    void showTab(int index);
    void updateView();

signals:
    void tolmWebClicked(const QRect& rect);
    void viewUpdateRequested();

private:
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
};
