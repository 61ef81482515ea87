#pragma once

class QWidget;

// The log-in to the online storage's interface.
class vnCloudLoginDialog
{
public:
    // Whether the online interface may be used (the user is logged in and
    // agreed); the log-in is not built yet, so it may not: false.
    static bool checkCloudApi(QWidget* parent);
};
