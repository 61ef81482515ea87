#pragma once

#include "gui/cloud/vnclouddialog.h"

class vnCloudLoginWidget;

// The log-in dialog of the online case storage: the storage's log-in form
// (with "Konto anlegen") and "Abbrechen". It closes accepted once logged in;
// a refusal keeps it open with the reason.
class vnCloudLoginDialog : public vnCloudDialog
{
    Q_OBJECT

public:
    explicit vnCloudLoginDialog(QWidget* parent);

    void preSetUsername(const QString& name, bool editable);
    vnCloudLoginWidget* loginWidget() const { return m_login; }

    // Whether the program offers the storage; when not, the user is told so.
    static bool checkCloudApi(QWidget* parent);
    // Asks for the log-in while the storage is offered and nobody is logged
    // in; true when someone is logged in afterwards.
    static bool showIfNeed(QWidget* parent);

private:
    vnCloudLoginWidget* m_login;
};
