#pragma once

#include "widgets/overview/overviewbutton.h"

// A folder of the open dialog's "Computer" page: the folder's name as its
// title and, where the title is only the last part, the whole path below it
// (bottom text). Both are shown as plain text.
class OrdnerButton : public KVO::OverviewButton
{
    Q_OBJECT

public:
    OrdnerButton(const QString& title, QWidget* parent);

    void setBottomText(const QString& text);
    QString bottomText() const { return description(); }
};
