#pragma once

class QWidget;

namespace KvoServices {

// Where the dialogs of the services library belong.
class DialogHelper
{
public:
    // The parent for a new dialog: the modal dialog that is open, else the
    // program's main widget; null when there is neither.
    static QWidget* getDialogParent();

    // The program's main widget (the application object sets it); null when
    // there is none.
    static QWidget* mainWidget();
    static void setMainWidget(QWidget* widget);
};

} // namespace KvoServices
