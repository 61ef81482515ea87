// The live parts of the start pages: the news feed as blocks or as a table,
// the last cases of a program mode as buttons, and whether the case took
// data over from another file. Texts of the feed and file names are outside
// text: they go in as literals, escaped once by the engine, never read as
// macros or split as arguments.
#include "core/case/fallinfo.h"
#include "core/case/projektindex.h"
#include "core/case/protokoll.h"
#include "core/data/datentyp.h"
#include "core/macro/macrotext.h"
#include "core/macro/repnode.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/recent/recentprojectlist.h"
#include "core/text/literaltext.h"
#include "gui/news/globalnewsmanager.h"
#include "gui/news/newsmanager.h"
#include "inc/repdef/repstrfuncs.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace {

enum NewsMacro { NewsBlockwise = 1, NewsListed = 2 };
enum LastFilesMacro { LastProjects = 1, DueProjects = 2, IsAfterDue = 3, LastFilesHtml = 4, DueFilesHtml = 5 };

constexpr int kMaxTextLength = 200;
constexpr int kShortenedLength = 197;
constexpr int kMaxRecentCases = 3;
// Edition kind of client management's own start pages: no news.
constexpr int kEditionWithoutNews = 11;

// Only a web address becomes a link: a feed never names a program action.
QString webAddress(const KVO::NewsData& item)
{
    const QString address = item.getPlainReadMoreLink().trimmed();
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ? address : QString();
}

void addLinkOpening(RepNode* node, const QString& address)
{
    node->addDest(QStringLiteral("<a style=\"display:block;margin:0px;padding:0px;text-decoration:none;outline:none "
                                 "!important;\" href=\""));
    node->addLiteral(address);
    node->addDest(QStringLiteral("\">"));
}

// A paragraph of the class with the value, when there is one.
void addParagraph(RepNode* node, const char* klass, const QString& value)
{
    if (value.isEmpty())
        return;
    node->addDest(QStringLiteral("<p class=\"%1\">").arg(QLatin1String(klass)));
    node->addLiteral(value);
    node->addDest(QStringLiteral("</p>\n"));
}

QString hintKey(const KVO::NewsManager& news)
{
    return news.hasError() ? QStringLiteral("news_loading_error") : QStringLiteral("news_loading_hint");
}

void newsBlockwise(RepNode* node, const KVO::NewsManager& news)
{
    const auto frame = [node](const QString& key) {
        node->setDest(QStringLiteral("<div class=\"news-no-news disable-fading fade-item\"><br /><p>") + vn_translate(key)
                      + QStringLiteral("</p></div>"));
    };
    if (!news.isAvailable())
        return frame(QStringLiteral("news_disabled_hint"));
    const QList<KVO::NewsData> items = news.getFromXml();
    if (items.isEmpty())
        return frame(hintKey(news));
    for (const KVO::NewsData& item : items) {
        QString text = item.getText();
        if (text.size() - 3 > kMaxTextLength)
            text = text.left(kShortenedLength) + QStringLiteral("...");
        const QString address = webAddress(item);
        node->addDest(QStringLiteral("<div class=\"news-entry fade-item\">\n"));
        if (!address.isEmpty())
            addLinkOpening(node, address);
        addParagraph(node, "news-date", item.getDate());
        addParagraph(node, "news-header", item.getHeader());
        addParagraph(node, "news-content", text);
        addParagraph(node, "news-readmore", item.getReadMoreLink());
        if (!address.isEmpty())
            node->addDest(QStringLiteral("</a>"));
        node->addDest(QStringLiteral("</div>\n"));
    }
}

void newsListed(RepNode* node, const KVO::NewsManager& news)
{
    const auto frame = [node](const QString& key) {
        node->setDest(QStringLiteral("<div class=\"news-no-news\"><p>") + vn_translate(key) + QStringLiteral("</p></div>"));
    };
    if (!news.isAvailable())
        return frame(QStringLiteral("news_disabled_hint"));
    const QList<KVO::NewsData> items = news.getFromXml();
    if (items.isEmpty())
        return frame(hintKey(news));
    node->addDest(QStringLiteral("<table class=\"overlaytable\">\n<tbody>\n"));
    for (int i = 0; i < items.size(); ++i) {
        const KVO::NewsData& item = items.at(i);
        const QString address = webAddress(item);
        const char* cell = i == 0 ? "overlaycellfirst" : i == items.size() - 1 ? "overlaycelllast" : "overlaycell";
        node->addDest(QStringLiteral("<tr>\n<td class=\"%1\">\n").arg(QLatin1String(cell)));
        if (!address.isEmpty())
            addLinkOpening(node, address);
        node->addDest(QStringLiteral("<div class=\"news-date\">"));
        node->addLiteral(item.getDate());
        node->addDest(QStringLiteral("</div>\n<div class=\"resulttitle\">"));
        node->addLiteral(item.getHeader());
        node->addDest(QStringLiteral("</div>\n<div class=\"resulttext\" style=\"white-space:initial; height: auto; overflow: "
                                     "auto;\">\n<p class=\"news-content\">"));
        node->addLiteral(item.getText());
        node->addDest(QStringLiteral("</p></div>\n<div class=\"resulttext news-readmore\" style=\"white-space:initial; "
                                     "height: auto; overflow: auto;\">"));
        node->addLiteral(item.getReadMoreLink());
        node->addDest(QStringLiteral("</div>\n"));
        if (!address.isEmpty())
            node->addDest(QStringLiteral("</a>"));
        node->addDest(QStringLiteral("</td>\n</tr>\n"));
    }
    node->addDest(QStringLiteral("</tbody></table>\n"));
}

// "dd.MM.yyyy | hh:mm" of the case's last change; empty when the file
// keeps none.
QString lastChange(const QString& path)
{
    const std::unique_ptr<vnOptionsDict> properties(vnProfileFactory::build(QStringLiteral("FileProperties"), true));
    if (vn_GetFallInfo(path, properties.get()) == 0)
        return QString();
    const QDate date = properties->getData(QStringLiteral("FallGeaendertAmDatum")).toDate();
    const QTime time = QTime::fromString(properties->getData(QStringLiteral("FallGeaendertAmUhrzeit")).toQString(),
                                         QStringLiteral("HH:mm:ss"));
    return date.isValid() && time.isValid()
               ? date.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" | ") + time.toString(QStringLiteral("hh:mm"))
               : QString();
}

// Up to three buttons for the last cases of the mode; a listed file that is
// gone counts but shows nothing. A button's link names the entry's position
// in the list, which the link dispatcher opens after checking it again.
void lastProjects(RepNode* node, const QString& args)
{
    bool ok = false;
    const quint32 mode = args.toUInt(&ok);
    if (!ok || RecentProjectList::count() == 0)
        return;
    const bool nvEdition = vnOptionsGlobal::isProg(QStringLiteral("NV_*"));
    int count = 0;
    for (int position = 1; position <= RecentProjectList::count() && count < kMaxRecentCases; ++position) {
        if (RecentProjectList::mode(position) != mode)
            continue;
        ++count;
        const QString listed = RecentProjectList::path(position);
        if (listed.isEmpty() || !QFileInfo::exists(listed))
            continue;
        const QString path = QDir::toNativeSeparators(QFileInfo(listed).absoluteFilePath());
        const QString entry = QStringLiteral("<p class=\"recentfile-headline\">$STRELIDE(")
                              + LiteralText::protect(QFileInfo(path).fileName())
                              + QStringLiteral(",60,middle)</p><p class=\"recentfile-text\">") + lastChange(path)
                              + QStringLiteral("</p>");
        if (node->getDest().isEmpty())
            node->addDest(QStringLiteral("<div class=\"recentfiles-container\">"));
        if (nvEdition)
            node->addDest(QStringLiteral("$HTMLBUTTON(normal,,,,,'%1',action:///Backstage.Modi(%2).OpenLastProject(%3),vnButton "
                                         "vnButtonAktiv inline-list-file arrow-right)")
                              .arg(entry, args)
                              .arg(position));
        else
            node->addDest(QStringLiteral("$HTMLBUTTON(normal,,,normal,,'%1',vnaction:///Modi(%2).OpenLastProject(%3))")
                              .arg(entry, args)
                              .arg(position));
        if (count < kMaxRecentCases)
            node->addDest(QStringLiteral("<div class=\"recentfiles-fileseparator\"></div>"));
    }
    if (!node->getDest().isEmpty())
        node->addDest(QStringLiteral("</div>"));
}

} // namespace

// The result is final: the feed's texts are literals.
void RepStrFuncNews(RepNode* node, const QString&)
{
    node->clearDest();
    const HortelParameter* parameters = HortelParameter::getInstanz();
    if (parameters && parameters->getEditionKind() == kEditionWithoutNews)
        return;
    const KVO::NewsManager* news = KVO::GlobalNewsManager::instance();
    if (!news)
        return;
    if (node->getAction() == NewsBlockwise)
        newsBlockwise(node, *news);
    else if (node->getAction() == NewsListed)
        newsListed(node, *news);
}

// The buttons hold "$HTMLBUTTON" and "$STRELIDE", which the engine expands
// next.
void RepStrFuncLastFiles(RepNode* node, const QString& args)
{
    node->setDone(false);
    node->clearDest();
    switch (node->getAction()) {
    case LastProjects: lastProjects(node, args); break;
    case IsAfterDue: {
        const Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll();
        node->setDest(protocol && protocol->isAfterDue() ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    }
    default: break;
    }
}
