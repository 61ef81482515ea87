#include "gui/mainwindow/vnbookingbutton.h"

#include "gui/mainwindow/bookingbuttonstate.h"

#include <QEvent>

namespace {

constexpr int kMargin = 16;

} // namespace

vnBookingButton::vnBookingButton(QWidget* window) : QPushButton(window)
{
    setObjectName(QStringLiteral("bookingButton"));
    setCursor(Qt::PointingHandCursor);
    // The colour the final message of the banking set-up calls blue.
    setStyleSheet(QStringLiteral("QPushButton#bookingButton { background-color: #1565c0; color: white; "
                                 "border-radius: 4px; padding: 6px 14px; font-weight: bold; }"));
    hide();
    window->installEventFilter(this);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_slot)
            QMetaObject::invokeMethod(parentWidget(), m_slot, Qt::QueuedConnection);
    });
}

void vnBookingButton::update(bool caseOpen)
{
    const BookingButtonState state = BookingButtonState::current(caseOpen);
    m_slot = state.slot;
    setText(state.text);
    adjustSize();
    placeInCorner();
    setVisible(state.visible);
    if (state.visible)
        raise();
}

bool vnBookingButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeInCorner();
    return QPushButton::eventFilter(watched, event);
}

void vnBookingButton::placeInCorner()
{
    const QWidget* window = parentWidget();
    move(window->width() - width() - kMargin, window->height() - height() - kMargin);
}
