#pragma once

#include "widgets/overview/overviewbutton.h"

#include <QIcon>

// The framework's large action button of overview pages (the start centre's
// "Neu", "Öffnen", ...): the widget kit's overview button with its text as
// the title. The style flag chooses the framed card (on) or the flat look.
class vnUebersichtsButton : public KVO::OverviewButton
{
    Q_OBJECT

public:
    vnUebersichtsButton(const QString& text, QWidget* parent, bool framed);

    // The icon at the size of such buttons.
    void setIcon(const QIcon& icon);
};
