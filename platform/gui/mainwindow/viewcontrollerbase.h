#pragma once

class QWidget;
class vnCommandEvt;

// What the framework and the main window ask of the program's view controller
// (the viewers of forms, print pages and filings). Viewer types are numbers
// whose meaning belongs to the controller.
class ViewControllerBase
{
public:
    virtual ~ViewControllerBase() = default;

    // View commands; 0 = not handled.
    virtual int command(vnCommandEvt* evt) = 0;
    virtual void reset(bool full) = 0;
    virtual bool existViewer(int viewerType) const = 0;
    virtual void deleteViewer(int viewerType) = 0;
    virtual int currentViewerType() const = 0;
    virtual void setDefaultViewer(int viewerType) = 0;
    virtual void selectDefaultViewer(bool first, bool second) = 0;
    // The form view widget of the viewer (made when create is set); null
    // when there is none.
    virtual QWidget* getFormularView(bool create, int viewerType) = 0;
};
