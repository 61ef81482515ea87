#include "gui/links/vnlinkdispatcher.h"

#include "base/log/vnlog.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "interview/formcatalog.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

QSet<QByteArray>& allowedSlots()
{
    static QSet<QByteArray> names;
    return names;
}

const QLatin1String slotPrefix("slot:///main/");
const QLatin1String dialogPrefix("vndlg://");

bool refuse(const QString& link, const QString& reason)
{
    vn_logWarning(QStringLiteral("Link abgewiesen (%1): %2").arg(reason, link));
    return false;
}

bool callSlot(const QString& link, LinkOrigin origin)
{
    static const QRegularExpression call(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\(QString=(.*)\\)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = call.match(link.mid(slotPrefix.size()));
    if (!match.hasMatch())
        return refuse(link, QStringLiteral("kein Slot-Aufruf"));
    if (origin != LinkOrigin::Program)
        return refuse(link, QStringLiteral("fremder Text"));
    const QByteArray name = match.captured(1).toLatin1();
    if (!vnLinkDispatcher::isSlotAllowed(name))
        return refuse(link, QStringLiteral("Slot nicht erlaubt"));
    vnCommonMainWindow* target = vnCommonApplication::commonMainWidget();
    if (!target)
        return refuse(link, QStringLiteral("kein Hauptfenster"));
    const QString argument = QUrl::fromPercentEncoding(match.captured(2).toUtf8());
    // Queued: the slot may replace the page that holds the link.
    if (!QMetaObject::invokeMethod(target, name.constData(), Qt::QueuedConnection, Q_ARG(QString, argument)))
        return refuse(link, QStringLiteral("Slot unbekannt"));
    return true;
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

} // namespace

bool vnLinkDispatcher::dispatch(const QString& link, LinkOrigin origin)
{
    if (link.startsWith(slotPrefix))
        return callSlot(link, origin);
    if (link.startsWith(dialogPrefix))
        return openDialog(link, origin);
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return QDesktopServices::openUrl(url);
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
