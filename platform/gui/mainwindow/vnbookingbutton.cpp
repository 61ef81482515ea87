#include "gui/mainwindow/vnbookingbutton.h"

#include "gui/mainwindow/bookingbuttonstate.h"
#include "gui/style/vnstyle.h"

#include <QMainWindow>
#include <QStatusBar>

vnBookingButton::vnBookingButton(QMainWindow* window) : QPushButton(window), m_window(window)
{
    setObjectName(QStringLiteral("bookingButton"));
    setCursor(Qt::PointingHandCursor);
    // The colour the final message of the banking set-up calls blue.
    setStyleSheet(QStringLiteral("QPushButton#bookingButton { background-color: #1565c0; color: white; "
                                 "border-radius: 4px; padding: 6px 14px; font-weight: bold; }"));
    QStatusBar* bar = window->statusBar();
    bar->setSizeGripEnabled(false);
    vn_styleContainer(bar);
    bar->addPermanentWidget(this);
    bar->hide();
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_slot)
            QMetaObject::invokeMethod(m_window, m_slot, Qt::QueuedConnection);
    });
}

void vnBookingButton::update(bool caseOpen)
{
    const BookingButtonState state = BookingButtonState::current(caseOpen);
    m_slot = state.slot;
    setText(state.text);
    setVisible(state.visible);
    m_window->statusBar()->setVisible(state.visible);
}
