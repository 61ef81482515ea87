#include "gui/cloud/vncloudloginwidget.h"

#include "core/cloud/vncloudaccessmanager.h"
#include "core/macro/macrotext.h"
#include "gui/util/guihelper.h"
#include "widgets/label/kvolabel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

vnCloudLoginWidget::vnCloudLoginWidget(int, QWidget* parent)
    : QWidget(parent),
      m_user(new QLineEdit(this)),
      m_password(new QLineEdit(this)),
      m_message(new QLabel(this)),
      m_button(new QPushButton(QStringLiteral("Anmelden"), this))
{
    setObjectName(QStringLiteral("vnCloudLoginWidget"));
    auto* heading = new KVO::Label(vn_replaceMacroText(QStringLiteral("Bei $TR(TOLM_WEB) anmelden")), this);
    heading->setObjectName(QStringLiteral("loginHeading"));
    heading->setFont(GuiHelper::calcFontSize(heading->font(), 18));
    m_user->setObjectName(QStringLiteral("userName"));
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_user->setMinimumWidth(240);
    m_message->setObjectName(QStringLiteral("loginMessage"));
    // The storage's reason is shown as written.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->hide();
    m_button->setObjectName(QStringLiteral("loginButton"));
    // Enter and Return are the page's shortcuts; the button is no dialog default.
    m_button->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Benutzername"), m_user);
    form->addRow(QStringLiteral("Passwort"), m_password);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addWidget(m_button, 0, Qt::AlignRight);
    connect(m_button, &QPushButton::clicked, this, &vnCloudLoginWidget::anmelden);
}

QString vnCloudLoginWidget::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

void vnCloudLoginWidget::preSetUsername(const QString& name, bool, const QString&)
{
    m_user->setText(name);
    m_password->setFocus();
}

QWidget* vnCloudLoginWidget::firstFocusWidget() const
{
    return m_user->text().isEmpty() ? m_user : m_password;
}

void vnCloudLoginWidget::anmelden()
{
    const QString user = m_user->text().trimmed();
    if (user.isEmpty() || m_password->text().isEmpty()) {
        showMessage(QStringLiteral("Bitte geben Sie Benutzername und Passwort ein."));
        return;
    }
    m_button->setEnabled(false);
    const vnCloudAccessError error = vnCloudAccessManager::getInstance()->login(user, m_password->text());
    m_password->clear();
    m_button->setEnabled(true);
    if (!error.isOk()) {
        showMessage(QStringLiteral("Die Anmeldung ist fehlgeschlagen: ") + error.text());
        m_password->setFocus();
        return;
    }
    m_message->hide();
    emit loggedIn();
}

void vnCloudLoginWidget::showMessage(const QString& text)
{
    m_message->setText(text);
    m_message->show();
}
