/*
 * One form serves both the log-in and the creation of an account, and m_createMode says which.
 * Buttons and shortcuts lead to anmelden() or kontoAnlegen(), which check the input through
 * enteredUser(), call the access manager and then either show its reason or emit loggedIn. The
 * password fields are emptied after each attempt and each change of mode. setCreateMode() also
 * hides the message, so a text to be seen has to be shown after it.
 */
#include "gui/cloud/vncloudloginwidget.h"

#include "core/cloud/vncloudaccessmanager.h"
#include "core/macro/macrotext.h"
#include "gui/util/steadyunderclick.h"
#include "widgets/label/kvolabel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const char* const kLoginHeading = "Bei $TR(TOLM_WEB) anmelden";
const char* const kCreateHeading = "Neues Konto für $TR(TOLM_WEB)";

} // namespace

// The int argument is not used. The widgets are created in the initializer list, so the body can
// set them up and lay them out in any order.
vnCloudLoginWidget::vnCloudLoginWidget(int, QWidget* parent)
    : QWidget(parent),
      m_user(new QLineEdit(this)),
      m_password(new QLineEdit(this)),
      m_repeat(new QLineEdit(this)),
      m_form(new QFormLayout),
      m_heading(new KVO::Label(vn_replaceMacroText(QString::fromUtf8(kLoginHeading)), this)),
      m_message(new QLabel(this)),
      m_button(new QPushButton(QStringLiteral("Anmelden"), this)),
      m_createButton(new QPushButton(QStringLiteral("Konto anlegen"), this))
{
    setObjectName(QStringLiteral("vnCloudLoginWidget"));
    m_heading->setObjectName(QStringLiteral("loginHeading"));
    m_user->setObjectName(QStringLiteral("userName"));
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_repeat->setObjectName(QStringLiteral("passwordRepeat"));
    m_repeat->setEchoMode(QLineEdit::Password);
    m_user->setMinimumWidth(240);
    m_message->setObjectName(QStringLiteral("loginMessage"));
    // The storage's reason is shown as written.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    // A line of room stays for the message, so the fields do not move when it
    // comes or goes.
    m_message->setMinimumHeight(m_message->fontMetrics().lineSpacing());
    // A hidden widget normally gives up its place in the layout, whatever its minimum height, so
    // the policy has to keep the room.
    QSizePolicy keepRoom = m_message->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_message->setSizePolicy(keepRoom);
    m_message->hide();
    m_button->setObjectName(QStringLiteral("loginButton"));
    m_createButton->setObjectName(QStringLiteral("createAccountButton"));
    // Enter and Return are the form's shortcuts; the buttons are no dialog default.
    m_button->setAutoDefault(false);
    m_createButton->setAutoDefault(false);

    m_form->addRow(QStringLiteral("Benutzername"), m_user);
    m_form->addRow(QStringLiteral("Passwort"), m_password);
    m_form->addRow(QStringLiteral("Passwort wiederholen"), m_repeat);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_createButton);
    buttons->addWidget(m_button);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(m_heading);
    layout->addLayout(m_form);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
    // In the form for a new account the button leads back to the log-in.
    connect(m_button, &QPushButton::clicked, this, [this] { m_createMode ? setCreateMode(false) : anmelden(); });
    connect(m_createButton, &QPushButton::clicked, this, &vnCloudLoginWidget::kontoAnlegen);
    // Enter and Return log in (or add the account) wherever the form is shown.
    for (const Qt::Key key : {Qt::Key_Enter, Qt::Key_Return}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // anmelden() passes on to kontoAnlegen() in create mode, so one connection serves both
        // forms.
        connect(shortcut, &QShortcut::activated, this, &vnCloudLoginWidget::anmelden);
    }
    // Comes after the rows were added, because it looks up the label of the repeat row in the form
    // layout.
    setCreateMode(false);
    // A longer message or the repeat row that comes or goes never moves a field being clicked.
    new SteadyUnderClick(this);
}

// isHidden() reports the explicit hide(), not whether the widget is on screen, so a message set
// before the window is shown is returned too.
QString vnCloudLoginWidget::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

// A name that is not editable is fixed for this log-in, so creating another account is not offered
// either. The focus goes to the name only when it is empty and can be typed, otherwise to the
// password.
void vnCloudLoginWidget::preSetUsername(const QString& name, bool editable)
{
    m_user->setText(name);
    m_user->setReadOnly(!editable);
    m_createButton->setVisible(editable);
    (editable && name.isEmpty() ? m_user : m_password)->setFocus();
}

void vnCloudLoginWidget::setCreateMode(bool create)
{
    m_createMode = create;
    m_repeat->setVisible(create);
    // Hiding the field does not hide its label, which would otherwise stay alone in the row.
    if (QWidget* label = m_form->labelForField(m_repeat))
        label->setVisible(create);
    m_heading->setText(vn_replaceMacroText(QString::fromUtf8(create ? kCreateHeading : kLoginHeading)));
    m_button->setText(create ? QStringLiteral("Zur Anmeldung") : QStringLiteral("Anmelden"));
    m_message->hide();
    clearPasswords();
}

QWidget* vnCloudLoginWidget::firstFocusWidget() const
{
    return m_user->text().isEmpty() ? m_user : m_password;
}

// Logs in with the entered data, or hands over to kontoAnlegen() in create mode. When
// enteredUser() returns an empty name it has already shown the message, so nothing more is said
// here.
void vnCloudLoginWidget::anmelden()
{
    if (m_createMode)
        return kontoAnlegen();
    const QString user = enteredUser();
    if (user.isEmpty())
        return;
    m_button->setEnabled(false);
    const vnCloudAccessError error = vnCloudAccessManager::getInstance()->login(user, m_password->text());
    // The passwords go whether or not the log-in worked; after a refusal the user types only the
    // password again, as the name stays.
    clearPasswords();
    m_button->setEnabled(true);
    if (!error.isOk()) {
        showMessage(QStringLiteral("Die Anmeldung ist fehlgeschlagen: ") + error.text());
        m_password->setFocus();
        return;
    }
    m_message->hide();
    emit loggedIn();
}

// Works in two steps. The first call only opens the form for a new account: a name "anna" already
// typed stays, the password does not. The next call checks the input and creates the account.
void vnCloudLoginWidget::kontoAnlegen()
{
    if (!m_createMode) {
        setCreateMode(true);
        return;
    }
    const QString user = enteredUser();
    if (user.isEmpty())
        return;
    // Compared before the storage is asked, since a mistyped password would otherwise become the
    // new account's password.
    if (m_password->text() != m_repeat->text()) {
        clearPasswords();
        showMessage(QStringLiteral("Die beiden Passwörter stimmen nicht überein."));
        m_password->setFocus();
        return;
    }
    m_createButton->setEnabled(false);
    const vnCloudAccessError error = vnCloudAccessManager::getInstance()->createAccount(user, m_password->text());
    clearPasswords();
    m_createButton->setEnabled(true);
    if (!error.isOk()) {
        showMessage(QStringLiteral("Das Konto wurde nicht angelegt: ") + error.text());
        m_password->setFocus();
        return;
    }
    // Back to the log-in form before the signal, so listeners find the widget in its starting
    // state.
    setCreateMode(false);
    emit loggedIn();
}

// Returns the name without outer blanks, so " anna " gives "anna" and blanks alone count as empty.
// The password is taken as typed, blanks included. An empty result means that the input was
// incomplete, the passwords are cleared and the user has been told.
QString vnCloudLoginWidget::enteredUser()
{
    const QString user = m_user->text().trimmed();
    if (user.isEmpty() || m_password->text().isEmpty()) {
        clearPasswords();
        showMessage(QStringLiteral("Bitte geben Sie Benutzername und Passwort ein."));
        return QString();
    }
    return user;
}

void vnCloudLoginWidget::clearPasswords()
{
    m_password->clear();
    m_repeat->clear();
}

// The message stays until a successful log-in or a change of mode hides it, or another text
// replaces it.
void vnCloudLoginWidget::showMessage(const QString& text)
{
    m_message->setText(text);
    m_message->show();
}
