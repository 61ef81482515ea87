#pragma once

#include <QString>

class vnFhoMainWindow;

// The edit menu of the main window (bearbeiten_activated): the search line,
// the form changed last, the data takeover, the year-end closing and the
// locking of the bookkeeping, the root dialogs of its navigation areas, and
// the theme filter and the clearing of the filters, each followed by
// reopening the form the navigation shows. Keeps no state.
class EditMenu
{
public:
    explicit EditMenu(vnFhoMainWindow& window) : m_window(window) {}

    // Any id of no entry does nothing.
    void activated(int id);

    // The navigation area and root id of an entry of the bookkeeping's
    // areas; false for any other id.
    static bool rootDialogOf(int id, int* area, int* rootId);

private:
    void focusSearchLine();
    void reopenLastChangedForm();
    void yearEndClosing();
    void lockBookings();
    void openRootDialog(int area, int rootId);
    void themeFilterAndReopen();
    void clearFiltersAndReopen();
    // The form the navigation shows; empty when none.
    static QString navigationDlgPath();
    static void reopenQueued(const QString& dlgPath);

    vnFhoMainWindow& m_window;
};
