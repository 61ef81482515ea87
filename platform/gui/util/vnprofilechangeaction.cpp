#include "gui/util/vnprofilechangeaction.h"

#include "base/log/vnlog.h"
#include "core/ini/fenuini.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/util/centerwidget.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace {

const QString kSection = QStringLiteral("WidgetGeometry");
// How much of a restored window's top edge must lie on a screen, so that
// the user can still take it by its title.
constexpr int kVisibleTitleStrip = 40;

} // namespace

vnPlacement::vnPlacement(const QWidget* widget, int centre)
    : position(widget ? widget->pos() : QPoint()), size(widget ? widget->sizeHint() : QSize()), centre(centre)
{
}

void vnPlacement::place(QWidget* widget) const
{
    if (!widget)
        return;
    const QSize wanted = size.isValid() ? size.expandedTo(widget->minimumSize()) : widget->sizeHint();
    widget->resize(wanted);
    if (centre == 2) {
        const QWidget* parent = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
        QRect area;
        if (parent && parent->isVisible())
            area = parent->frameGeometry();
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        if (area.isValid())
            widget->move(area.center() - QPoint(wanted.width() / 2, wanted.height() / 2));
    } else if (!position.isNull()) {
        widget->move(position);
    }
    vn_fitOnScreen(widget);
    if (state != Qt::WindowNoState)
        widget->setWindowState(state);
}

void vnProfileChangeAction::processAction()
{
    const QList<int> actions = m_actions;
    m_actions.clear();
    vnCommonMainWindow* window = vn_getCommonMainWindow();
    for (const int action : actions) {
        if (action != RefreshCaptionAndToolbar) {
            vn_logWarning(QStringLiteral("Unbekannte Profilaktion %1").arg(action));
            continue;
        }
        if (window) {
            window->setMainCaption();
            window->updateToolbar();
        }
    }
}

void vnProfileChangeAction::saveWidgetGeometry(const QWidget* widget, const QString& key)
{
    if (!widget || key.isEmpty())
        return;
    const QRect frame = widget->geometry();
    const QString text = QStringLiteral("%1,%2,%3,%4,%5")
                             .arg(frame.x())
                             .arg(frame.y())
                             .arg(frame.width())
                             .arg(frame.height())
                             .arg(int(widget->windowState()));
    FenuIni ini(kSection);
    // A window closed where it was opened writes nothing: each write waits
    // for the disk, on the closing window's turn.
    if (ini.getString(key) != text)
        ini.writeString(key, text);
}

vnPlacement vnProfileChangeAction::getStoredWidgetGeometry(const QString& key)
{
    const QStringList parts = FenuIni(kSection).getString(key).split(QLatin1Char(','));
    if (parts.size() != 5)
        return vnPlacement();
    int numbers[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return vnPlacement();
    }
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return vnPlacement();
    return vnPlacement(QPoint(numbers[0], numbers[1]), QSize(numbers[2], numbers[3]),
                       Qt::WindowStates(numbers[4]) & (Qt::WindowMaximized | Qt::WindowFullScreen), 0);
}

bool vnProfileChangeAction::isOnScreen(const vnPlacement& placement)
{
    if (placement.isNull())
        return false;
    const QRect title(placement.position, QSize(placement.size.width(), kVisibleTitleStrip));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (area.contains(placement.position) && area.intersected(title).width() >= qMin(kVisibleTitleStrip, title.width()))
            return true;
    }
    return false;
}

void vnProfileChangeAction::restoreWidgetGeometry(QWidget* widget, const QString& key, const vnPlacement& placement)
{
    if (!widget)
        return;
    const vnPlacement stored = getStoredWidgetGeometry(key);
    if (isOnScreen(stored)) {
        widget->setGeometry(QRect(stored.position, stored.size.expandedTo(widget->minimumSize())));
        vn_fitOnScreen(widget);
        if (stored.state != Qt::WindowNoState)
            widget->setWindowState(stored.state);
        return;
    }
    placement.place(widget);
}
