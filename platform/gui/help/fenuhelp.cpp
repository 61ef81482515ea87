/*
 * Opens help pages in the help browser and searches the help's text. A help command is looked up
 * in a table, turned into a help file name and a page, and handed to call(), which checks all its
 * arguments before it touches the browser. The panel of the help centre is set only once the page
 * is open. find() leaves the searching to HelpIndex and only filters and copies its hits.
 */
#include "gui/help/fenuhelp.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "gui/help/helpindex.h"
#include "gui/help/helppages.h"
#include "gui/help/vnhelpbrowser.h"

#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace KVO {

namespace {

// The one kind that call() accepts. vn_fenuHelp passes it as a plain 2, so both must change
// together.
constexpr int kProgramPage = 2;

// The start page of each help file, by the file's base name.
struct HelpBook
{
    const char* baseName;
    const char* startPage;
};
// startPage() takes the first entry whose base name begins the file name, so a base name that
// begins another one must stand after it. The first entry also serves as the fallback for names
// that match none.
const HelpBook kBooks[] = {
    {"fenuhilfe", "start/inhalt_tech.html"},
    {"fachhilfe", "fach/index.html"},
    {"gesetze", "gesetze/index.html"},
    {"urteile", "urteile/index.html"},
    {"verwaltungsanweisungen", "verwaltungsanweisungen/index.html"},
    {"bfh", "bfh/index.html"},
    {"fhelpvers", "vers/index.html"},
};

// The pages of the program's own functions; every other page is the
// specialist help.
bool isProgramPage(const QString& page)
{
    // The closing slash belongs to the test: without it a folder such as "technik/" would count as
    // "tech/".
    static const QStringList folders{QStringLiteral("start/"), QStringLiteral("tech/"), QStringLiteral("handbuch/"),
                                     QStringLiteral("vers/")};
    return std::any_of(folders.begin(), folders.end(), [&page](const QString& folder) { return page.startsWith(folder); });
}

// What a help command shows: the help file, the page and the panel of the
// help centre.
struct HelpCommand
{
    int id;
    int file;
    const char* page;
    vnHelpCenter::Panel panel;
};
// The first three commands share a page and differ only in the panel. The numbers 1604 and 1605
// occur both as command ids and as help file ids; the two columns are independent, so command 1604
// opens the first steps and not merely the file of that number.
const HelpCommand kHelpCommands[] = {
    {1601, FenuHelp::ProgramHelp, "start/inhalt_tech.html", vnHelpCenter::Contents},
    {1602, FenuHelp::ProgramHelp, "start/inhalt_tech.html", vnHelpCenter::Index},
    {1603, FenuHelp::ProgramHelp, "start/inhalt_tech.html", vnHelpCenter::Search},
    {1604, FenuHelp::ProgramHelp, "start/erste_schritte.html", vnHelpCenter::Contents},
    {1605, FenuHelp::SpecialistHelp, "fach/index.html", vnHelpCenter::Contents},
    {1615, FenuHelp::LawsHelp, "gesetze/index.html", vnHelpCenter::Contents},
    {1616, FenuHelp::SpecialistHelp, "fach/abc.html", vnHelpCenter::Index},
    {1679, FenuHelp::ProgramHelp, "tech/elster.html", vnHelpCenter::Contents},
    {1681, FenuHelp::ProgramHelp, "tech/tolmcloud_was_ist_fenutolmweb.html", vnHelpCenter::Contents},
    {1682, FenuHelp::ProgramHelp, "tech/support.html", vnHelpCenter::Contents},
};

} // namespace

QString FenuHelp::getHelpFileName(int id, long mode)
{
    QString base;
    switch (id) {
    case ProgramHelp: base = QStringLiteral("fenuhilfe"); break;
    case SpecialistHelp: base = QStringLiteral("fachhilfe"); break;
    case LawsHelp: base = QStringLiteral("gesetze"); break;
    case RulingsHelp: base = QStringLiteral("urteile"); break;
    case InstructionsHelp: base = QStringLiteral("verwaltungsanweisungen"); break;
    case FederalCourtHelp: base = QStringLiteral("bfh"); break;
    default:
        vn_logAssert(__FILE__, __LINE__, "unknown help file id %d", id);
        return QString();
    }
    // For SpecialistHelp and a mode with the short name "est" this gives "fachhilfe_est.xml"; with
    // mode -1 the name stays "fachhilfe.xml".
    if (mode > 0)
        base += QLatin1Char('_') + GlobalInst::mapModi2ShortStr(static_cast<unsigned long>(mode));
    return base + QStringLiteral(".xml");
}

bool FenuHelp::call(const QString& helpFile, int kind, const QString& page)
{
    if (kind != kProgramPage) {
        vn_logWarning(QStringLiteral("Hilfe: Art %1 gibt es nicht").arg(kind));
        return false;
    }
    if (!helpFile.isEmpty() && !isHelpFileName(helpFile)) {
        vn_logWarning(QStringLiteral("Hilfe: \"%1\" liegt nicht im Hilfeordner").arg(helpFile));
        return false;
    }
    // An empty help file matches no base name, so startPage() gives the program's contents page
    // for it. The default page goes through the same check as a given one.
    const QString shown = page.isEmpty() ? startPage(helpFile) : page;
    if (!isHelpPage(shown)) {
        vn_logWarning(QStringLiteral("Hilfe: keine Hilfeseite \"%1\"").arg(shown));
        return false;
    }
    // The empty name is replaced only here, after the start page was chosen from the argument as
    // given.
    vnHelpBrowser::instance()->showPage(helpFile.isEmpty() ? GetGlobal()->Getfenu_hlp() : helpFile, shown);
    return true;
}

bool FenuHelp::isHelpFileName(const QString& name)
{
    // Both separators are refused on every platform, and ".." anywhere in the name, so "a..b.xml"
    // fails too.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
}

bool FenuHelp::isHelpPage(const QString& page)
{
    // A dot is allowed only in the ending, so "../x.html" fails on its form, before HelpPages is
    // asked. The form alone is not enough: the page must also exist.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*\\.html$"));
    return name.match(page).hasMatch() && HelpPages::instance().exists(page);
}

QString FenuHelp::startPage(const QString& helpFile)
{
    for (const HelpBook& book : kBooks) {
        // Compares beginnings, because the mode's short name may follow the base name:
        // "fachhilfe_est.xml" finds "fachhilfe".
        if (helpFile.startsWith(QLatin1String(book.baseName), Qt::CaseInsensitive))
            return QLatin1String(book.startPage);
    }
    return QLatin1String(kBooks[0].startPage);
}

int FenuHelp::find(const QString& word, QList<Hit>* results, bool programHelp, bool specialistHelp,
                   bool wholeWords, QProgressBar* progress, const QString& text)
{
    HelpIndex& index = HelpIndex::instance();
    if (progress)
        progress->setRange(0, index.pageCount());
    // Each page falls under exactly one of the two flags. With both false no page passes and the
    // result is 0.
    const auto chosen = [programHelp, specialistHelp](const QString& page) {
        return isProgramPage(page) ? programHelp : specialistHelp;
    };
    QVector<HelpIndex::Hit> hits = index.search(word, wholeWords, chosen);
    // The text is searched on its own with the same filter, and only its set of pages is used. The
    // hits keep the score and order they got from the word; remove_if does not reorder what stays.
    if (!text.trimmed().isEmpty()) {
        QSet<QString> narrowed;
        for (const HelpIndex::Hit& hit : index.search(text, wholeWords, chosen))
            narrowed.insert(hit.page);
        hits.erase(std::remove_if(hits.begin(), hits.end(), [&narrowed](const HelpIndex::Hit& hit) {
                       return !narrowed.contains(hit.page);
                   }),
                   hits.end());
    }
    // The search runs in one go, so the bar jumps from its start to the full count.
    if (progress)
        progress->setValue(index.pageCount());
    // The list may be null when only the number of hits is wanted; otherwise its old content is
    // dropped.
    if (results) {
        results->clear();
        for (const HelpIndex::Hit& hit : hits)
            results->append({hit.title, hit.page});
    }
    return hits.size();
}

} // namespace KVO

bool vn_fenuHelp(QWidget*, int id, long mode)
{
    for (const KVO::HelpCommand& command : KVO::kHelpCommands) {
        if (command.id != id)
            continue;
        // Only the program's and the specialist help have a file per mode here. For the others -1
        // suppresses the suffix, so command 1615 asks for "gesetze.xml" in every mode.
        const bool legal = command.file != KVO::FenuHelp::ProgramHelp && command.file != KVO::FenuHelp::SpecialistHelp;
        if (!KVO::FenuHelp::call(KVO::FenuHelp::getHelpFileName(command.file, legal ? -1 : mode), 2,
                                 QLatin1String(command.page)))
            return false;
        vnHelpBrowser::instance()->showPanel(command.panel);
        return true;
    }
    vn_logAssert(__FILE__, __LINE__, "no help command %d", id);
    return false;
}
