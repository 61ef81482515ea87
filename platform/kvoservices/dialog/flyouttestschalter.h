#pragma once

#include <QWidget>

namespace KvoServices {

// The content of the developers' flyout test: buttons that each open a
// flyout of the widget kit at themselves, one that stays until it is closed
// and one that a click outside closes; with plausi the flyouts hold a
// check's hint as the form checks show it.
class FlyoutTestSchalter : public QWidget
{
    Q_OBJECT

public:
    FlyoutTestSchalter(bool plausi, QWidget* parent);

    // The text the flyouts show.
    QString flyoutText() const;

private:
    void openFlyout(QWidget* anchor, int flags);

    bool m_plausi;
};

} // namespace KvoServices
