#pragma once

#include <QString>

class QWidget;

// The e-filing functions over the maker's user account. No return is filed
// through a user account here (the account holds no returns and no
// notices), so the fetch of a notice finds none.
class kvoOXUTaxGui
{
public:
    // Statuses of oxuGetAssessment.
    enum Status { Ok = 0, KeineBescheide = 1, AnderesKonto = 4 };

    // logFile: the protocol of this fetch, the user's only; it holds no
    // secret (no password, no session).
    kvoOXUTaxGui(QWidget* parent, const QString& logFile);

    // Fetches the notices of the case from the account: here it writes the
    // protocol, says that the account holds no notices and answers
    // KeineBescheide.
    int oxuGetAssessment(int besitzer, const QString& accountId, const QString& caseId);

private:
    QWidget* m_parent;
    QString m_logFile;
};
