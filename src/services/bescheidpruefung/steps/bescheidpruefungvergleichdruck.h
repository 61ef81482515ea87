#pragma once

#include "core/print/zprintstring.h"
#include "services/bescheidpruefung/steps/bescheidpruefungprintline.h"

#include <QVector>

class vnFormularPreview;

namespace KVO {

class BescheidpruefungPruefwidget;
class BescheidpruefungWizardData;

// The comparison printout "Vergleich des heruntergeladenen Bescheides" of a
// check page: its printable lines as a print text, filtered as the page is
// (a deviation's read flag is taken from the notice record now), with the
// mark of the evaluation (a smiling face for 1, a sad one for 2; none for
// the small differences 3 and 4), shown in a form preview of its own.
class BescheidpruefungVergleichDruck
{
public:
    static zPrintString build(const QVector<BescheidpruefungPrintLine>& lines, int filterModus,
                              const BescheidpruefungWizardData* data);
    // Builds the printout of the page and shows it (the page is its parent).
    static vnFormularPreview* showPreview(BescheidpruefungPruefwidget& page);
};

} // namespace KVO
