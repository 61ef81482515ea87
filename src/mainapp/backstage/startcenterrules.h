#pragma once

#include "core/cloud/cloudfile.h"
#include "core/project/programmode.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

class kvoDateiXmlEntry;

// The start centre's rules without widgets: its sizes, the order of its mode
// buttons, the commands its actions send, the video tables and the record
// of a recent cloud case.
namespace StartCenterRules {

// The window is this wide; without a screen it is noScreenHeight high.
constexpr int windowWidth = 1110;
constexpr int noScreenHeight = 872;
// The left column's width unless a large font widens it.
constexpr int defaultLeftColumnWidth = 455;
// The recent-file area holds one row of file buttons; more than this many
// need the horizontal scroll bar below them.
constexpr int recentAreaHeight = 140;
constexpr int fileButtonsWithoutScrollBar = 4;

// The window's height: the screen's available height less 70, at most 898;
// without a screen (nullopt) noScreenHeight.
int windowHeight(std::optional<int> availableHeight);
// Where the window stands centred in the screen's available size.
QPoint centredPosition(const QSize& available, const QSize& window);
// The left column's width for the pixel size of the columns' font (kind 7):
// 455, or 32 pixels per font pixel and 15 more from 14 pixels on.
int leftColumnWidth(int fontPixelSize);
// The least height of the recent-file area for the number of file buttons
// and the style's scroll-bar extent.
int recentAreaMinimumHeight(int fileButtons, int scrollBarExtent);

// The editions as the start centre tells them apart (edition codes).
struct Edition
{
    bool cashBook = false;         // "HQ_KASSE*": "Kasse 2018", import and open only
    bool standard = false;         // neither "HQ_KASSE*" nor "HQ_EUR*"
    bool videoPreview = false;     // "HQ_STD*": the video preview button
    bool logbookEarly = false;     // "*EUR*" or "*FABU*": the logbook right after the profit determination
    static Edition current();
};

// The modes that get a button, in the column's order, for the modes the
// edition offers (a mask). The income-tax return stands for modes 1 and 4.
QList<PROGRAM_MODE> modeButtonOrder(quint32 availableModes, bool logbookEarly);

// The actions of the right column and the start-page command each sends for
// the selected mode (-1 when none is selected; the window ignores it).
enum class Action { New, Open, Takeover, ImportCashBook };
QString backstageCommand(Action action, int selectedMode, bool cashBook);
// The command that opens a recent local case: the entry's own mode and its
// lower-case hash.
QString openRecentCommand(quint32 mode, const QString& hash);
// The link commands of a recent file's context menu.
QString removeRecentLink(quint32 mode, const QString& hash);
QString propertiesLink(quint32 mode, const QString& hash);
// The command that opens a recent cloud case in its own mode.
QString openCloudCommand(quint32 mode);

// The videos of a mode: entries "<id>~<title>" separated by "|"; a null text
// for a mode without videos.
QString videoIdsForModi(quint32 mode);
// The id of the first video of such a text; 0 when there is none, or when
// its first entry is not an id and a title.
int firstVideoId(const QString& videoEntries);
// The title of the video with the id; empty when no mode has it.
QString videoTitle(int videoId);
// The key of the preview picture of a mode; empty for a mode without one.
QString videoImageKey(quint32 mode);

// The record of a recent cloud case for the main window.
cloudFile cloudFileOf(const kvoDateiXmlEntry& entry);
// "GST" for the trade-tax return, "UST" for the VAT return, else "EST".
QString taxKindOf(quint32 mode);

} // namespace StartCenterRules
