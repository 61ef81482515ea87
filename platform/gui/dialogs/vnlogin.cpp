#include "gui/dialogs/vnlogin.h"

#include "kvoservices/interaction/userinteraction.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

vnLoginDialog::vnLoginDialog(QWidget* parent, const QString& title, const QString& loginLabel, bool offerSave)
    : QDialog(parent), m_login(new QLineEdit(this)), m_password(new QLineEdit(this)),
      m_save(new QCheckBox(tr("Anmeldedaten speichern"), this))
{
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_login->setObjectName(QStringLiteral("login"));
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setVisible(offerSave);

    auto* form = new QFormLayout;
    form->addRow(loginLabel, m_login);
    form->addRow(tr("Passwort:"), m_password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_save);
    layout->addWidget(buttons);
}

void vnLoginDialog::setValues(const QString& login, const QString& password, bool save)
{
    m_login->setText(login);
    m_password->setText(password);
    m_save->setChecked(save);
    (login.isEmpty() ? m_login : m_password)->setFocus();
}

QString vnLoginDialog::login() const { return m_login->text().trimmed(); }

QString vnLoginDialog::password() const { return m_password->text(); }

bool vnLoginDialog::save() const { return m_save->isChecked(); }

int getLogin(QWidget* parent, QString& login, QString& password, int& save, const QString& title,
             const QString& loginLabel, bool offerSave)
{
    vnLoginDialog dialog(parent, title, loginLabel, offerSave);
    dialog.setValues(login, password, save != 0);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
        return 0;
    login = dialog.login();
    password = dialog.password();
    save = dialog.save() ? 1 : 0;
    return 1;
}
