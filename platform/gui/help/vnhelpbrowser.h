#pragma once

#include <QPointer>
#include <QWidget>

class vnHtmlView;

// The help window: one window of its own (object name "vnHelpBrowser")
// beside the main window that shows pages of the program's help. Its links
// are the program's own (vnHtmlView with LinkOrigin::Program).
class vnHelpBrowser : public QWidget
{
    Q_OBJECT

public:
    // The help window, made on first use as a child window of the main
    // widget; it stays until it is closed.
    static vnHelpBrowser* instance();

    // Shows the page (":/help/<page>") of the help file, brings the window
    // to the front; the title names the help file.
    void showPage(const QString& helpFile, const QString& page);
    QString currentHelpFile() const { return m_helpFile; }
    QString currentPage() const { return m_page; }

private:
    explicit vnHelpBrowser(QWidget* parent);

    vnHtmlView* m_view;
    QString m_helpFile;
    QString m_page;
};
