#pragma once

#include <QString>

class CasePassage;
class HortelProjectInfo;
class HortelProjectInfoInfoCollection;
class QWidget;
class vnFhoMainWindow;

// Loading a case file into the main window: LoadProject with its
// earlier-year routes, the load hook loadProjectDB with the lock and the
// auto-save of the case, the refresh after a case change and the logbook
// takeover assistant. Keeps no state; the window makes one per call.
class CaseLoad
{
public:
    explicit CaseLoad(vnFhoMainWindow& window) : m_window(window) {}

    int loadProject(const CasePassage& passage, const QString& path, bool batch);
    // Reads the file on a worker behind a modal progress window, the window
    // answering, before the case store's load takes the read over.
    int loadProjectDB(const CasePassage& passage, const QString& path, int slot, int importMode,
                      HortelProjectInfoInfoCollection* infos, int flags);
    void refreshAfterProjectChange(int full);
    void refreshProjectData(int full);
    int launchFabuDueassi(QWidget* parent, int value, const QString& caseName);
    // The refresh of ribbon, toolbar and start centre after a load; the
    // takeover variant first closes the start centre.
    void refreshRibbonAfterLoad(bool afterTakeover);

private:
    // The load's earlier-year routes by the file's mode: 1 or 0 when the route
    // ended the load, -1 when the load goes on.
    int routeEarlierYearFile(const CasePassage& passage, const HortelProjectInfo& info, const QString& path);
    // The developer I/O test's reduced load.
    int loadProjectForIoTest(const CasePassage& passage, const QString& path, bool batch);
    // The final steps of a load (view, ribbon, start centre, bookings).
    void finishLoad(int result, bool batch);
    // Takes the earlier case just loaded over into a new case.
    int takeOverLoadedEarlierCase(const CasePassage& passage, const QString& path, HortelProjectInfoInfoCollection& infos);
    // Reads the file into the slot, with the lock, the auto-save and the
    // stamp of a case opened (importMode 0).
    int readCaseFile(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos, int flags);
    // Locks the case file just opened; when another program holds it, the
    // case opens write-protected and the user is told who holds it.
    void lockOpenedCaseFile(const QString& path);

    vnFhoMainWindow& m_window;
};
