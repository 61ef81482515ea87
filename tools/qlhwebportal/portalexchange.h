#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class PortalStore;
class QIODevice;

// One exchange of the portal component, as the program starts it:
//
//   QLHWebPortal -a ACTION -b LOGIN -p - -i REQUEST -o ANSWER [-l LOG] [-n]
//
// "-p -" reads the password from the first line of standard input; a
// password on the command line is refused. Request and answer are
// Windows-1252. Actions:
//   MGExport  the member of the request's "MGNr"; all of the centre's members
//             for an empty request, an empty "MG" or an empty "MGNr"
//   MGImport  updates the member of the request's "MGNr"; without one, "-n"
//             creates a member with a new number, else the answer lists the
//             candidates with the same surname and birth date
//             ("MGListeMatching")
// A wrong login, an unreadable request or an unknown action answer "ERROR".
struct ExchangeArguments
{
    QString action;
    QString login;
    QString password;
    QString requestPath;
    QString answerPath;
    QString logPath;
    bool newMember = false;
};

// For tests: the environment variable FENU_QLHPORTAL_FAULT holds faults
// separated by ";": "sleep=MS" (before answering), "crash", "exit=N" (after
// answering), "noanswer" (no answer file), "empty" (an empty answer), "notxml", "nested=N" (members
// nested N levels deep), "error=TEXT" (an "ERROR" element), "msg=TEXT|TEXT" (an "Err" element with one "Msg" per text; "msg="
// gives "Err" alone). "error" and "msg" make one answer together.
struct PortalFaults
{
    int sleepMs = 0;
    bool crash = false;
    int exitCode = 0;
    bool noAnswer = false;
    bool empty = false;
    bool notXml = false;
    int nestedLevels = 0; // an answer of members nested this deep
    bool hasError = false;
    QString error;
    bool hasErr = false;
    QStringList messages;

    static PortalFaults fromText(const QString& text);
};

// Reads the arguments; the password from input (one line) for "-p -".
// False with the reason for a missing or unknown argument.
bool parseExchangeArguments(const QStringList& arguments, QIODevice* input, ExchangeArguments* parsed,
                            QString* error);

// The answer document (Windows-1252) to the request of the arguments.
QByteArray answerExchange(PortalStore& store, const ExchangeArguments& arguments, const QByteArray& request);

// Runs one exchange: reads the request file, writes the answer file (and,
// with a log path, a log line without the password); the process's exit code.
int runExchange(const ExchangeArguments& arguments, const PortalFaults& faults);
