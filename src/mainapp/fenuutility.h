#pragma once

#include "gui/navigation/nvopentyp.h"

#include <QString>

class QObject;
class QWidget;
class vnFhoMainWindow;

// The window's small services for pages, links, menus and ribbon buttons:
// help, the toolbar fly-outs, the video pop-up, the visited forms, stepping
// through the navigation, the navigation filter and the print check.
class WindowUtilities
{
public:
    explicit WindowUtilities(vnFhoMainWindow& window) : m_window(window) {}

    void showHelp(int id);
    // "file;page[;...]" opens the page in that help file, which must lie in
    // the help folder; otherwise the page's prefix chooses the legal texts'
    // help file, else the specialist help.
    void showHelp(const QString& topic);
    void updateHelpCenterFromMenu();
    // The help file and the page a topic names.
    struct HelpTopic
    {
        QString file;
        QString page;
    };
    static HelpTopic helpTopic(const QString& topic);

    // The fly-out of the kind at the named control, in place of one open
    // before; the workshops' one at the widget "Workshops" only.
    void openToolbarOverlay(const char* anchorName, int kind);
    void openWorkshopOverlay();
    // Closes the open fly-out, if any.
    void closeToolbarOverlay() { replaceToolbarOverlay(nullptr, nullptr, 0); }
    QObject* findToolbarControl(const QString& name) const;

    void showVideo(int id, int needCD);

    void addVisitedNode(const QString& dataPath);
    void removeVisitedNode(const QString& dataPath);
    void getTreeNodeVisible(const QString& dlgPath, int& erg);
    void nextDlg(NVOpenTyp step);
    void ensureFilter(bool updateNavi);
    void printTest();

private:
    void replaceToolbarOverlay(QWidget* anchor, QWidget* parent, int kind);

    vnFhoMainWindow& m_window;
};
