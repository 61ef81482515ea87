#pragma once

#include <QWidget>

class QLabel;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;
class vnHtmlView;
class vnNaviView;
class vnToolFrame;
class zWinDialog;

// The work area of the main window: the start page over the whole area, the
// navigation view on the left, the open input dialog and, while it holds an
// open tool, the side panel (vnToolFrame) on the right, or a viewer of the
// view controller (form pages, form entry, print list) over the whole area.
// A navigation view hidden meanwhile comes back with the dialogs.
class vnCentralWidget : public QWidget
{
    Q_OBJECT

public:
    explicit vnCentralWidget(QWidget* parent = nullptr);

    // Takes ownership; null removes the view (it is deleted).
    void setNaviView(vnNaviView* view);
    vnNaviView* naviView() const { return m_naviView; }
    // The parent to make a navigation view with that setNaviView gets: made
    // there, it is not styled a second time when it moves in.
    QWidget* naviArea() const { return m_naviHolder; }

    // The start page: HTML the program makes, so its links may call the window.
    vnHtmlView* startPage() const { return m_startPage; }
    void showStartPage();
    void showDialogs();
    bool isStartPageActive() const;
    // Asks the start page to build itself anew (its content changed, e.g.
    // the recent files); the arguments say what changed and are passed on.
    void refresh(int what, int flags, int mode);
    // The text key whose translation is the link to the start page of a
    // program mode ("BACKSTAGE_MODI_<mode in decimal>").
    static QString modiLink(unsigned long mode);

    vnToolFrame* toolFrame() const { return m_toolFrame; }

    // Shows the dialog in the dialog area (the area takes ownership).
    void showDialog(zWinDialog* dialog);
    // The parent to make a dialog with that showDialog gets: made there, it
    // is not polished a second time when it moves in.
    QWidget* dialogArea() const;
    // Shows a viewer over the whole area (the area takes ownership).
    void showViewer(QWidget* viewer);
    // Whether the viewer is what the area shows.
    bool isShowing(const QWidget* viewer) const;

    // The navigation gets a quarter of the width again.
    void restoreSizes();
    // The navigation pane and the side panel back at their default widths.
    void setDefaultSizes();
    // Shows the parts anew after the GUI was rebuilt.
    void updateCentralWidget();
    // Shows the hint bar over the work area while the main window's
    // property "isPlanspielModusActive" is true, hides it otherwise.
    void updatePlanspielmodusHinweis();
    bool isPlanspielmodusHinweisShown() const;
    // The dialog area is on screen and holds no dialog.
    bool isDialogAreaBlank() const;

signals:
    void startPageRefreshRequested(int what, int flags, int mode);
    // The area shows another page (start page, dialogs or a viewer).
    void contentChanged();
    // The dialog area is what the area shows, or it lost a dialog: the
    // factory sees that it never stays blank.
    void dialogAreaChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateNaviVisibility();
    void updateToolFrameVisibility();

    QLabel* m_planningHint;
    QSplitter* m_splitter;
    QWidget* m_naviHolder;
    QVBoxLayout* m_naviLayout;
    vnNaviView* m_naviView = nullptr;
    QStackedWidget* m_content;
    vnHtmlView* m_startPage;
    QStackedWidget* m_dialogs;
    vnToolFrame* m_toolFrame;
};
