#include "gui/help/vnvideodata.h"

#include "core/global/globalinst.h"
#include "gui/letters/letterpreviews.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

QString vnVideoData::getPreviewHtmlVideo(const QString& videoId, bool)
{
    QSqlDatabase* database = GetGlobal()->GetDBConnect_Ptr(8);
    if (!database)
        return QString();
    QSqlQuery query(*database);
    query.prepare(QStringLiteral("SELECT Titel, Beschreibung FROM Videos WHERE VideoID = ?"));
    query.addBindValue(videoId);
    if (!query.exec() || !query.next())
        return QString();
    const QString title = query.value(0).toString().toHtmlEscaped();
    return kvo_documentationPageHead(title, QStringLiteral("fenuhtml_video.css"))
           + QStringLiteral("<div class=\"video\"><h1>%1</h1>\n<p>%2</p>\n<p class=\"hinweis\">Das Video gehört nicht zu "
                            "diesem Programm.</p></div>\n")
                 .arg(title, query.value(1).toString().toHtmlEscaped())
           + kvo_documentationPageFoot();
}
