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
    int formViewerCommand(unsigned short id);
    int showPageList(vnCommandEvt* evt);
    int printPageList(vnCommandEvt* evt);
    int selectInFormView(vnCommandEvt* evt);
    int annexPage(int page);
    int filingCommand(vnCommandEvt* evt);
    int filingWizardCommand();
    void runFilingWizard(int mode);
    int quickPrint(unsigned short id);
    int computationPages(unsigned short id);
    void setReturnViewAndPrint(int id, unsigned parameter, int formViewerValue);
    // The question whether to check the input before filing: false when the
    // command ends there.
    bool askInputCheckFirst();
};

// The e-filing asks for the first form of the return when no form viewer is
// open; specified nowhere: it answers 0 (go on).
int askForEST1V();
