#pragma once

#include <QWidget>

class QTabWidget;

// The ribbon: tabs of grouped controls above the work area. There is at most
// one; getInstance answers null while none exists.
class vnRibbonView : public QWidget
{
    Q_OBJECT

public:
    explicit vnRibbonView(QWidget* parent = nullptr);
    ~vnRibbonView() override;

    static vnRibbonView* getInstance();

    QTabWidget* getTabWidget() const { return m_tabs; }
    // A control of the ribbon by object name; null when absent.
    QWidget* getControl(const QString& name) const;

public slots:
    void showTab(int index);
    // Re-reads the state of every control (enabled, checked, visible).
    void updateView();

signals:
    // The online-storage button was clicked; the rectangle is its global place.
    void tolmWebClicked(const QRect& rect);
    // Emitted by updateView so the controls can refresh themselves.
    void viewUpdateRequested();

private:
    QTabWidget* m_tabs;
};
