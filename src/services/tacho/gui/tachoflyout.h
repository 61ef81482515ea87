#pragma once

#include <QFrame>

class QWidget;

namespace KvoServices {
class KvoOverviewPage;
}

namespace KVO {

class Button;
class Flyout;
class IconButton;
class TachoData;

// Opens the tax meter as a fly-out with the main window as parent. It points
// at the tax-meter button (the side panel's "vnZuduzuRuzarTool", else the
// toolbar's "vnZuduzuRuzarButton") when that is visible, and opens over the
// work area without a pointer otherwise. Every call builds a new fly-out,
// which deletes itself when closed. The main window's string command
// "vnTachoOpen" calls it.
void openTachoFlyout(QWidget* parent);

// The content of the tax meter's fly-out: a heading, the meter of the
// program mode (profit, VAT, trade tax, else income tax) as an overview
// page in a scroll area, and a row with help and the switches of the
// planning mode (income tax only).
class tachoContentWidget : public QFrame
{
    Q_OBJECT

public:
    explicit tachoContentWidget(Flyout* flyout);

    // Shows the buttons that fit the mode and the option "PlanspielModus".
    void updatePlanspielButtons();

    // The meter of the current program mode.
    static TachoData* meterForMode();

public slots:
    void planspielAnClicked();
    void planspielAusClicked();
    void hilfeClicked();

private:
    // Hides the fly-out and closes it (it deletes itself), then posts the
    // planning-mode command to the main window.
    void leaveForCommand(unsigned command);

    KvoServices::KvoOverviewPage* m_page;
    Button* m_einschalten;
    Button* m_beenden;
    IconButton* m_hilfe;
    Flyout* m_flyout;
};

} // namespace KVO
