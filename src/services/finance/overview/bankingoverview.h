#pragma once

#include "widgets/dialog/kvodialog.h"

#include "accounts/booking/booking.h"

#include <QPointer>
#include <memory>

namespace KvoServices {
class DarkenWidgetRAII;
}

namespace KVO {

class BookingOverviewMainpage;

// The booking overview: a window-modal window over the main window, which it
// darkens, with the case's bank bookings by tax category. It deletes itself
// when closed; the main window then recounts its unassigned bookings.
class BankingOverview : public Dialog
{
    Q_OBJECT

public:
    BankingOverview(QWidget* mainWindow, QWidget* parent);
    ~BankingOverview() override;

    // Opens the overview without waiting; the window to darken, then the parent.
    static BankingOverview* showBankingOverview(QWidget* mainWindow, QWidget* parent);

    BookingOverviewMainpage* mainpage() const;

    static const char* const GeometryKey;

signals:
    void rebuildRequest();

public slots:
    void onShowBankingSetupRequest();
    void onSynchronizeRequest();
    void rebuild();
    void onHelpClicked(const QString& page);
    void slotBookingChanged(const KVO::Booking& booking);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildUi();
    void createMainpage();
    void loadStyleSheet();
    void callMainWindow(const char* slot);

    QWidget* m_content = nullptr;
    QPointer<BookingOverviewMainpage> m_mainpage;
    QPointer<QWidget> m_mainWindow;
    std::unique_ptr<KvoServices::DarkenWidgetRAII> m_darkened;
};

} // namespace KVO
