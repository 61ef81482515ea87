#include "gui/dialogs/formundo.h"

#include "core/case/projektindexundoredo.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnformview.h"
#include "gui/dialogs/zwindialog.h"
#include "interview/formeditor.h"
#include "kvoservices/observer/coreobserver.h"

namespace FormUndo {

zWinDialog* formOnScreen()
{
    return GetFensterStack(1)->GetEditTop();
}

bool undoStore(bool redo)
{
    zWinDialog* form = formOnScreen();
    FormEditor* editor = form ? form->editor() : nullptr;
    if (!editor || !editor->undoStore(redo))
        return false;
    form->formView()->refresh();
    // The computation, the tax meter and the overview follow as after a store.
    form->reportStored();
    report();
    return true;
}

void report()
{
    const zWinDialog* form = formOnScreen();
    const FormEditor* editor = form ? form->editor() : nullptr;
    const ProjektIndexUndoRedo* history = editor ? GetUndoRedo(editor->slot()) : nullptr;
    const QString path = editor ? editor->binding().dlgPath : QString();
    KvoServices::CoreObserver* observer = KvoServices::CoreObserver::instance();
    emit observer->undoAvailable(history && history->canUndo(path));
    emit observer->redoAvailable(history && history->canRedo(path));
}

} // namespace FormUndo
