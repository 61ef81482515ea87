#pragma once

#include <QString>

#include <functional>

class QWidget;
class kvoElsterSteuerbescheidData;

namespace KVO {

// What the notice download reaches beyond the case: the ELSTER download,
// the log-in to the maker's user account and the account's notice fetch.
// Tests replace them; an empty function is the built-in one.
struct BescheidDownloadRoutes
{
    std::function<bool(QWidget* parent, const kvoElsterSteuerbescheidData& request)> elster;
    // Logged in to the user account after the log-in dialog where needed;
    // the account's id and name.
    std::function<bool(QWidget* parent, QString* accountId, QString* accountName)> login;
    std::function<int(QWidget* parent, const QString& logFile, int owner, const QString& accountId,
                      const QString& caseId)>
        account;
};

// The assessment notice check wizard. Of it only the download of new
// assessment notices is reached yet.
class BescheidpruefungWizard
{
public:
    // Fetches the new assessment notices of the active case for the owner
    // (2 the spouse when the persons filed separately; otherwise both or the
    // taxpayer): through ELSTER for the filings made there, through the
    // maker's user account when the case was filed there. True when either
    // route added a notice; then the frozen program value of the check is
    // reset, so that the next check compares the new notice with the
    // return as it is. In a sample case it says that there is no new
    // notice.
    static bool downloadElsterBescheid(int owner);

    // Replaces the routes (tests); returns the routes before.
    static BescheidDownloadRoutes setDownloadRoutes(const BescheidDownloadRoutes& routes);
};

} // namespace KVO
