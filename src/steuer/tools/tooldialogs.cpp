// The dialogs of the calculators and overviews: the dialog factory builds
// them for the tools' forms of the catalogue ("WERKZEUG[M]\R9232"), which the
// navigation's tools open by their command ids.
#include "gui/factory/vndialogfactory.h"
#include "steuer/tools/toolpages.h"

namespace {

const bool registered = [] {
    for (const Calculators::Calculator& calculator : Calculators::all()) {
        const int id = calculator.id;
        vnDialogFactory::registerDialog(vnDialogFactory::registrationKey(Calculators::dialogPath(id)),
                                        [id](const QString& dlgPath, QWidget* parent) -> zWinDialog* {
                                            return new CalculatorPage(*Calculators::find(id), dlgPath, parent);
                                        });
    }
    for (const Overviews::Overview& overview : Overviews::all()) {
        const int id = overview.id;
        vnDialogFactory::registerDialog(vnDialogFactory::registrationKey(Overviews::dialogPath(id)),
                                        [id](const QString& dlgPath, QWidget* parent) -> zWinDialog* {
                                            return new OverviewPage(*Overviews::find(id), dlgPath, parent);
                                        });
    }
    return true;
}();

} // namespace
