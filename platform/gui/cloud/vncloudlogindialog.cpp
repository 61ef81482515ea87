/*
 * Wraps the log-in widget in a dialog: its loggedIn signal accepts, the cancel button rejects. The
 * static showIfNeed() is the way in for code that needs a log-in, and it opens the dialog only
 * when the storage is active and nobody is logged in.
 */
#include "gui/cloud/vncloudlogindialog.h"

#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "gui/cloud/vncloudloginwidget.h"
#include "kvoservices/message/message.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

vnCloudLoginDialog::vnCloudLoginDialog(QWidget* parent)
    : vnCloudDialog(parent), m_login(new vnCloudLoginWidget(1, this))
{
    setObjectName(QStringLiteral("vnCloudLoginDialog"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // An auto-default button would react to Enter in the dialog, but that key belongs to the
    // log-in widget's shortcuts.
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_login);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_login, &vnCloudLoginWidget::loggedIn, this, &QDialog::accept);
}

void vnCloudLoginDialog::preSetUsername(const QString& name, bool editable)
{
    m_login->preSetUsername(name, editable);
}

bool vnCloudLoginDialog::checkCloudApi(QWidget* parent)
{
    if (vnTolmCloudUtils::isCloudActive())
        return true;
    KvoServices::Message::message(parent, QStringLiteral("$TR(TOLM_WEB)"),
                                  QStringLiteral("$TR(TOLM_WEB) ist in dieser Installation ausgeschaltet."));
    return false;
}

// An existing log-in is enough, and checkCloudApi() with its message is then not reached.
bool vnCloudLoginDialog::showIfNeed(QWidget* parent)
{
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    if (manager->isLoggedIn())
        return true;
    if (!checkCloudApi(parent))
        return false;
    vnCloudLoginDialog dialog(parent);
    dialog.exec();
    // The manager's state is the answer, not the dialog's result code.
    return manager->isLoggedIn();
}
