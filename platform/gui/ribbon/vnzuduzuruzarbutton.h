#pragma once

#include <QToolButton>

// The tax-meter button of the banner bar: it asks the main window for the
// tax meter (CommandId::TaxMeter).
class vnZuduzuRuzarButton : public QToolButton
{
    Q_OBJECT

public:
    explicit vnZuduzuRuzarButton(QWidget* parent = nullptr);
};
