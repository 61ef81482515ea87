#include "gui/widgets/vnprogressdialog.h"

#include <QEvent>
#include <QFontMetrics>

namespace {

// The frame's icon and buttons beside the title, and the title's bold
// face, which the window's own font does not show.
constexpr int kFrameRoom = 140;
constexpr qreal kBoldTitle = 1.15;

} // namespace

vnProgressDialog::vnProgressDialog(QWidget* parent) : QProgressDialog(parent)
{
    setWindowModality(Qt::ApplicationModal);
    setMinimumDuration(0);
    setAutoClose(false);
    setAutoReset(false);
}

QSize vnProgressDialog::sizeHint() const
{
    const int title = qRound(fontMetrics().horizontalAdvance(windowTitle()) * kBoldTitle) + kFrameRoom;
    return QProgressDialog::sizeHint().expandedTo(QSize(title, 0));
}

void vnProgressDialog::changeEvent(QEvent* event)
{
    QProgressDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && width() < sizeHint().width())
        resize(sizeHint().width(), height());
}
