#include "gui/profile/vnprofilechangeaction.h"

#include "core/options/vnoptionsglobal.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

const QString kSection = QStringLiteral("WindowGeometry");

} // namespace

void vnProfileChangeAction::saveWidgetGeometry(const QString& key, const QWidget* widget)
{
    if (!widget || key.isEmpty())
        return;
    vnOptionsGlobal::updateOptionData(DatenTyp(QString::fromLatin1(widget->saveGeometry().toBase64())), key, kSection);
}

bool vnProfileChangeAction::restoreWidgetGeometry(const QString& key, QWidget* widget, const vnPlacement& placement)
{
    if (!widget)
        return false;
    const DatenTyp saved = vnOptionsGlobal::getOptionData(key, kSection);
    const QByteArray geometry = QByteArray::fromBase64(saved.toQString().toLatin1());
    if (!geometry.isEmpty() && widget->restoreGeometry(geometry))
        return true;
    if (placement.size.isValid())
        widget->resize(placement.size);
    if (!placement.position.isNull())
        widget->move(placement.position);
    if (placement.centre == 2) {
        const QWidget* parent = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
        const QRect area = parent ? parent->geometry()
                                  : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                      : QRect());
        if (area.isValid())
            widget->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, widget->size(), area));
    }
    if (placement.state != Qt::WindowNoState)
        widget->setWindowState(placement.state);
    return false;
}
