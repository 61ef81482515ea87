#include "gui/dialogs/formundo.h"

#include "core/case/projektindexundoredo.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnformview.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "interview/formeditor.h"
#include "kvoservices/observer/coreobserver.h"

namespace FormUndo {

namespace {

// The history and the form (its dialog path) undo and redo act on now.
struct Target
{
    ProjektIndexUndoRedo* history = nullptr;
    QString form;
    FormEditor* editor = nullptr;  // of the form on screen
};

Target target(bool redo)
{
    Target found;
    zWinDialog* form = formOnScreen();
    if (form) {
        found.editor = form->editor();
        if (found.editor) {
            found.history = GetUndoRedo(found.editor->slot());
            found.form = found.editor->binding().dlgPath;
        }
        return found;
    }
    found.history = GetUndoRedo(ProjektIndex::activeIndex());
    if (found.history)
        found.form = found.history->latestForm(redo);
    return found;
}

bool possible(bool redo)
{
    const Target found = target(redo);
    if (!found.history || found.form.isEmpty())
        return false;
    return redo ? found.history->canRedo(found.form) : found.history->canUndo(found.form);
}

} // namespace

zWinDialog* formOnScreen()
{
    zWinDialog* form = GetFensterStack(1)->GetEditTop();
    // A viewer over the dialogs' area (the computation, the form pages)
    // hides it with the form; an overview opened over the form does not.
    const QWidget* area = form ? form->parentWidget() : nullptr;
    return area && !area->isVisibleTo(area->window()) ? nullptr : form;
}

bool undoStore(bool redo, QStringList* kept)
{
    const Target found = target(redo);
    if (found.editor) {
        if (!found.editor->undoStore(redo, kept))
            return false;
        zWinDialog* form = formOnScreen();
        form->formView()->refresh();
        // The computation, the tax meter and the overview follow as after a store.
        form->reportStored();
        report();
        return true;
    }
    if (!found.history || found.form.isEmpty())
        return false;
    if (!(redo ? found.history->redo(found.form, kept) : found.history->undo(found.form, kept)))
        return false;
    if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
        window->caseChangedOutsideForms();
    report();
    return true;
}

void report()
{
    KvoServices::CoreObserver* observer = KvoServices::CoreObserver::instance();
    emit observer->undoAvailable(possible(false));
    emit observer->redoAvailable(possible(true));
}

} // namespace FormUndo
