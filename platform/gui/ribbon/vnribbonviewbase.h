#pragma once

#include <QWidget>

// What the ribbon and its toolbar variant have in common: tabs that can be
// shown by number, controls found by object name, and a refresh request.
class vnRibbonViewBase : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // A control by object name; null when absent.
    QWidget* getControl(const QString& name) const { return findChild<QWidget*>(name); }

public slots:
    virtual void showTab(int index) = 0;
    // Asks every control to re-read its state (enabled, checked, visible).
    void updateView() { emit viewUpdateRequested(); }

signals:
    void viewUpdateRequested();
};
