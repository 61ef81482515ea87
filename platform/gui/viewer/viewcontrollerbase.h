#pragma once

#include "core/containers/declslist.h"
#include "core/model/identifikator.h"
#include "gui/print/druckseite.h"
#include "gui/viewer/viewertype.h"

#include <QMap>
#include <QObject>
#include <QPointer>

#include <memory>

class EPA_;
class FormularSeite;
class FormularApp;
class FormularTypeBase;
class QScrollArea;
class QWidget;
class vnCommandEvt;
class vnCommonMainWindow;
class vnFormEntryViewer;
class vnFviewTreeNode;

// The framework's view controller: what the work area of the main window
// shows (the viewers, by ViewerType), the form contents of the open case and
// its printing. The program derives its controller from it and overrides the
// commands and the print steps; everything it does not handle reaches the
// base operations here.
//
// Viewers: 0 and 17 show the input dialogs (17 with the navigation); 1 the
// form viewer (FormularApp) with the form contents' pages; 13, 14 and 19
// form entry (vnFormEntryViewer; 19 is the second one, m_secondView); 15 a
// document (the ELSTER preview of a return); 18 the print list
// (vnFormularPreview). -2 stands for every viewer of pages at once. A viewer
// is made when it is first selected and lives until it is deleted or the
// controller is reset.
//
// Printing: print paints the chosen pages with QPainter on a QPrinter, once
// per copy the options of section "Printer" choose (FormularDruck): on the
// printing system's printer, or with the PDF printer into a PDF file written
// under a temporary name and renamed when complete. The print dialog
// (printDialog(-1)) sends CommandId::PrintDialogState with its command to
// the common main widget when it opens and with 0 when it closes; it runs
// through the user-interaction seam. A print without the dialog prints to the current
// printer; with the PDF printer the file lies in the save folder under the
// case's name and the time, and the user is told where.
//
// Commands of the base (command; CommandId): AboutProgram, SystemInfo,
// Support, PrintList and PrintListInView (the print list of all pages),
// PrinterChoice and PrinterChoiceInView, AllPages (the form viewer with all
// pages), PrintDialog, ZoomIn and ZoomOut, PageBefore and PageAfter in the
// form viewer. Other ids: 0.
class ViewControllerBase : public QObject
{
    Q_OBJECT

public:
    explicit ViewControllerBase(vnCommonMainWindow* window);
    ~ViewControllerBase() override;

    virtual int command(vnCommandEvt* evt);
    // Whether the id is one of the base's commands.
    static bool isBaseCommand(unsigned short id);
    // Makes the viewer when needed and shows it; ids (the caller's) name the
    // pages a page viewer shows. The node and the first flag are not read;
    // without show the viewer is made but not shown. 1 when the viewer shows, 0
    // when it could not be made.
    virtual int selectViewer(ViewerType type, declSlist<Identifikator>* ids, vnFviewTreeNode* node, const bool& first,
                             const bool& show);
    virtual int existViewer(ViewerType type);
    virtual int deleteViewer(ViewerType type);
    // Prints the pages (the caller's), else the pages of the ids (the
    // caller's), else the marked pages of the page tree. False, after
    // telling the user, when the case has no form contents, none of the
    // pages has content, or the printout failed (no PDF file is left then).
    virtual bool print(ViewerType type, declSlist<DruckSeite>* pages, declSlist<Identifikator>* ids);
    virtual FormularTypeBase* getFInhalt(bool refresh);
    // Drops the contents; every page view follows the case (a view on
    // screen at once, from the event loop; the others when shown again).
    virtual void clearFInhalt();
    // The page views on screen whose contents are gone show the contents
    // of the case as it is now, with the pages they showed.
    void refreshShownFormViews();
    // The case moved (CaseRevision): the page views on screen show it as it
    // is now; the others do when they are shown again (selectViewer). While
    // the print dialog is open they wait and catch up when it closes.
    void followCase();
    // Prints the pages: 1 printed, 0 failed, -1 nothing chosen.
    virtual int doPrint(declSlist<DruckSeite>* pages);
    virtual int doPreview();
    virtual void infoDialog();
    virtual void sysInfoDialog();
    virtual void supportDialog();
    // The print dialog; -1 keeps the command set before. 1 printed, 0 not.
    virtual int printDialog(int commandId);
    // Lets the user choose the current printer; 1 when one was chosen.
    virtual int printerDialog();
    // Deletes every viewer but the input dialogs and drops the contents.
    virtual void reset(bool full);
    virtual EPA_* getPrintInfo();
    virtual void setDefaultViewer(ViewerType type);
    virtual int selectDefaultViewer(bool first, const bool& second);
    virtual void dropFInhalt();
    // The area of the mode selection; null (the program has none).
    virtual QScrollArea* getModiSel(bool create);
    virtual QWidget* getCentralWidget(bool create);
    // The form viewer of the type (made when create is set); null when none.
    virtual FormularApp* getFormularView(bool create, ViewerType type = FormViewer);

    // The view command that chose the current viewer (the main window's
    // showViewerSeiten sets it for viewer 1).
    int currentViewId() const { return m_currentViewId; }
    void setCurrentViewId(int id) { m_currentViewId = id; }
    // The viewer shown; CentralViewer when the dialogs show.
    ViewerType currentViewerType() const { return m_current; }
    // The widget of a viewer (made when create is set); null when none.
    QWidget* getViewerWidget(bool create, ViewerType type);
    // The print dialog opened or closed, or the view changed under it: the
    // dialog's page tree follows the contents (refresh: made anew). 1.
    int handlePrintDialogMsg(bool refresh);
    // Opens the input dialog in the work area.
    void openDialog(const QString& dlgPath);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual int selectFormularViewer(declSlist<Identifikator>* ids, vnFviewTreeNode* node, ViewerType type);
    virtual int addFormDirect(declSlist<Identifikator>* ids, vnFviewTreeNode* node);
    virtual int selectModiSelViewer();
    virtual int selectCentralViewer();

    bool m_printDialogActive = false;
    int m_printDialogCommand = 0;
    vnCommonMainWindow* m_window;
    int m_returnViewId = 0;
    QPointer<FormularApp> m_formView;
    QPointer<vnFormEntryViewer> m_secondView;
    quint16 m_lastViewId = 0;
    int m_currentViewId = 0;

private:
    QWidget* makeViewer(ViewerType type);
    // The page view of a viewer (its own, or the one inside a form entry).
    static FormularApp* getFormularViewOf(QWidget* viewer);
    static bool isPageViewer(ViewerType type);
    // Shows the viewer in the work area.
    void show(QWidget* viewer, ViewerType type);
    QList<const FormularSeite*> pagesToPrint(declSlist<DruckSeite>* pages, declSlist<Identifikator>* ids,
                                             FormularTypeBase* content);
    QString caseName() const;
    void printMarkedOfPreview();
    // Every page view of the window, also those inside other viewers.
    QList<FormularApp*> formViews() const;
    // The after-print action: the pages printed last, once more into the
    // PDF archive when it is on (kvoPdfArchiveSettings). A failure is told;
    // the print stays done.
    void archiveLastPrint();

    QMap<int, QPointer<QWidget>> m_viewers;
    bool m_refreshQueued = false;
    ViewerType m_current = CentralViewer;
    int m_default = -1;
    std::unique_ptr<EPA_> m_printInfo;
    QList<Identifikator> m_lastPrinted;
    int m_archiveAction;
};
