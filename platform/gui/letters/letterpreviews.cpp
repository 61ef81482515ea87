#include "gui/letters/letterpreviews.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The product database of the installation.
const int kProductSlot = 8;
// The single wording of a letter as HTML.
const int kSingleHtml = 150;

QSqlQuery productQuery(const QString& sql, const QVariantList& values, bool* found)
{
    *found = false;
    QSqlDatabase* database = GetGlobal()->GetDBConnect_Ptr(kProductSlot);
    if (!database)
        return QSqlQuery();
    QSqlQuery query(*database);
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    *found = query.exec() && query.next();
    return query;
}

QString escaped(const QSqlQuery& query, int column)
{
    return query.value(column).toString().toHtmlEscaped();
}

} // namespace

QString kvo_documentationPageHead(const QString& title, const QString& extraSheet)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"/><title>%1</title>"
                          "<link rel=\"stylesheet\" href=\"../css/htmlhelp.css\"/>"
                          "<link rel=\"stylesheet\" href=\"../css/%2\"/>"
                          "<script src=\"../script/jquery-min.js\"></script>"
                          "<script src=\"../script/fenuhtml_jscript.js\"></script></head>\n<body>\n")
        .arg(title, extraSheet);
}

QString kvo_documentationPageFoot()
{
    return QStringLiteral("</body></html>\n");
}

QString getPreviewHtmlMusterbrief(int id)
{
    bool found = false;
    const QSqlQuery letter = productQuery(
        QStringLiteral("SELECT m.Beschreibung, m.Teaser, b.Brief FROM MBriefe m LEFT JOIN Musterbriefe b "
                       "ON b.Id = m.Id AND b.Nr = ? WHERE m.Id = ?"),
        {kSingleHtml, id}, &found);
    if (!found)
        return QString();
    // The letter's page is the program's own HTML; its macros stay as
    // written (the page shows no case).
    return kvo_documentationPageHead(escaped(letter, 0), QStringLiteral("fenuhtml_mbr.css"))
           + QStringLiteral("<h1>%1</h1>\n<p class=\"teaser\">%2</p>\n<div class=\"brief\">%3</div>\n"
                            "<p class=\"download\"><a href=\"../docx/%4.docx\">Als Word-Dokument öffnen</a></p>\n")
                 .arg(escaped(letter, 0), escaped(letter, 1), letter.value(2).toString(), QString::number(id))
           + kvo_documentationPageFoot();
}

QString getPreviewHtmlDokument(const QString& fileName)
{
    bool found = false;
    const QSqlQuery document = productQuery(
        QStringLiteral("SELECT Titel, Teaser, Dateiname FROM MBDokumente WHERE Dateiname = ?"), {fileName}, &found);
    if (!found)
        return QString();
    return kvo_documentationPageHead(escaped(document, 0), QStringLiteral("fenuhtml_mbr.css"))
           + QStringLiteral("<h1>%1</h1>\n<p class=\"teaser\">%2</p>\n"
                            "<p class=\"download\"><a href=\"../pdf/%3\">Dokument öffnen (PDF)</a></p>\n")
                 .arg(escaped(document, 0), escaped(document, 1), escaped(document, 2))
           + kvo_documentationPageFoot();
}

QString& kvo_jqueryPath()
{
    static QString path = QStringLiteral("/usr/share/javascript/jquery/jquery.min.js");
    return path;
}

QByteArray vn_getfromRes(const QString& name, const QString&, const QString& resourceFile)
{
    const bool ours = resourceFile == QLatin1String("fstyle218.rsc");
    QFile file(!ours                                   ? QString()
               : name == QLatin1String("jquery-min.js") ? kvo_jqueryPath()
                                                        : QStringLiteral(":/style/fstyle218/") + name);
    if (!ours || name.contains(QLatin1Char('/')) || !file.open(QIODevice::ReadOnly)) {
        vn_logWarning(QStringLiteral("Stil-Ressource fehlt: %1 in %2").arg(name, resourceFile));
        return QByteArray();
    }
    return file.readAll();
}
