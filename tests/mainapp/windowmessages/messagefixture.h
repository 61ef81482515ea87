#pragma once

// Helpers of the tests of the main window's update events and window
// messages: a window that records the operations they call, a connector
// and a view controller to script.

#include "../modeselection/modefixture.h"

#include "core/errors/vnerrorexception.h"
#include "core/params/testmode.h"
#include "gui/mainwindow/autosave.h"
#include "gui/viewer/formularapp.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "mandverw/mvmessage.h"

#include <QVariantList>

namespace MessageFixture {

class MessageWindow : public ModeFixture::TestWindow
{
public:
    void selectDefaultViewer(const bool& value) override
    {
        viewerSelections.append(value);
        TestWindow::selectDefaultViewer(value);
    }
    void checkGuiAfterClose(zWinDialog*) override { ++guiChecks; }
    void afterDialogClosed(int childId, int windowMode, bool flag) override
    {
        closedDialogs.append(QVariantList{childId, windowMode, flag});
    }
    void refreshAfterProjectChange(int full) override { refreshes.append(full); }
    bool isPlanspielModus() const override { return planning; }
    int handleSettingChange(vnEvent* evt) override
    {
        settingChanges.append(evt->hasStringValue() ? evt->stringValue() : QString());
        return TestWindow::handleSettingChange(evt);
    }
    // The window's view controller is the given one from now on (not owned).
    void useViewController(ViewControllerBase* controller)
    {
        destroyViewController();
        m_viewController = controller;
        m_foreignController = true;
    }
    ~MessageWindow() override
    {
        if (m_foreignController)
            m_viewController = nullptr;
    }

    QList<bool> viewerSelections;
    int guiChecks = 0;
    QList<QVariantList> closedDialogs;
    QList<int> refreshes;
    QStringList settingChanges;
    bool planning = false;

private:
    bool m_foreignController = false;
};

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

inline void cleanUp()
{
    ModeFixture::cleanUp();
    vn_mvSetLinkStandIn(MvLinkStandIn());
    KvoPlatformApi::resetTestFlags();
    AutoSave::cleanUpAutoSave();
    AutoSave::autoSaveTime(QTime(0, 0));
}

} // namespace MessageFixture
