#pragma once

#include "gui/viewer/viewertype.h"

class vnFhoMainWindow;
class vnToolBar;

// The main window's toolbar and banner bar: the buttons of the viewer
// shown, the three popup menus on toolbar buttons ("Tb_BruttoNetto",
// "Tb_Liste", "SF_KASSE"), the history and search line of the banner bar,
// and the state of single buttons from the open case. The window's
// initToolbar, buildToolbar and updateToolbar forward here.
class ToolbarMenu
{
public:
    explicit ToolbarMenu(vnFhoMainWindow& window) : m_window(window) {}

    void initToolbar(unsigned long flags, ViewerType type);
    void buildToolbar(unsigned long flags, ViewerType type);
    void updateToolbar();

private:
    // Makes the popups that are missing and attaches every popup to the
    // toolbar's current button of its feature (the buttons are remade with
    // each viewer and in the second product line with each refresh).
    void attachPopups(vnToolBar* toolbar);
    void updateBannerBar();
    void updateAccountsButtons(vnToolBar* toolbar);

    vnFhoMainWindow& m_window;
};
