#pragma once

#include <QString>
#include <QWidget>

// What the ribbon and its toolbar variant have in common: tabs that can be
// shown by number, controls found by object name, and a refresh: the tabs
// of the command definition are made anew when the program mode changed
// since they were made, else the controls re-read their state.
class vnRibbonViewBase : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // A control by object name; null when absent.
    QWidget* getControl(const QString& name) const { return findChild<QWidget*>(name); }

public slots:
    virtual void showTab(int index) = 0;
    void updateView();

signals:
    void viewUpdateRequested();

protected:
    // Replaces the tabs with those of the definition for the current mode.
    virtual void rebuildTabs() = 0;

private:
    QString m_signature;
};

// The ribbon the component switches choose (its toolbar variant with
// ComponentSwitch::Toolbar) is refreshed; nothing without the ribbon
// component or while the view does not exist.
void vn_updateRibbonView();
