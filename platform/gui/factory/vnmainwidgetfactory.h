#pragma once

#include "gui/util/vnlatestinstance.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class FormularApp;
class QMainWindow;
class vnCentralWidget;
class vnFormEntryViewer;
class vnHelpPage;
class vnHtmlView;
class zWinDialog;

// Builds and switches what the main window shows in its work area: the start
// page and the input dialogs. One factory belongs to the common main window
// and lives as long as it.
class vnMainWidgetFactory : public QObject, public vnLatestInstance<vnMainWidgetFactory>
{
    Q_OBJECT

public:
    // Makes the work area and sets it as the window's central widget.
    explicit vnMainWidgetFactory(QMainWindow* window);
    ~vnMainWidgetFactory() override;

    // The factory of the common main window; null while there is none.
    static vnMainWidgetFactory* getMainWidgetFactory() { return latestInstance(); }

    vnCentralWidget* getCentralWidget(bool = false) const { return m_central; }
    vnHtmlView* getBackStageWidget() const;
    void showBackStage();
    void closeBackStage();
    bool isBackStageActive() const;
    // Closes every open input dialog (the window stack of case slot 1).
    void killAll();

    // Opens the input dialog of the path on the window stack of case slot 1
    // and shows it: "LASTDLG" is the last dialog of the case (else the
    // default one), "DEFAULTDLG" the edition's default dialog. The dialog
    // open before stores its input and closes; when it refuses (an entry
    // fails its check), it stays and the answer is null. Null (and a log
    // line) when no dialog exists for the path.
    zWinDialog* openDialogByDlgPath(const QString& dlgPath);
    // The same for the dialog of exactly that path, a form below a topic
    // included ("LASTDLG" and "DEFAULTDLG" are not read).
    zWinDialog* openDialogSubByDlgPath(const QString& dlgPath);
    // The help page beside the dialogs follows the case. The work area has
    // no help page, so there is nothing to show anew.
    void reloadHelpPage() {}
    // The page the work area shows for a topic of the navigation or for the
    // guide's page "PILOT[M]" (nodes without an input form of their own);
    // null while it shows none.
    vnHelpPage* getHelpPage() const;
    // The form application of the form entry (the viewers 13, 14 and 19 of
    // the window's view controller); null while none runs.
    FormularApp* getFormularApp() const;
    // The form entry itself; null while none runs.
    vnFormEntryViewer* formEntryViewer() const;
    // Ends the form entry: its viewers go and the dialogs show again.
    void closeWidget();

    // The last dialog opened for the case: its property "LASTDLG", kept
    // with the case; empty when none was opened.
    QString getLastDlgPath() const;

    // While held (a mode switch under way), a blank dialog area stays blank:
    // the case and the mode its page would be built for are about to go.
    // When the last hold ends, the area is filled as it would have been.
    class BlankAreaHold
    {
    public:
        explicit BlankAreaHold(vnMainWidgetFactory* factory);
        ~BlankAreaHold();
        BlankAreaHold(const BlankAreaHold&) = delete;
        BlankAreaHold& operator=(const BlankAreaHold&) = delete;

    private:
        QPointer<vnMainWidgetFactory> m_factory;
    };

signals:
    // A dialog was opened and shows in the work area.
    void dialogOpened(QString dlgPath);

private:
    QString resolvePath(const QString& dlgPath) const;
    // The work area is never blank while a case is open: an empty dialog
    // area shows the case's last page, else the mode's first page.
    void fillBlankDialogArea();
    vnCentralWidget* m_central;
    int m_blankAreaHolds = 0;
    mutable std::unique_ptr<vnHelpPage> m_helpPage;
};

// The start page is shown: the start centre (the window named
// "KVO_StartCenter") is visible, or the start page inside the main window is
// active.
bool vn_isBackStageActive();
