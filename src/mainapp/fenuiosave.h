#pragma once

#include "core/case/casefileerror.h"
#include "core/case/projektindex.h"

#include <QString>

class vnCommandEvt;
class vnFhoMainWindow;
class QWidget;

// The open case is a sample case ("FileProperties"/"Musterfall"), unless the
// developer test flag 4 lets it be saved like any case.
bool vn_isSampleCase();
// The same for the case in the slot (a copy in the work slot is one once
// its mark is cleared for its own file).
bool vn_isSampleCase(ProjektIndex slot);
// A sample case is never saved over: the user is told that only "Speichern
// unter" keeps the entries, and the answer is true.
bool sampleCaseSaveRefused(QWidget* window);
// What Speichern of the save question does: a sample case is saved under a
// new name (save as), any other case by save. False when nothing was saved.
bool saveAfterSaveQuestion(vnFhoMainWindow& window);

// Saving the main window's case: save and save-as with their checks and
// questions, the save hook saveProjectDB with the lock and the auto-save
// copy, the proposed file name, the save question and the entry of a file
// into the recent-project list.
class CaseSave
{
public:
    explicit CaseSave(vnFhoMainWindow& window) : m_window(window) {}
    CaseSave(const CaseSave&) = delete;
    CaseSave& operator=(const CaseSave&) = delete;

    int save(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& name);
    int saveAs(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& preset);
    // The file is written behind the window (the new lock file too), which
    // answers meanwhile with the line "Wird gespeichert …"; the work is
    // running until the file is whole on disk.
    CaseFileResult saveProjectDB(const QString& path, int slot);
    int saveProjectToFile(const QString& path);
    // The proposal of defaultSaveAsName for the case of the slot; a profit
    // file taken over names one proposal only.
    QString defaultSaveAsName(ProjektIndex slot);
    int updateLastProject(const QString& path);

private:
    // The save's hand-over to save-as.
    int saveAsCalledBySave(ProjektIndex slot, int noRecent, const QString& name);
    // Asks what to do when the case file changed on disk since it was read:
    // overwrite (Replace), save under another name (Save) or nothing (Cancel).
    int askAboutChangedCaseFile();
    // The message of a case file another program holds locked.
    QString lockedText() const;
    // The one check of lock and stamp before a save writes its target: a
    // file another program holds locked, and for a copy any case file this
    // program holds open, is refused with a message (the save goes on as
    // save-as); the case's own file, changed on disk since it was read, is
    // replaced only when the user says so.
    enum class Target { Write, SaveAs, Stop };
    Target checkTarget(const QString& path);

    vnFhoMainWindow& m_window;
    // A save-as without the recent list writes a copy: the case keeps its
    // name, its lock, its status and its file stamp.
    bool m_savingCopy = false;
};
