#include "imports/booking/turnovers.h"

#include "banking/bankingcategories.h"
#include "banking/bookingrules.h"

int convertHbsQif2STB(const HbsQifBuchungListe& bookings, QList<UmsatzSatz>& records, int importType)
{
    const QString source = QStringLiteral("import-%1").arg(importType);
    for (const HbsQifBuchung& booking : bookings) {
        QString category = booking.category();
        if (!BankingCategories::find(category)) {
            const BookingRuleMatch match =
                BookingRules::builtIn().categorise(booking.amount(), booking.name(), {booking.memo()}, category);
            category = match.relevant ? match.categoryId : QString();
        }
        records.append({source, booking.account().isEmpty() ? QStringLiteral("Import") : booking.account(),
                        booking.key(),
                        booking.date(), booking.amount(), booking.name(), booking.memo(), category});
    }
    return bookings.size();
}
