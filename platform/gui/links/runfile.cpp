/*
 * Checks what may be passed to the desktop, starts a hand-off for what passes and turns a later
 * failure into a message. The open functions refuse and log what does not fit, then build a
 * DesktopHandOff and give it to kvo_handOver, which reports through tellFailure. A file that fails
 * can lead from there into kvo_showInGraphicalShell and so to a second hand-off, for its folder.
 * The opener set for tests is shared state: runFile, kvo_openOwnFile and kvo_showInGraphicalShell
 * ask it first or after their checks, kvo_openAddress does not.
 */
#include "gui/links/runfile.h"

#include "base/log/vnlog.h"
#include "core/cloud/kontolupesetuplauncher.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "gui/application/vncommonapplication.h"
#include "gui/links/desktophandoff.h"
#include "kvoservices/message/message.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace {

using Outcome = DesktopHandOff::Outcome;
using KvoServices::MessageText;

std::function<bool(const QString&)>& openerForTests()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

// "PDF-Dateien", or the file itself when its name has no suffix.
MessageText fileNotOpened(Outcome outcome, const QString& path)
{
    // Only the part after the last dot counts: "archiv.tar.gz" is reported as "GZ-Dateien".
    const QString suffix = QFileInfo(path).suffix().toUpper();
    MessageText text;
    if (outcome == Outcome::NoApplication)
        text = suffix.isEmpty() ? MessageText(QStringLiteral("Auf diesem Computer ist kein Programm eingerichtet, das "
                                                             "diese Datei öffnet."))
                                : MessageText(QStringLiteral("Auf diesem Computer ist kein Programm eingerichtet, das "
                                                             "%1-Dateien öffnet."))
                                      .arg(suffix);
    else
        text = suffix.isEmpty()
                   ? MessageText(QStringLiteral("Das Programm für diese Datei hat sie nicht geöffnet."))
                   : MessageText(QStringLiteral("Das Programm für %1-Dateien hat die Datei nicht geöffnet.")).arg(suffix);
    return text.followedBy(QStringLiteral("Sie können die Datei selbst öffnen."), QStringLiteral(" ")).withFileName(path);
}

MessageText addressNotOpened(Outcome outcome, const QUrl& address)
{
    const bool mail = address.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
    const QString shown = mail ? address.path() : address.toString(QUrl::FullyEncoded);
    if (mail)
        return MessageText(outcome == Outcome::NoApplication
                               ? QStringLiteral("Auf diesem Computer ist kein E-Mail-Programm eingerichtet.\nDie "
                                                "E-Mail-Adresse: %1")
                               : QStringLiteral("Das E-Mail-Programm hat keine neue E-Mail angelegt.\nDie E-Mail-Adresse: "
                                                "%1"))
            .arg(shown);
    return MessageText(outcome == Outcome::NoApplication
                           ? QStringLiteral("Auf diesem Computer ist kein Internetbrowser eingerichtet. Sie können die "
                                            "Adresse selbst öffnen:\n%1")
                           : QStringLiteral("Der Internetbrowser hat die Adresse nicht geöffnet. Sie können sie selbst "
                                            "öffnen:\n%1"))
        .arg(shown);
}

// Tells the user what did not open; a file comes with the choice to show
// its folder.
void tellFailure(DesktopHandOff::Kind kind, Outcome outcome, const QString& target, QWidget* parent)
{
    using KVO::DialogButton;
    switch (kind) {
    case DesktopHandOff::Kind::File:
        // Choosing the folder may start a hand-off of its own. If that fails too, it arrives in
        // the Folder case below, which offers no further choice, so the messages cannot go round
        // in a circle.
        if (KvoServices::Message::askLabelled(parent, KvoServices::MessageIcon::Warning, QStringLiteral("Datei öffnen"),
                                              fileNotOpened(outcome, target),
                                              {{DialogButton::Yes, QStringLiteral("Ordner anzeigen")},
                                               {DialogButton::Ok, DialogButton::label(DialogButton::Ok)}},
                                              DialogButton::Ok, DialogButton::Ok)
            == DialogButton::Yes)
            kvo_showInGraphicalShell(target);
        return;
    case DesktopHandOff::Kind::Folder:
        KvoServices::Message::ask(
            parent, KvoServices::MessageIcon::Warning, QStringLiteral("Ordner öffnen"),
            MessageText(outcome == Outcome::NoApplication
                            ? QStringLiteral("Auf diesem Computer ist kein Dateimanager eingerichtet, der Ordner öffnet.")
                            : QStringLiteral("Der Dateimanager hat den Ordner nicht geöffnet."))
                .followedBy(MessageText(QStringLiteral("Ordner: %1")).arg(QDir::toNativeSeparators(target))),
            DialogButton::Ok, DialogButton::Ok, DialogButton::Ok);
        return;
    case DesktopHandOff::Kind::Address:
        // The target is the encoded text that forAddress made, so it is read back as encoded;
        // taking it as plain text could change its percent sequences.
        KvoServices::Message::ask(parent, KvoServices::MessageIcon::Warning, QStringLiteral("Adresse öffnen"),
                                  addressNotOpened(outcome, QUrl::fromEncoded(target.toLatin1())), DialogButton::Ok,
                                  DialogButton::Ok, DialogButton::Ok);
        return;
    case DesktopHandOff::Kind::Mail:
        // The caller of a mail asks its own question.
        return;
    }
}

} // namespace

void kvo_handOver(DesktopHandOff* handOff, QWidget* parent)
{
    // The helper may take many seconds to end, and the window can be closed meanwhile. The guarded
    // pointer then becomes null and the message appears without a parent instead of over a deleted
    // widget.
    const QPointer<QWidget> shownOver(parent ? parent : vnCommonApplication::appMainWidget(false));
    // Connected before start, because start can emit finished before it returns. The raw pointer
    // is valid inside the lambda: the hand-off emits the signal itself and asks for its deletion
    // only by deleteLater.
    QObject::connect(handOff, &DesktopHandOff::finished, [handOff, shownOver](Outcome outcome) {
        if (outcome != Outcome::Opened && outcome != Outcome::Running)
            tellFailure(handOff->kind(), outcome, handOff->target(), shownOver);
    });
    handOff->start();
}

void setRunFileOpenerForTests(std::function<bool(const QString& file)> opener)
{
    openerForTests() = std::move(opener);
}

bool runFile(const QString& file, int, const QString&)
{
    // Tests get the text as it came, ahead of every check, so this branch also covers addresses
    // that would be refused below.
    if (openerForTests())
        return openerForTests()(file);
    if (KontolupeSetupLauncher::isSetupAddress(file)) {
        // hasInstance comes first, so getInstance is called only when there is a manager. Without
        // a login the launcher gets an empty account name.
        const bool loggedIn = vnCloudAccessManager::hasInstance() && vnCloudAccessManager::getInstance()->isLoggedIn();
        return KontolupeSetupLauncher::start(loggedIn ? vnCloudAccessManager::getInstance()->accountName() : QString());
    }
    // A folder of the computer opens in the file manager; a file or a
    // program never does.
    const QFileInfo local(file);
    // Relative paths are left out, since their meaning depends on the current directory. An
    // existing file such as "/tmp/a.pdf" falls through, has no scheme as a URL and ends in the
    // refusal.
    if (local.isAbsolute() && local.isDir()) {
        kvo_handOver(DesktopHandOff::forPath(local.absoluteFilePath()), nullptr);
        return true;
    }
    const QUrl url(file, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Strict parsing makes an address with an unescaped space invalid. "mailto" is refused here
    // although kvo_openAddress would take it.
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return kvo_openAddress(url);
    vn_logWarning(QStringLiteral("Nicht geöffnet (keine Internetadresse): %1").arg(file));
    return false;
}

bool kvo_openAddress(const QUrl& address, QWidget* parent)
{
    const QString scheme = address.scheme().toLower();
    // The scheme is compared in lower case against a fixed list, so "file:" and the program's own
    // link schemes stop here.
    if (!address.isValid()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))) {
        vn_logWarning(QStringLiteral("Nicht geöffnet (keine Internet- oder E-Mail-Adresse): %1").arg(address.toString()));
        return false;
    }
    kvo_handOver(DesktopHandOff::forAddress(address), parent);
    return true;
}

bool kvo_openOwnFile(const QString& path, QWidget* parent)
{
    const QFileInfo file(path);
    // isFile is false for a folder as well as for a missing path. The check precedes the test
    // opener, so tests meet the same refusals as the desktop.
    if (!file.isAbsolute() || !file.isFile()) {
        vn_logWarning(QStringLiteral("Nicht geöffnet (keine vorhandene Datei): %1").arg(path));
        return false;
    }
    if (openerForTests())
        return openerForTests()(file.absoluteFilePath());
    kvo_handOver(DesktopHandOff::forPath(file.absoluteFilePath()), parent);
    return true;
}

bool kvo_showInGraphicalShell(const QString& path)
{
    const QFileInfo local(path);
    if (path.isEmpty() || !local.isAbsolute() || !local.exists()) {
        vn_logWarning(QStringLiteral("Nicht im Dateimanager gezeigt (keine vorhandene Datei): %1").arg(path));
        return false;
    }
    // For "/a/b.pdf" this is "/a", for the folder "/a/b" it is "/a/b" itself. The file manager is
    // asked below to show the item; only the test opener and the fallback use this folder.
    const QString folder = local.isDir() ? local.absoluteFilePath() : local.absolutePath();
    if (openerForTests())
        return openerForTests()(folder);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(local.absoluteFilePath()).toString()} << QString();
    // Blocks the caller for at most 3000 milliseconds. An error reply, a timeout or a missing
    // session bus all give another message type and lead to the fallback.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // With no parent given, a failure message goes over the main window.
    kvo_handOver(DesktopHandOff::forPath(folder), nullptr);
    return true;
}
