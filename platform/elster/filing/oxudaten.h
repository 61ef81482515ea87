#pragma once

#include <QString>

namespace KVO {

// The state of a filing through the maker's user account (the OXU filing)
// of one partner, as the case keeps it in its properties
// "AbgabeAbgabeOXUDatenStpfl" / "AbgabeAbgabeOXUDatenGatte" (this JSON) and
// "AbgabeAbgabeOXUZelkkontoStpfl" / "...Gatte" (the account's name):
//
//   {"owner": <0 the taxpayer | 1 the spouse>,
//    "account": <the user account the filing went through>,
//    "status": <0 none | 1 prepared | 2 sent, waiting for the tax office |
//               3 done>}
//
// No filing goes through a user account in this program (kvo_isOXUPossible
// is false), so a case holds such data only when another program wrote it.
class OXUDaten
{
public:
    enum Status { None = 0, Prepared = 1, Pending = 2, Done = 3 };

    // Reads the JSON of the owner index; false (and nothing read) for text
    // that is no such object or belongs to the other partner.
    bool fromJSON(int owner, const QString& json);
    // The status of the filing when it went through that account, else None.
    int getStatus(int owner, const QString& account) const;

private:
    int m_owner = -1;
    QString m_account;
    int m_status = None;
};

} // namespace KVO

// Whether the owner (1 the taxpayer, 2 the spouse, 3 both) may file through
// the maker's user account, and with which returns (income tax, VAT, trade
// tax, profit statement, VAT advance returns). No filing goes through a user
// account here: false, every output false. The outputs may be null.
bool kvo_isOXUPossible(int owner, bool* est, bool* ust, bool* gewst, bool* euer, bool* ustva);
