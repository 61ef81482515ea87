#pragma once

#include <QWidget>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The log-in form of the online case storage: user name, password and a
// button; "Konto anlegen" turns it into the form for a new account (the
// password twice). The log-in goes to the storage client
// (vnCloudAccessManager), which checks the password against the digest the
// storage keeps; the form forgets the password (both fields) after every
// attempt and never logs it. A refused log-in stays on the form with the
// reason in words.
class vnCloudLoginWidget : public QWidget
{
    Q_OBJECT

public:
    // The look: 2 is the compact form inside a dialog page; others the same.
    vnCloudLoginWidget(int look, QWidget* parent);

    QString message() const;
    // The user name to start with; not editable keeps it as given.
    void preSetUsername(const QString& name, bool editable);
    // The form for a new account (a second password field) or the log-in.
    void setCreateMode(bool create);
    bool isCreateMode() const { return m_createMode; }
    // The field that takes the focus first.
    QWidget* firstFocusWidget() const;

public slots:
    // Logs in; in the form for a new account it adds the account (Enter and
    // Return come here).
    void anmelden();
    // In the log-in form: switches to the form for a new account. In that
    // form: adds the account to the storage and logs it in.
    void kontoAnlegen();

signals:
    void loggedIn();

private:
    // The user name, or empty after telling the user what is missing.
    QString enteredUser();
    void clearPasswords();
    void showMessage(const QString& text);

    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_repeat;
    QFormLayout* m_form;
    QLabel* m_heading;
    QLabel* m_message;
    QPushButton* m_button;
    QPushButton* m_createButton;
    bool m_createMode = false;
};
