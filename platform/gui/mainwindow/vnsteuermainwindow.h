#pragma once

#include "gui/mainwindow/vnprojectmainwindow.h"

// The main-window base of the tax program: opens case files.
class vnSteuerMainWindow : public vnProjectMainWindow
{
    Q_OBJECT

public:
    vnSteuerMainWindow(QWidget* parent, Qt::WindowFlags flags);

    // Loads the case file into the active case slot: 1 loaded, 0 not.
    virtual int LoadProject(const QString& path, int unused, bool batch);

    // The case store's load and save (vn_ladenDB, vn_sichernDB).
    int ladenDB(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos,
                int flags) override;
    int sichernDB(const QString& path, int slot) override;

    // The commands of the tax framework: 1238, the forms of the accounts
    // module (not built yet: the user is told so). The rest goes on to the
    // case-file base.
    int command(vnCommandEvt* evt) override;
    static bool handlesCommand(unsigned short id);
};
