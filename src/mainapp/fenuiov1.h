#pragma once

#include "core/case/projektindex.h"
#include "core/project/programmode.h"
#include "mainapp/batchtakeoverrun.h"

#include <QString>
#include <QStringList>

namespace KVO {
class filterList;
}

class vnCommandEvt;
class vnFhoMainWindow;

// The takeover of an earlier case into the open one, from the command and
// from a case file, and its end: the window's refresh and the save
// question. The run itself (vn_runDatenuebernahme) and the selection page
// (vnDueAuswahl) are in mainapp/filter/vndueauswahl.
//
// Options of a takeover ("Private"): "DatenuebernahmeAusProgrammAuswahl" the
// preset choice (vnDueAuswahlArt; 0 asks with the selection page, 8 is the
// takeover wizard); the file handed over (CaseHandOver) a preset source
// file, read once; "DueLauft" (session) 1 while a file is loaded and taken
// over, with the main widget's property "vn_StartDue" = "DueLauft";
// "ImportDoneInSession" (session) after a takeover file was loaded.
class TakeoverEntry
{
public:
    explicit TakeoverEntry(vnFhoMainWindow& window) : m_window(window) {}

    // The takeover command: the choice from the preset or the selection
    // page, then the run or the wizard. 0 when the selection was cancelled.
    int doDatenuebernahme(const QString& path);
    // The takeover from a case file (always 1): the file from the connector,
    // the client management, the preset or the file dialog; loaded by the
    // takeover load into the open case's place, then taken over.
    int startDueFromFile(vnCommandEvt* evt);
    // The end of every takeover: the window is refreshed for the new case
    // and the save question follows (not in the profit determination).
    void slotDoAfterDatenuebernameDialog();
    // "Jetzt speichern?": save now (command 3063) or later (the case
    // counts as changed; so does closing the box).
    void speichernFrageAfterDatenuebernameDialog();
    // The selection routine of a takeover from a file: an empty path is
    // asked for in the mode (cancelled: nothing changes, no option written);
    // the case's windows close. Kind 1 (the partial takeover of a merge of
    // spouses' cases) runs the selection dialog over the darkened window:
    // its code (0 when cancelled) goes into "DatenuebernahmeAusProgrammAuswahl"
    // and a non-zero one applies the dialog's selection to the case of the
    // source slot (vn_applyTeilDueAuswahl with onlyDrops), which ends in the
    // pending merge. Any other kind presets the takeover wizard (8) and
    // command 1310 takes the file over. 1 when something was applied or
    // posted.
    int runDueAuswahlDialog(PROGRAM_MODE mode, QString path, int kind, ProjektIndex source, int& value,
                            bool onlyDrops);

private:
    // Resets "DueLauft" and "vn_StartDue"; every exit of startDueFromFile.
    void endLoading();
    // The source file of startDueFromFile; empty when none was chosen.
    QString sourceFile(vnCommandEvt* evt);

    vnFhoMainWindow& m_window;
};

// What follows every case load, once: a case the sample-case generator just
// made becomes a sample case without a file ("Musterfall", its kind's
// marks, editing status "generated" unless its kind brings its own
// statuses); any other case starts the automatic retrieval of tax data.
// Then the filing list of cases made by old versions is cleaned
// (oldfilinglist.h), the caption and toolbar follow the case, and the
// help-association editions show the case's file note.
class AfterLoad
{
public:
    explicit AfterLoad(vnFhoMainWindow& window) : m_window(window) {}

    void slotDoAfterLaden();

private:
    void finishSampleCase();

    vnFhoMainWindow& m_window;
};

// In the help-association editions ("*XKT*") with "HinweisErscheinen" on:
// the case's file note ("FallNotiz"), when it has one, as literal text
// under the title "Hinweise zur Datei".
void vn_showFallNotiz();

// The path the connector or the client management hands over, when it
// names an existing regular file by an absolute path (checkPeerPath); else
// empty.
QString takeoverPeerFile(const QString& path);
// One of the modes whose takeover asks with the selection page: the
// income-tax return (1, 4), the wage-tax reduction application (2) and the
// forecast (0x10000).
bool isDueAuswahlModus();
// Whether the batch takeover must switch to the file's mode before it loads
// the file; flag (set true by the caller) becomes false where a file of the
// wage-tax reduction application is taken as it is.
bool dueModusWechselNoetig(PROGRAM_MODE current, PROGRAM_MODE fileMode, bool* flag);

// The batch takeover (command 1339): many earlier case files converted into
// cases of the program's year in one run (BatchTakeoverRun), with a
// progress bar that can be cancelled between files, and a report shown and
// kept as "StapeldatenübernahmeErgebnis.html" in the data folder. While it
// runs the window takes no other command and does not close.
class BatchTakeover
{
public:
    explicit BatchTakeover(vnFhoMainWindow& window) : m_window(window) {}

    // 0 for another command or when the open case has unsaved changes; 1
    // when nothing was loaded (no files, no folder, declined); else the
    // value of the counter (loaded or saved cases) updated last.
    int run(vnCommandEvt* evt);

    // Asks for a folder (starting where last year's program saved) and
    // answers the files below it that the filters name; when there are none
    // a box says so. Empty when the user cancels.
    static QStringList scanFolder(QWidget* parent, const KVO::filterList& filters);

private:
    // The files and the target folder of the source; the source may change
    // (a declined question, the developer's scan).
    void chooseFiles(BatchSource& source, QStringList& files, QString& targetDir);
    QStringList chooseFilesInDialog(QString& targetDir);
    QStringList memberCases(QString& targetDir);
    BatchTakeoverReport convert(BatchSource source, const QStringList& files, const QString& targetDir);
    void showReport(const BatchTakeoverReport& report);

    vnFhoMainWindow& m_window;
};

// Adds the files below the path whose suffix the filters name: a file
// counts itself, a folder its entries, a link nothing (it is not followed)
// and each folder is visited once. Folders whose path ends with "." are
// skipped. The number of files added.
int collectDueFiles(const QString& path, const KVO::filterList& filters, QStringList& files);

// The end of a takeover: the temporary case file of a takeover into the
// profit determination goes, and the copies fetched from the online storage
// as takeover sources go.
class TakeoverFiles
{
public:
    explicit TakeoverFiles(vnFhoMainWindow& window) : m_window(window) {}

    // In the profit determination only: deletes the temporary case file that
    // the takeover saved, when it is the window's file, and forgets the
    // case's name and place; then the save question.
    void deleteFileAfterDue();

private:
    vnFhoMainWindow& m_window;
};

// When the online storage is offered and the takeover source came from it:
// the fetched copies in the storage's takeover folder and their ".acc"
// companions in its case folder are deleted, and the marks are reset. A
// takeover path outside that folder deletes nothing.
void vn_removeCloudDueFiles();
