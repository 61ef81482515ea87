#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;

// The login box of online portals: a login, a hidden password and the
// choice to save both. Its fields carry object names ("login", "password",
// "save") that scripted answers fill.
class vnLoginDialog : public QDialog
{
    Q_OBJECT

public:
    vnLoginDialog(QWidget* parent, const QString& title, const QString& loginLabel, bool offerSave);

    void setValues(const QString& login, const QString& password, bool save);
    QString login() const;
    QString password() const;
    bool save() const;

private:
    QLineEdit* m_login;
    QLineEdit* m_password;
    QCheckBox* m_save;
};

// Shows the login box through the user-interaction seam with the values
// given and, when confirmed, writes the edited values back; 1 when confirmed,
// 0 when cancelled (the values then stay). offerSave shows the save choice.
int getLogin(QWidget* parent, QString& login, QString& password, int& save, const QString& title,
             const QString& loginLabel, bool offerSave);
