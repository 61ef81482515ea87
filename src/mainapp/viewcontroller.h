#pragma once

#include "gui/viewer/viewcontrollerbase.h"

// The view controller of the main window: what the work area shows, the
// print and e-filing commands of the return, the form pages by number and
// the switch between interview, form viewer and form entry. Ids it does not
// handle go on to the framework's base.
class ViewController : public ViewControllerBase
{
public:
    explicit ViewController(vnCommonMainWindow* window);
    ~ViewController() override;

    int command(vnCommandEvt* evt) override;
    bool print(ViewerType type, declSlist<DruckSeite>* pages, declSlist<Identifikator>* ids) override;
    FormularTypeBase* getFInhalt(bool refresh) override;
    int doPrint(declSlist<DruckSeite>* pages) override;
    int printDialog(int commandId) override;
    void dropFInhalt() override;

    // Whether an id reaches one of the handlers of command (its table and
    // its two ranges); the rest goes to the base.
    static bool handlesCommand(unsigned short id);

protected:
    int addFormDirect(declSlist<Identifikator>* ids, vnFviewTreeNode* node) override;

private:
    // False when the top dialog refused to store (the command is dropped).
    bool saveTopDialog();
    void leaveStartArea();
    void showPage(int number);
    int viewCommand(unsigned short id);
    // Says on the status bar that the view asked for is the one shown.
    void tellViewShown();
    int formViewerCommand(unsigned short id);
    int showPageList(vnCommandEvt* evt);
    int printPageList(vnCommandEvt* evt);
    int selectInFormView(vnCommandEvt* evt);
    int annexPage(int page);
    int filingCommand(vnCommandEvt* evt);
    int filingWizardCommand();
    void runFilingWizard(int mode);
    int quickPrint(unsigned short id);
    int toggleThemeBar();
    int computationPages(unsigned short id);
    void setReturnViewAndPrint(int id, unsigned parameter, int formViewerValue);
    // The question whether to check the input before filing: false when the
    // command ends there.
    bool askInputCheckFirst();
};

// The form viewer toggle of a case file operation: the document viewer (15)
// goes, else the default form viewer (14) is selected. Always false, as the
// operation answers; nothing without a controller.
bool toggleFormViewer(ViewControllerBase* controller);
// No default viewer any more, and with select the default one selected;
// 0 without a controller, else 1.
int resetDefaultViewer(ViewControllerBase* controller, bool select);
// Shows the pages of the list (it is taken over and released) in the
// viewer; with viewer 1 and a command id the id becomes the controller's
// current view id. Without a controller an assertion.
void showViewerSeiten(ViewControllerBase* controller, declSlist<Identifikator>* idList, int viewerType, int commandId);
// The tax data changed: the computations run anew, the form contents are
// made anew when next asked for, and the input check is due again.
void updateSteuerData(ViewControllerBase* controller);
