#pragma once

#include "gui/help/vnhelpcenter.h"

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

class QSplitter;

// The rich text of a help page. Its resources come only from the help's
// own pages (HelpPages); nothing is read from files or the network. (When
// the platform's document class that answers only from the program's
// resources is there, this view takes it.) A link to another help page
// opens here; any other link goes to the link dispatcher as program text.
class vnHelpPageView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit vnHelpPageView(QWidget* parent = nullptr);

    // Shows the page; false when the help has no such page.
    bool showPage(const QString& page);
    QString currentPage() const;
    // A help page's HTML for the help scheme; nothing for anything else.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void follow(const QUrl& link);
};

// The help window: one window of its own (object name "vnHelpBrowser")
// beside the main window, with the help centre (contents, index, search)
// beside the page and buttons back, forward and to the start page.
class vnHelpBrowser : public QWidget
{
    Q_OBJECT

public:
    // The help window, made on first use as a child window of the main
    // widget; it stays until it is closed.
    static vnHelpBrowser* instance();
    // The window while it is open; null otherwise.
    static vnHelpBrowser* existing();

    // Shows the page of the help file and brings the window to the front
    // (over an open modal dialog it belongs to the dialog while that is
    // shown, else the dialog would block it);
    // the title names the page.
    void showPage(const QString& helpFile, const QString& page);
    void showPanel(vnHelpCenter::Panel panel) { m_centre->showPanel(panel); }

    QString currentHelpFile() const { return m_helpFile; }
    QString currentPage() const { return m_view->currentPage(); }
    vnHelpCenter* helpCenter() const { return m_centre; }
    vnHelpPageView* pageView() const { return m_view; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit vnHelpBrowser(QWidget* parent);
    void pageShown(const QUrl& source);
    void moveTo(QWidget* parent);

    // The centre and the page are made in the splitter that holds them, so
    // they are styled once.
    QSplitter* m_splitter;
    vnHelpCenter* m_centre;
    vnHelpPageView* m_view;
    QString m_helpFile;
};
