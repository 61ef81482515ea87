#pragma once

#include "core/model/vnpath.h"

#include <QHash>

#include <functional>
#include <QWidget>

class vnTabWidget;
class vnToolFrameInterface;

// The side panel: a frame of a fixed width right of the work area that shows the tools
// registered with vnAddToolBuildList (vntoolinterface.h), each in a tab, and
// hides while none is open. A tool is built once, on its first opening, and
// kept; closing hides it.
//
// Tools by id (the id names the registered tool; the main window's
// openTool(int) and closeTool(int) take these ids):
//
//   | id | tool name           | title          | opened by                          |
//   |----|---------------------|----------------|------------------------------------|
//   | 10 | "vnTaxSliderWidget" | "Steuerschieber" | the frame, for every tips page   |
//   | 20 | "vnTachoWidget"     | "Steuertacho"  | the planning mode (tax meter)      |
//
// Tips pages are the pages whose dialog path begins with a step named
// "TRICKS" or "TIPPS" ("TRICKS[M]\N\WK", "TIPPS[M]"): when one opens, the
// frame opens the tax slider and passes the page's path with trickPath;
// any other page closes the tax slider.
class vnToolFrame : public QWidget
{
    Q_OBJECT

public:
    enum ToolId { TaxSliderTool = 10, TaxMeterTool = 20 };
    // The frame's width; tools lay themselves out for it.
    static constexpr int kDefaultWidth = 340;

    explicit vnToolFrame(QWidget* parent = nullptr);
    ~vnToolFrame() override;

    // The registered name of a tool id; empty for an id of no tool.
    static QString toolName(int id);
    static bool isTipsPage(const vnPath& path);

    // Builds the tool when needed and shows it. False when the id names no
    // tool or no builder is registered for it (logged).
    bool openTool(int id);
    void closeTool(int id);
    bool isToolOpen(int id) const;
    bool hasOpenTools() const;
    // The tool of the id once it was built; null before.
    QWidget* tool(int id) const { return m_tools.value(id); }

public slots:
    // A page opened in the work area (see the class comment).
    void pageOpened(const QString& dlgPath);

signals:
    void trickPath(const vnPath& path);
    // A tool was opened or closed.
    void openToolsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildTool(int id);
    void fitTool(QWidget* tool);
    void tellOpenTools(const std::function<void(vnToolFrameInterface*)>& call);

    vnTabWidget* m_tabs;
    QHash<int, QWidget*> m_tools;
};
