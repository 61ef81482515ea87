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
    // The state of a filing through the account: 1 while it is still being
    // sent. None is ever sent here: 0. The arguments are not read.
    int oxuGetSendResult(int besitzer, const QString& accountId, bool quiet);

private:
    QWidget* m_parent;
    QString m_logFile;
};

// Where the set-up of the user account was started from; 0 the main window.
enum OXUEinrichtungStartpoint { OXUEinrichtungHauptfenster = 0 };

// The set-up of filing through the user account: not offered in this
// program, which it says in one sentence. The start point is not read.
void startOXUEinrichtung(QWidget* parent, OXUEinrichtungStartpoint startPoint);
