/*
 * Turns screen sizes, editions, modes and recent entries into the plain values the start centre
 * needs: pixel measures, button order, command texts and video data. The functions keep no state
 * of their own. Videos, picture keys and tax kinds are looked up in ModeFactsTable, where a mode
 * may have no row or a row with empty fields, so the lookups check both. Command texts are only
 * built here; sending them is left to the caller.
 */
#include "mainapp/backstage/startcenterrules.h"

#include "core/options/vnoptionsglobal.h"
#include "core/project/modefacts.h"
#include "core/recent/kvodateixml.h"

#include <QDateTime>
#include <algorithm>

namespace StartCenterRules {

namespace {

// The window leaves room for the desktop's bars and is never higher.
const int screenMargin = 70;
const int maximumHeight = 898;
// From this pixel size on, the font widens the left column.
const int largeFontPixels = 14;
// At 14 pixels the column is 14 * 32 + 15 = 463 wide, just above the default 455. At 13 the
// formula would give only 431, so smaller fonts keep the default and the column never gets
// narrower than that.
const int pixelsPerFontPixel = 32;
const int largeFontExtra = 15;

bool isProg(const char* pattern)
{
    return vnOptionsGlobal::isProg(QLatin1String(pattern));
}

QString modeCommand(int mode, const char* command)
{
    return QStringLiteral("Backstage.Modi(%1).%2").arg(mode).arg(QLatin1String(command));
}

// The videos of a mode as the table holds them; empty for a mode without.
QString videosOf(quint32 mode)
{
    // A mode without a row and a row without videos both end as a null QString, so callers need
    // only one test for emptiness.
    const ModeFacts* row = ModeFactsTable::of(mode);
    return row && row->videos ? QString::fromUtf8(row->videos) : QString();
}

// The parts of a video entry ("<id>~<title>"), empty parts left out.
QStringList videoParts(const QString& entry)
{
    return entry.split(QLatin1Char('~'), Qt::SkipEmptyParts);
}

} // namespace

int windowHeight(std::optional<int> availableHeight)
{
    if (!availableHeight)
        return noScreenHeight;
    // An available height of 1040 gives 970 and is cut to 898; 800 gives 730.
    return std::min(*availableHeight - screenMargin, maximumHeight);
}

QPoint centredPosition(const QSize& available, const QSize& window)
{
    // The point is relative to the top left corner of the available area, since a QSize carries no
    // origin. For 1920 x 1040 and a window of 1110 x 898 it is (405, 71). A window larger than the
    // area gets negative coordinates.
    return QPoint((available.width() - window.width()) / 2, (available.height() - window.height()) / 2);
}

int leftColumnWidth(int fontPixelSize)
{
    return fontPixelSize >= largeFontPixels ? fontPixelSize * pixelsPerFontPixel + largeFontExtra
                                            : defaultLeftColumnWidth;
}

int recentAreaMinimumHeight(int fileButtons, int scrollBarExtent)
{
    // Four buttons keep 140; five with a scroll bar extent of 17 need 157, so the bar doesn't
    // cover the row.
    return fileButtons > fileButtonsWithoutScrollBar ? recentAreaHeight + scrollBarExtent : recentAreaHeight;
}

Edition Edition::current()
{
    Edition edition;
    edition.cashBook = isProg("HQ_KASSE*");
    // Reads cashBook, so that field must be set first.
    edition.standard = !edition.cashBook && !isProg("HQ_EUR*");
    edition.videoPreview = isProg("HQ_STD*");
    edition.logbookEarly = isProg("*EUR*") || isProg("*FABU*");
    return edition;
}

QList<PROGRAM_MODE> modeButtonOrder(quint32 availableModes, bool logbookEarly)
{
    // One shared bit is enough, so a combined mask asks whether at least one of its modes is
    // offered.
    const auto offered = [availableModes](quint32 mode) { return (availableModes & mode) != 0; };
    QList<PROGRAM_MODE> order;
    const auto add = [&](PROGRAM_MODE mode, bool shown) {
        if (shown)
            order.append(mode);
    };
    // Both income-tax modes share this single button, which carries EST even if only EST_KORVENNA
    // is offered.
    add(PROGRAM_MODE::EST, offered(PROGRAM_MODE::EST | PROGRAM_MODE::EST_KORVENNA));
    add(PROGRAM_MODE::EUE, offered(PROGRAM_MODE::EUE));
    // This call and the later one for the logbook test logbookEarly in opposite ways, so the
    // logbook appears at most once.
    add(PROGRAM_MODE::FAHRTENBUCH, logbookEarly && offered(PROGRAM_MODE::FAHRTENBUCH));
    // The order in this list is the order of the buttons on screen.
    for (const PROGRAM_MODE mode : {PROGRAM_MODE::FREIBETRAG, PROGRAM_MODE::EST_VORSCHAU, PROGRAM_MODE::UST_VA,
                                    PROGRAM_MODE::GEF_ONLY, PROGRAM_MODE::UST, PROGRAM_MODE::GEWST,
                                    PROGRAM_MODE::UNNAMED_1000, PROGRAM_MODE::BRUTTO_NETTO})
        add(mode, offered(mode));
    add(PROGRAM_MODE::FAHRTENBUCH, !logbookEarly && offered(PROGRAM_MODE::FAHRTENBUCH));
    add(PROGRAM_MODE::MINIJOB, offered(PROGRAM_MODE::MINIJOB));
    add(PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG, offered(PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG));
    return order;
}

QString backstageCommand(Action action, int selectedMode, bool cashBook)
{
    switch (action) {
    case Action::New: return modeCommand(selectedMode, "New");
    case Action::Open: return modeCommand(selectedMode, cashBook ? "OeffnenWeitere" : "OeffneOpenDialog");
    case Action::Takeover:
        // These two modes take "DueWeitere" and the others "OeffneDueDialog"; mode -1 also gets
        // the latter, as "Backstage.Modi(-1).OeffneDueDialog".
        return modeCommand(selectedMode, selectedMode == int(PROGRAM_MODE::EUE)
                                                 || selectedMode == int(PROGRAM_MODE::FAHRTENBUCH)
                                             ? "DueWeitere"
                                             : "OeffneDueDialog");
    case Action::ImportCashBook: return modeCommand(selectedMode, "ImportKasse");
    }
    return QString();
}

QString openRecentCommand(quint32 mode, const QString& hash)
{
    return QStringLiteral("Backstage.Modi(%1).openlastproject(%2)").arg(mode).arg(hash.toLower());
}

QString removeRecentLink(quint32 mode, const QString& hash)
{
    // Unlike in openRecentCommand, the hash goes in with its case unchanged.
    return QStringLiteral("slot:///main/backstageAction(QString=backstage.modi(%1).deletefile(%2))").arg(mode).arg(hash);
}

QString propertiesLink(quint32 mode, const QString& hash)
{
    return QStringLiteral("slot:///main/backstageAction(QString=backstage.modi(%1).eigenschaften(%2))")
        .arg(mode)
        .arg(hash);
}

QString openCloudCommand(quint32 mode)
{
    return QStringLiteral("Backstage.Tolmcloud.Modi(%1).OpenFile").arg(mode);
}

QString videoIdsForModi(quint32 mode)
{
    return videosOf(mode);
}

int firstVideoId(const QString& videoEntries)
{
    // Empty entries are dropped first, so "|12~Intro|15~More" still yields 12. Only the first
    // remaining entry counts: "12~A~B" has three parts and gives 0, even if a valid entry follows.
    const QStringList entries = videoEntries.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (entries.isEmpty())
        return 0;
    const QStringList parts = videoParts(entries.first());
    if (parts.size() != 2)
        return 0;
    bool ok = false;
    const int id = parts.first().toInt(&ok, 10);
    return ok && id > 0 ? id : 0;
}

QString videoTitle(int videoId)
{
    // Searches the entries of all modes in table order, so if an id occurs under several modes,
    // the first title found wins.
    for (const ModeFacts* row = ModeFactsTable::begin(); row != ModeFactsTable::end(); ++row) {
        for (const QString& entry : videosOf(row->mode).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QStringList parts = videoParts(entry);
            if (parts.size() == 2 && parts.first().toInt() == videoId)
                return parts.last();
        }
    }
    return QString();
}

QString videoImageKey(quint32 mode)
{
    const ModeFacts* row = ModeFactsTable::of(mode);
    return row && row->videoImageKey ? QString::fromLatin1(row->videoImageKey) : QString();
}

cloudFile cloudFileOf(const kvoDateiXmlEntry& entry)
{
    cloudFile file;
    file.id = entry.getCloudFileId();
    file.name = entry.cloudFileDisplayText();
    // The year is this fixed constant and isn't read from the entry.
    file.year = cloudFile::CurrentYear;
    file.accountName = entry.cloudAccountName();
    file.lastChangeText = cloudFile::lastChangeTextOf(entry.getLastModified());
    file.taxKind = taxKindOf(entry.getProgrammMode());
    return file;
}

QString taxKindOf(quint32 mode)
{
    const ModeFacts* row = ModeFactsTable::of(mode);
    // The fallback reads the EST row without a check, so the table must keep a row for EST with a
    // tax kind.
    return QLatin1String(row && row->cloudTaxKind ? row->cloudTaxKind
                                                  : ModeFactsTable::of(PROGRAM_MODE::EST)->cloudTaxKind);
}

} // namespace StartCenterRules
