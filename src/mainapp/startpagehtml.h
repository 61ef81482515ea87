#pragma once

class vnCentralWidget;

// The start page inside the main window ("Private"/"UseStartcenter" 0): our
// page ":/pages/startseite.html" with the recent cases of the current mode
// (the income-tax return before one is chosen) and the news, expanded by
// the macro engine.
namespace StartPageHtml {

// Builds the page anew, and from now on whenever the work area asks for it
// (vnCentralWidget::startPageRefreshRequested).
void show(vnCentralWidget* central);

} // namespace StartPageHtml
