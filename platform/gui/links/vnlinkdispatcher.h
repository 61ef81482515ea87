#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>

class QUrl;

// Where the HTML that holds a link came from. Only text the program made
// itself may call the main window; downloaded text and text from a case
// file never do.
enum class LinkOrigin { Program, Outside };

// The one handler of the links in shown HTML:
//   "slot:///main/<slot>(QString=<text>)"  calls the slot of the common main
//        widget with the text, queued, when the slot is on the allow-list,
//        the link came from the program and the text's parentheses pair up;
//        the link is percent-decoded once, before any of this is checked;
//   "vndlg://<dialog path>"  opens that form of the form catalogue (program
//        text only; any other path is refused);
//   "help:///<page>"  a page of the program's help (":/help/<page>", a
//        relative path of letters, digits, "_" and "-" ending in ".html";
//        program text only), opened through the main window's help call
//        showHelp(QString); while the window has none, the user is told that
//        the help is not available yet and the link counts as not taken;
//   "action:///<start-page command>"  calls the main window's
//        backstageAction with the command, queued (program text only, its
//        parentheses paired up);
//   "action:///Backstage.Modi(<mode>).OpenLastProject(<n>)" and
//   "vnaction:///Modi(<mode>).OpenLastProject(<n>)"  open entry n of the
//        recent-files list (RecentProjectList) when its mode is the link's
//        and its file exists, as the start-page command
//        "Backstage.Modi(<mode>).openlastproject(<hash of its path>)";
//        otherwise the link is stale: nothing opens and the start page is
//        built anew (program text only);
//   "mbrbrowser:///<id>"  opens the program's sample letter of that id
//        read-only (KVO::PatternLetter; program text only);
//   "mbrbrowser:///<kind>/<id>"  the same for the letter of that kind
//        (from 30 on the help association's own letters, by their place in
//        its folder), as the sample-letter lists write it;
//   "http", "https"  open in the desktop's browser (kvo_openAddress);
//   "mailto"  opens the mail program with recipients, subject and body only.
// Anything else is refused and logged.
class vnLinkDispatcher
{
public:
    // True when the link was taken (the call may still run later).
    static bool dispatch(const QString& link, LinkOrigin origin);
    static bool dispatch(const QUrl& link, LinkOrigin origin);

    static void allowSlot(const QByteArray& name);
    static bool isSlotAllowed(const QByteArray& name);
};

// Puts main-window slots on the link allow-list before main runs:
//   static const vnLinkSlotRegistration slots{"backstageAction", ...};
struct vnLinkSlotRegistration
{
    vnLinkSlotRegistration(std::initializer_list<const char*> names);
};
