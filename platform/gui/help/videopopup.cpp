/*
 * Answers a request for a video with a yes/no question and opens a help page on yes. The id and
 * the CD number go only into the log; the title alone changes what the user reads.
 */
#include "gui/help/videopopup.h"

#include "base/log/vnlog.h"
#include "gui/help/fenuhelp.h"
#include "gui/message/vnmessagebox.h"

void vn_buildVideoPopupWidget(QWidget* parent, int id, int needCD, const QString& title)
{
    vn_logInfo(QStringLiteral("Video %1 (CD %2): es werden keine Videos ausgeliefert").arg(id).arg(needCD));
    // The arg() call belongs to the second text only; the first has no place marker to fill.
    const KvoServices::MessageText text
        = title.isEmpty()
              ? KvoServices::MessageText(QStringLiteral("Mit dem Programm werden keine Videos ausgeliefert; möchten "
                                                        "Sie stattdessen die „Ersten Schritte“ der Hilfe lesen?"))
              : KvoServices::MessageText(QStringLiteral("Das Video „%1“ wird wie alle Videos nicht mit dem Programm "
                                                        "ausgeliefert; möchten Sie stattdessen die „Ersten "
                                                        "Schritte“ der Hilfe lesen?"))
                    .arg(title);
    if (kvoMessageQuestion(parent, text, false, QStringLiteral("Video")).isYes())
        KVO::FenuHelp::call(QString(), 2, QStringLiteral("start/erste_schritte.html"));
}
