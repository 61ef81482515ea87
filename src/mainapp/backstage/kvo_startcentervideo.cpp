// The start centre's videos, its help link on finding case files, the menu
// of the online service and the tip box of the video show.
#include "core/data/datentyp.h"
#include "mainapp/backstage/kvo_startcenterwidget.h"

#include "mainapp/backstage/startcenterrules.h"
#include "mainapp/fenu.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/cloud/cloudserviceentries.h"
#include "gui/links/runfile.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/message/vnmessagebox.h"
#include "gui/style/vnstyle.h"
#include "kvoservices/video/videopreviewbutton.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

#include <QMenu>
#include <QUrl>

namespace {

// The address of the maker's page about the video show (default section);
// empty unless set, and opened only as an https address.
const QString kVideoShowAddress = QStringLiteral("TolmExklusivAdresse");

// Per state of the preview button: the picture in front and the border.
struct PreviewState
{
    const char* foreground;
    // Macro text, which has to be expanded before QColor can read it.
    const char* border;
};
// The row number is the state number handed to the button, so the rows must keep the order of its
// states. A row left out would leave null names for the last state.
const PreviewState previewStates[KvoServices::VideoPreviewButton::StateCount] = {
    {"VD_PLAY_HOVER", "$COLOR(COLOR_VIDEOBUTTON_BORDER_NORMAL)"},
    {"VD_PLAY_HOVER", "$COLOR(COLOR_VIDEOBUTTON_BORDER_HOVER)"},
    {"VD_PLAY_PRESSED", "$COLOR(COLOR_VIDEOBUTTON_BORDER_PRESSED)"},
    {"VD_PLAY_NORMAL", "$COLOR(COLOR_VIDEOBUTTON_BORDER_FOCUS)"},
};

// Demands a scheme as well as a host, so a bare host name or plain http is refused. QUrl stores
// the scheme in lower case, so the spelling in the option does not matter.
bool isHttpsAddress(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

QString KVO_StartCenterWidget::getVideoIdsForModi(PROGRAM_MODE mode)
{
    return StartCenterRules::videoIdsForModi(mode);
}

void KVO_StartCenterWidget::setVideoPreviewModi(PROGRAM_MODE mode)
{
    // Some editions have no preview button, and then a change of mode has nothing to do here.
    if (!m_videoPreviewButton)
        return;
    const QString key = StartCenterRules::videoImageKey(mode);
    // A mode without a picture sets an empty pixmap in place of the previous mode's picture.
    const QPixmap preview = key.isEmpty() ? QPixmap() : vn_getPixmap(key);
    // The background is the same in all states; only the picture in front and the border tell them
    // apart.
    for (int state = 0; state < KvoServices::VideoPreviewButton::StateCount; ++state) {
        m_videoPreviewButton->setBackgroundImage(state, preview);
        m_videoPreviewButton->setForegroundImage(state, vn_getPixmap(QLatin1String(previewStates[state].foreground)));
        m_videoPreviewButton->setBorderColor(
            state, QColor(vn_replaceMacroText(QLatin1String(previewStates[state].border))));
    }
    m_videoPreviewButton->update();
}

void KVO_StartCenterWidget::showVideo()
{
    // With no mode chosen, selectedMode() is -1 and goes to the rules as it is. A video id of 0
    // means there is nothing to play.
    const int video = StartCenterRules::firstVideoId(getVideoIdsForModi(PROGRAM_MODE(selectedMode())));
    if (video == 0)
        return;
    if (vnFhoMainWindow* window = mainWindow())
        window->showVideo(video);
}

void KVO_StartCenterWidget::showWorkshop()
{
    // The link itself is a translated text, looked up at each click.
    vnLinkDispatcher::dispatch(vn_translate(QStringLiteral("WORKSHOP_WIE_FINDE_ICH")), LinkOrigin::Program);
}

void KVO_StartCenterWidget::showCloudMenue()
{
    // The online-service menu: each entry sends its cloud command.
    auto* anchor = qobject_cast<QWidget*>(sender());
    // Shown with popup, which does not wait, so the menu has to outlive this method and deletes
    // itself on closing.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("onlineServiceMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const CloudServiceEntry& entry : vn_cloudServiceEntries()) {
        if (entry.separated)
            menu->addSeparator();
        // A single ampersand in a menu text marks a shortcut letter and is not shown. Doubled, "A
        // & B" becomes "A && B" and reads as "A & B" again.
        QAction* action = menu->addAction(QString(entry.title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // An entry without a command stays visible but cannot be chosen. The others capture their
        // command by value, since the loop's reference is gone by the time of the click.
        if (entry.command.isEmpty())
            action->setEnabled(false);
        else
            connect(action, &QAction::triggered, this, [this, command = entry.command] { sendBackstageAction(command); });
    }
    // Opens at the lower left corner of the button that sent the signal, or at the mouse when
    // there is no such widget.
    menu->popup(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos());
}

void KVO_StartCenterWidget::showTolmExKlusiv()
{
    enum class Choices { Ansehen = 0 };
    const std::optional<Choices> answer = KvoServices::runSelectionMessage<Choices>(
        this, QStringLiteral("$TR(TOLMEXKLUSIV_FARBIG)"),
        QStringLiteral("<b>Clevere Tipps - ganz bequem als Video</b><br><br> Was hat sich geändert? Wo gibt es neue "
                       "Spar-Möglichkeiten? Die Sendung $TR(TOLMEXKLUSIV_FARBIG) zeigt Ihnen, wie Sie sparen können "
                       "und was zu tun ist. Ohne Fachchinesisch, bequem als Video.<br><br>Exklusiv für Sie im "
                       "Morvanpakt."),
        QString(),
        {{Choices::Ansehen, vn_getIcon(QStringLiteral("ICON_GO")).pixmap(24, 24), QString(),
          QStringLiteral("$TR(TOLMEXKLUSIV_FARBIG) jetzt ansehen"), QString()}},
        KVO::DialogButton::Cancel, QString());
    // An empty answer also compares unequal, so everything but the one choice ends here.
    if (answer != Choices::Ansehen)
        return;
    // Strict parsing makes a malformed address invalid instead of repairing it. Blanks around the
    // option's value are cut off first, so that they do not spoil an otherwise good address.
    const QUrl address(vnOptionsGlobal::getOptionData(kVideoShowAddress).toQString().trimmed(), QUrl::StrictMode);
    if (!isHttpsAddress(address)) {
        // Logs the name of the option, not its value.
        vn_logWarning(QStringLiteral("Keine https-Adresse der Sendung eingerichtet (Option %1)").arg(kVideoShowAddress));
        kvoMessageHinweis(this, QStringLiteral("Für die Sendung $TR(TOLMEXKLUSIV) ist keine Internetadresse "
                                               "eingerichtet."));
        return;
    }
    kvo_openAddress(address, this);
}
