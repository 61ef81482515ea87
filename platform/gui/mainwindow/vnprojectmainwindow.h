#pragma once

#include "gui/mainwindow/projectmainwindowinterface.h"
#include "gui/mainwindow/vncommonmainwindow.h"

// The main-window base that holds the name of the open case file.
class vnProjectMainWindow : public vnCommonMainWindow, public ProjectMainWindowInterface
{
    Q_OBJECT

public:
    vnProjectMainWindow(QWidget* parent, Qt::WindowFlags flags);

    // Type 0: the full path; empty while the case has no file.
    QString getFName(int type = 0) const;
    void setFName(const QString& path);

    // Records the file in the recent-files list; the base keeps no list.
    virtual void updateLastProject(const QString& path);

public slots:
    // Runs once after the window is first shown.
    virtual void doAfterShowMainWindow();

private:
    QString m_fileName;
};
