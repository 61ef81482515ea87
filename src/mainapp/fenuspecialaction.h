#pragma once

#include <QString>

class FormularApp;
class vnFhoMainWindow;

// The window's second family of text commands: single names such as
// "bearbeitungStarten" or "vnTachoOpen" from pages, links, the ribbon and
// the planning mode. A name is compared lower-cased with the names of the
// table; anything else (a space, an argument, a prefix) matches nothing.
class SpecialActions
{
public:
    explicit SpecialActions(vnFhoMainWindow& window) : m_window(window) {}

    // Runs the first row whose name matches; false when none does.
    bool run(const QString& name);

    // The names in the order they are tested, as the table holds them.
    static QStringList names();

private:
    struct Row;
    static const Row* rows(int* count);

    // Actions shared by several rows.
    void post(unsigned short id);
    void openDialogQueued(const QString& path);
    FormularApp* formApp() const;
    void switchOrderAndOpen(int orderMode, const QString& path);
    // False when the theme filter was cancelled: the action stops.
    bool themeFilterStep();
    void startEditing();
    void bankBookings();
    void filingCheckList();
    void formAdjustment();
    void hideHowtoVideo();
    void retrievalChoice();
    // Closes an open retrieval assistant; true when one was open.
    bool closeRetrievalAssistant();

    vnFhoMainWindow& m_window;
};
