#pragma once

#include "widgets/flyout/flyout.h"
#include "widgets/flyout/tooltip.h"

// The small "i" button of the program's pages: a click shows its tool-tip
// info (a title and an HTML text) in a fly-out; a link in the text is
// followed by the program's link handler.
class vnInfoButton : public KVO::ToolTip
{
    Q_OBJECT

public:
    explicit vnInfoButton(QWidget* parent = nullptr);

    void setToolTipInfo(const QString& title, const QString& text);
};
