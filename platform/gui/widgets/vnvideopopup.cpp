#include "gui/widgets/vnvideopopup.h"

#include "base/log/vnlog.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* vn_buildVideoPopupWidget(QWidget* parent, int videoId, int)
{
    auto* popup = new QWidget(parent, Qt::Popup);
    popup->setObjectName(QStringLiteral("videoPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* note = new QLabel(QStringLiteral("Die Erklärvideos sind in dieser Installation nicht enthalten."), popup);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(popup);
    layout->addWidget(note);
    vn_logInfo(QStringLiteral("Video %1: in dieser Installation nicht enthalten").arg(videoId));
    if (parent)
        popup->move(parent->mapToGlobal(parent->rect().center()));
    popup->show();
    return popup;
}
