#pragma once

#include <QList>
#include <QString>

class EuroType;
struct KVO_QlhWebPortalBmgZeile;

// Access to the association's web portal through its portal component, the
// program "QLHWebPortal" in the program's folder: one exchange writes the
// request file, starts the component with the action, the login and the
// file names, waits for its end and reads the answer file. Each main-window
// operation of the portal makes one on its stack, so login and password live
// for that operation only; the password reaches the component on its
// standard input, never on its command line, and is never logged.
class KVO_QlhWebPortal
{
public:
    // How long an exchange waits for the component to start and to end.
    struct TimeLimits
    {
        int startMs = 5000;
        int finishMs = 60000;
    };
    static TimeLimits timeLimits();
    // Tests shorten the waits; the defaults come back with TimeLimits().
    static void setTimeLimits(const TimeLimits& limits);

    // The component's answer is read whole up to this size.
    static constexpr qint64 kMaxAnswerBytes = 64 * 1024 * 1024;

    // The component's file; the exchange files' names for a time stamp.
    static QString componentPath();
    static QString requestPath(const QString& stamp);
    static QString answerPath(const QString& stamp);
    static QString logPath();

    // Asks for login and password in the login box, prefilled with the last
    // login and the saved password, and keeps them for this object; the
    // login and the save choice go to the options, the password to the
    // user's credential store (an empty one when it is not to be saved).
    // False, storing nothing, when the user cancels.
    bool login();

    QString loginName() const { return m_login; }
    void setLogin(const QString& login) { m_login = login; }
    void setPassword(const QString& password) { m_password = password; }

    // One exchange of the action ("MGImport", "MGExport"); newMember asks
    // the portal for a new member ("-n"). True when an answer without an
    // error element came back; otherwise *error holds the text for the user.
    // *answer holds the answer whenever one was read. False at once, touching
    // nothing, when answer or error is missing.
    bool callPortal(const QString& action, const QString& request, QString* answer, QString* error,
                    bool newMember);
    // The last error came from the portal's answer ("ERROR", "Msg"): its text
    // is shown as written, never expanded.
    bool lastErrorFromPortal() const { return m_errorFromPortal; }

    // Takes a portal member into the case: login, lookup, the choice among
    // several members, the differences to tick and the write. True when the
    // difference dialog was shown, whatever the user chose there.
    bool importMitglied();

    // Sends the case's member to the portal: the reference number first
    // (a new case gets one and must then be saved), login, the fee basis
    // the user confirms, the lookup with its comparison, and the member as
    // an update, a chosen candidate or a new member. A member number the
    // portal gives is taken over while the case has none. True only when
    // the portal confirmed the export.
    bool exportMitglied();

    // The membership-fee basis of the active case's tax year from the case
    // and its tax computation (no login needed): `lines` receives every
    // amount that went into it, `rental` says whether rental income counted.
    static EuroType berechneBMG(bool& rental, QList<KVO_QlhWebPortalBmgZeile>& lines);

private:
    // The error of a failed exchange (callPortal) in an error box.
    void showExchangeError(const QString& error) const;

    QString m_login;
    QString m_password;
    bool m_errorFromPortal = false;
    // Why the last answer could not be read, and its file, for the message.
    QString m_answerProblem;
    QString m_answerProblemFile;
};
