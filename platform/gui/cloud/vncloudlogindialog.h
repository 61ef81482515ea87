#pragma once

class QWidget;

// The log-in to the online storage for operations that need an account.
class vnCloudLoginDialog
{
public:
    // Asks for the log-in when no account is logged in; true when one is
    // logged in afterwards.
    static bool showIfNeed(QWidget* parent);
    // The storage's service answers; otherwise the user is told and the
    // answer is false.
    static bool checkCloudApi(QWidget* parent);
};
