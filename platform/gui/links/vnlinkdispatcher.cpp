#include "gui/links/vnlinkdispatcher.h"

#include "base/log/vnlog.h"
#include "core/recent/kvodateixml.h"
#include "core/recent/recentprojectlist.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/help/fenuhelp.h"
#include "gui/letters/patternletter.h"
#include "gui/links/runfile.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "interview/formcatalog.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace {

QSet<QByteArray>& allowedSlots()
{
    static QSet<QByteArray> names;
    return names;
}

const QLatin1String slotPrefix("slot:///main/");
const QLatin1String dialogPrefix("vndlg://");
// A help link has two or three slashes before its page: both name the page.
const QLatin1String helpPrefix("help://");
const QLatin1String actionPrefix("action:///");
const QLatin1String vnActionPrefix("vnaction:///");
const QLatin1String letterPrefix("mbrbrowser:///");

bool refuse(const QString& link, const QString& reason)
{
    vn_logWarning(QStringLiteral("Link abgewiesen (%1): %2").arg(reason, link));
    return false;
}

// The text of a start-page command: its parentheses pair up, so that it can
// never close the slot call early and go on with a call of its own.
bool isBalanced(const QString& text)
{
    int depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth < 0)
            return false;
    }
    return depth == 0;
}

bool callSlot(const QString& link, LinkOrigin origin)
{
    static const QRegularExpression call(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\(QString=(.*)\\)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // Decoded once, before anything is matched: what is checked is what the
    // slot gets.
    const QString decoded = QUrl::fromPercentEncoding(link.mid(slotPrefix.size()).toUtf8());
    const QRegularExpressionMatch match = call.match(decoded);
    if (!match.hasMatch() || !isBalanced(match.captured(2)))
        return refuse(link, QStringLiteral("kein Slot-Aufruf"));
    if (origin != LinkOrigin::Program)
        return refuse(link, QStringLiteral("fremder Text"));
    const QByteArray name = match.captured(1).toLatin1();
    if (!vnLinkDispatcher::isSlotAllowed(name))
        return refuse(link, QStringLiteral("Slot nicht erlaubt"));
    vnCommonMainWindow* target = vnCommonApplication::commonMainWidget();
    if (!target)
        return refuse(link, QStringLiteral("kein Hauptfenster"));
    const QString argument = match.captured(2);
    // Queued: the slot may replace the page that holds the link.
    if (!QMetaObject::invokeMethod(target, name.constData(), Qt::QueuedConnection, Q_ARG(QString, argument)))
        return refuse(link, QStringLiteral("Slot unbekannt"));
    return true;
}

// A mail link keeps its recipients, subject and body; anything else (an
// attachment, further recipients by header) is dropped.
QUrl plainMailLink(const QUrl& link)
{
    QUrl mail(link);
    const QUrlQuery query(link);
    QUrlQuery kept;
    for (const auto& item : query.queryItems(QUrl::FullyEncoded)) {
        const QString key = item.first.toLower();
        if (key == QLatin1String("subject") || key == QLatin1String("body"))
            kept.addQueryItem(item.first, item.second);
    }
    mail.setQuery(kept.isEmpty() ? QString() : kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return mail;
}

bool openDialog(const QString& link, LinkOrigin origin)
{
    if (origin != LinkOrigin::Program)
        return refuse(link, QStringLiteral("fremder Text"));
    vnCommonMainWindow* target = vnCommonApplication::commonMainWidget();
    if (!target)
        return refuse(link, QStringLiteral("kein Hauptfenster"));
    const QString path = QUrl::fromPercentEncoding(link.mid(dialogPrefix.size()).toUtf8());
    // Only forms of the catalogue: a link never opens anything else.
    if (!FormCatalog::instance().bind(path).isValid())
        return refuse(link, QStringLiteral("kein Formular"));
    return QMetaObject::invokeMethod(target, "openDialog", Qt::QueuedConnection, Q_ARG(QString, path));
}

bool openHelp(const QString& link, LinkOrigin origin)
{
    if (origin != LinkOrigin::Program)
        return refuse(link, QStringLiteral("fremder Text"));
    QString page = QUrl::fromPercentEncoding(link.mid(helpPrefix.size()).toUtf8());
    if (page.startsWith(QLatin1Char('/')))
        page.remove(0, 1);
    if (!KVO::FenuHelp::isHelpPage(page))
        return refuse(link, QStringLiteral("keine Hilfeseite"));
    vnCommonMainWindow* target = vnCommonApplication::commonMainWidget();
    if (!target || target->metaObject()->indexOfMethod("showHelp(QString)") < 0)
        return refuse(link, QStringLiteral("kein Hauptfenster mit Hilfe"));
    return QMetaObject::invokeMethod(target, "showHelp", Qt::QueuedConnection, Q_ARG(QString, page));
}

bool startPageCommand(const QString& command)
{
    vnCommonMainWindow* target = vnCommonApplication::commonMainWidget();
    return target && QMetaObject::invokeMethod(target, "backstageAction", Qt::QueuedConnection, Q_ARG(QString, command));
}

// A recent-case button names the entry's position; the list may have changed
// since the page was made, so the entry is checked again.
bool openRecentEntry(const QString& link, quint32 mode, int position)
{
    const QString path = RecentProjectList::path(position);
    if (path.isEmpty() || RecentProjectList::mode(position) != mode || !QFileInfo::exists(path)) {
        if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
            factory->getCentralWidget()->refresh(0, 4, int(mode));
        return refuse(link, QStringLiteral("Eintrag der zuletzt verwendeten Dateien veraltet"));
    }
    return startPageCommand(QStringLiteral("Backstage.Modi(%1).openlastproject(%2)")
                                .arg(mode)
                                .arg(kvoDateiXmlEntry::filePathHash(path)));
}

bool runAction(const QString& link, int prefixLength, LinkOrigin origin)
{
    static const QRegularExpression recent(
        QStringLiteral("^(?:backstage\\.)?modi\\((\\d+)\\)\\.openlastproject\\((\\d+)\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    if (origin != LinkOrigin::Program)
        return refuse(link, QStringLiteral("fremder Text"));
    const QString command = QUrl::fromPercentEncoding(link.mid(prefixLength).toUtf8());
    const QRegularExpressionMatch match = recent.match(command);
    const bool fullForm = command.startsWith(QLatin1String("backstage."), Qt::CaseInsensitive);
    // The short form "vnaction:///" is only the recent-case button's.
    if (match.hasMatch() && (fullForm == (prefixLength == actionPrefix.size())))
        return openRecentEntry(link, match.captured(1).toUInt(), match.captured(2).toInt());
    if (prefixLength != actionPrefix.size() || !isBalanced(command))
        return refuse(link, QStringLiteral("kein Startseiten-Befehl"));
    return startPageCommand(command) || refuse(link, QStringLiteral("kein Hauptfenster"));
}

bool openLetter(const QString& link, LinkOrigin origin)
{
    if (origin != LinkOrigin::Program)
        return refuse(link, QStringLiteral("fremder Text"));
    static const QRegularExpression number(QStringLiteral("^(?:([0-9]{1,4})/)?([0-9]{1,9})$"));
    const QRegularExpressionMatch match = number.match(link.mid(letterPrefix.size()));
    if (!match.hasMatch())
        return refuse(link, QStringLiteral("kein Musterbrief"));
    return KVO::PatternLetter::open(match.captured(2).toInt(), match.captured(1).toInt());
}

} // namespace

bool vnLinkDispatcher::dispatch(const QString& link, LinkOrigin origin)
{
    if (link.startsWith(actionPrefix))
        return runAction(link, actionPrefix.size(), origin);
    if (link.startsWith(vnActionPrefix))
        return runAction(link, vnActionPrefix.size(), origin);
    if (link.startsWith(slotPrefix))
        return callSlot(link, origin);
    if (link.startsWith(dialogPrefix))
        return openDialog(link, origin);
    if (link.startsWith(helpPrefix))
        return openHelp(link, origin);
    if (link.startsWith(letterPrefix))
        return openLetter(link, origin);
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return kvo_openAddress(url);
    if (scheme == QLatin1String("mailto"))
        return kvo_openAddress(plainMailLink(url));
    return refuse(link, QStringLiteral("unbekanntes Schema"));
}

bool vnLinkDispatcher::dispatch(const QUrl& link, LinkOrigin origin)
{
    return dispatch(link.toString(), origin);
}

void vnLinkDispatcher::allowSlot(const QByteArray& name)
{
    allowedSlots().insert(name);
}

bool vnLinkDispatcher::isSlotAllowed(const QByteArray& name)
{
    return allowedSlots().contains(name);
}

vnLinkSlotRegistration::vnLinkSlotRegistration(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        vnLinkDispatcher::allowSlot(name);
}
