#pragma once

#include <QToolButton>

// The tax-meter button of the banner bar: it asks the main window for the
// tax meter (command 3022).
class vnZuduzuRuzarButton : public QToolButton
{
    Q_OBJECT

public:
    explicit vnZuduzuRuzarButton(QWidget* parent = nullptr);
};
