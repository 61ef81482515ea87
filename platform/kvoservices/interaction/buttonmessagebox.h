#pragma once

#include "kvoservices/interaction/userinteraction.h"

#include <QHash>
#include <QMessageBox>

class QCheckBox;

namespace KvoServices {

// The box of a message or question: its title, text (HTML), icon, the
// request's buttons in order and its check box. A text taller than half the
// screen scrolls inside the box: Qt sizes a message box to its whole text,
// and a long one would make the box taller than the screen.
class ButtonMessageBox : public QMessageBox
{
public:
    explicit ButtonMessageBox(const UserRequest& request);

    // The button clicked and the check box, once the box has closed.
    UserAnswer answer() const;

private:
    void scrollTallText();

    QHash<QAbstractButton*, int> m_values;
    QCheckBox* m_checkBox = nullptr;
};

} // namespace KvoServices
