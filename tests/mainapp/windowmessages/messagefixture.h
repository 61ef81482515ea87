#pragma once

// Helpers of the tests of the main window's update events and window
// messages: a window that records the operations they call, a connector
// and a view controller to script.

#include "modefixture.h"
#include "recordingwindow.h"

#include "core/errors/vnerrorexception.h"
#include "core/params/testmode.h"
#include "gui/mainwindow/autosave.h"
#include "gui/viewer/formularapp.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "imports/plh/vnplhimport.h"
#include "mandverw/mvmsg.h"

#include <QVariantList>

namespace MessageFixture {

// The main window with everything recorded that the messages call.
using MessageWindow = FenuTest::RecordingWindow;

// A help-association connector whose answers the test chooses.
class FakeConnector : public vnPlhImport
{
public:
    FakeConnector() { vnPlhImport::setInstance(this); }
    ~FakeConnector() override { vnPlhImport::setInstance(nullptr); }

    bool isConnected() const override { return connected; }
    bool isLocked() const override { return locked; }
    void unLock() override { ++unlocks; }
    void UpdatePersData(int kind, int direction) override
    {
        updates.append(QPair<int, int>(kind, direction));
        if (errorCode >= 0)
            throw vnErrorException(errorCode, errorText);
    }
    QString getMandantInfo(int) const override { return QStringLiteral("Mitglied 42"); }

    bool connected = true;
    bool locked = false;
    int errorCode = -1;
    QString errorText;
    int unlocks = 0;
    QList<QPair<int, int>> updates;
};

// A form viewer that records the window messages posted to it.
class FormView : public FormularApp
{
public:
    FormView() : FormularApp(FormViewer) {}

    bool event(QEvent* event) override
    {
        if (event->type() == vnEvent::EventType) {
            const auto* evt = static_cast<vnEvent*>(event);
            received.append(QList<quint32>{evt->message(), evt->wParam(), evt->lParam()});
            return true;
        }
        return FormularApp::event(event);
    }
    QList<QList<quint32>> received;
};

// A view controller with or without viewer 1 and its form view.
class FormViewController : public ViewControllerBase
{
public:
    FormViewController() : ViewControllerBase(nullptr) {}
    int command(vnCommandEvt*) override { return 0; }
    int existViewer(ViewerType viewerType) override { return viewerType == FormViewer && withFormViewer; }
    FormularApp* getFormularView(bool, ViewerType viewerType) override
    {
        return viewerType == FormViewer && withFormViewer ? &formView : nullptr;
    }

    bool withFormViewer = false;
    FormView formView;
};

} // namespace MessageFixture
