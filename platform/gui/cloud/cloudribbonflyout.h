#pragma once

#include "widgets/flyout/flyout.h"

#include <QPointer>

namespace KVO {

// The online storage's fly-out of the ribbon: the account logged in, the
// upload of a case (the window's text command "backstage.tolmcloud.uploadnew")
// and "Abmelden", which only signals: the window logs out in its steps.
class CloudRibbonFlyout : public Flyout
{
    Q_OBJECT

public:
    // Points at the rectangle (screen coordinates) below it; window receives
    // the text command.
    CloudRibbonFlyout(QWidget* parent, const QRect& target, int flags, QObject* window);

signals:
    void logoutClicked();

private:
    QPointer<QObject> m_window;
};

} // namespace KVO
