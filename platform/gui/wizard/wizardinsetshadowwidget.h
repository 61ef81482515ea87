#pragma once

#include <QWidget>

namespace KVO {

// The background of a wizard's options column: a faint shadow, 3 pixels
// wide, along its left edge, as if the column lay below the page beside it.
class WizardInsetShadowWidget : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace KVO
