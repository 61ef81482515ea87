/*
 * Builds the fly-out's content and wires its two buttons. Both close the fly-out first; the upload
 * then posts a text command to the window, while the log-out only emits a signal.
 */
#include "gui/cloud/cloudribbonflyout.h"

#include "core/cloud/vncloudaccessmanager.h"
#include "core/macro/macrotext.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace KVO {

// The fly-out points at the middle of the rectangle's lower edge. For QRect(100, 20, 80, 30)
// bottomLeft() is (100, 49), and half the width added gives (140, 49).
CloudRibbonFlyout::CloudRibbonFlyout(QWidget* parent, const QRect& target, int flags, QObject* window)
    : Flyout(parent, target.bottomLeft() + QPoint(target.width() / 2, 0), flags, parent), m_window(window)
{
    setObjectName(QStringLiteral("CloudRibbonFlyout"));
    auto* content = new QWidget(this);
    auto* account = new QLabel(vn_replaceMacroText(QStringLiteral("Angemeldet bei $TR(TOLM_WEB) als")), content);
    auto* name = new QLabel(vnCloudAccessManager::getInstance()->accountName(), content);
    name->setObjectName(QStringLiteral("accountName"));
    // The account name is the user's text.
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* upload = new QPushButton(QStringLiteral("Fall hochladen …"), content);
    upload->setObjectName(QStringLiteral("uploadButton"));
    auto* logout = new QPushButton(QStringLiteral("Abmelden"), content);
    logout->setObjectName(QStringLiteral("logoutButton"));
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(account);
    layout->addWidget(name);
    layout->addWidget(upload);
    layout->addWidget(logout);
    setContent(content);
    // The call is queued, so the command runs from the event loop after this click handler has
    // returned. m_window becomes null when the window is destroyed, hence the check. The slot is
    // found by name at run time: it must be invokable and take one QString.
    connect(upload, &QPushButton::clicked, this, [this] {
        close();
        if (m_window)
            QMetaObject::invokeMethod(m_window, "tolmcloudAction", Qt::QueuedConnection,
                                      Q_ARG(QString, QStringLiteral("backstage.tolmcloud.uploadnew")));
    });
    connect(logout, &QPushButton::clicked, this, [this] {
        close();
        emit logoutClicked();
    });
}

} // namespace KVO
