#include "mainapp/fenuiospouses.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/preview/kvoelsterjahressteuerdata.h"
#include "elster/preview/kvoelstertaxgui.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cases/ehegattendaten.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/print/vnprintdialog.h"
#include "interview/personenlist.h"
#include "mainapp/fenu.h"

namespace {

ProjektIndex workSlot()
{
    return ProjektIndex(ProjektIndex::kWorkSlot);
}

// Frees the work slot however the operation ends.
struct WorkSlotRelease
{
    ~WorkSlotRelease() { DeleteSteuerPtr(workSlot()); }
};

bool bothFileOwnReturns()
{
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    return persons && persons->getBeideErklaerungenAbgabe();
}

} // namespace

template <typename Change>
void SpouseCopies::saveChangedCopy(Change change)
{
    const WorkSlotRelease release;
    if (!KopiereSteuerPtr(ProjektIndex::defaultIndex(), workSlot(), true))
        return;
    change(GetSteuerPtr(workSlot()));
    // Saved as a copy (no recent list): the open case keeps its file.
    m_window.saveAs(nullptr, workSlot(), 1, m_window.defaultSaveAsName(workSlot()));
}

void SpouseCopies::exportEhegatte()
{
    saveChangedCopy([](Steuer* copy) {
        // The copy replaces the taxpayer's data; it reads the spouse's name
        // and address as they apply first, which may be the taxpayer's.
        DatendesEheGattenkopieren(copy, copy, BesitzerFrau, BesitzerMann, QDate());
        // The spouse is the copy's taxpayer now, and only that.
        DatendesEheGattenloeschen(copy, BesitzerFrau, false);
    });
}

void SpouseCopies::exportStpfl()
{
    saveChangedCopy([](Steuer* copy) { DatendesEheGattenloeschen(copy, BesitzerFrau, false); });
}

void SpouseCopies::importEhegatte()
{
    const WorkSlotRelease release;
    // Nothing is copied unless the file was loaded and its password given.
    if (m_window.openFile(nullptr, workSlot(), 0, QString()) != 1)
        return;
    DatendesEheGattenkopieren(GetSteuerPtr(workSlot()), GetSteuerPtr(ProjektIndex::activeIndex()), BesitzerMann,
                              BesitzerFrau, QDate());
    if (Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex()))
        active->UpdateAll();
}

BesitzerType SpouseCopies::taxpayerPdfOwner()
{
    return bothFileOwnReturns() ? BesitzerMann : BesitzerBeide;
}

void SpouseCopies::exportElsterPDF(BesitzerType owner)
{
    if (!GetFensterStack(1)->saveTop(true, false, true, false))
        return;
    const ProjektIndex slot = ProjektIndex::activeIndex();
    const bool both = bothFileOwnReturns();
    // With returns of their own, the other owner's forms are left out.
    const QStringList forms = kvoElsterJahressteuerData::formsWithData(slot, both ? int(owner) : int(BesitzerBeide));
    const bool authenticated
        = kvoElsterTaxData::isAuthenticationNecessary(owner, nullptr, slot, nullptr)
          || vnOptionsGlobal::isOptionData(DatenTyp(4), OptionKey::Abgabeart, OptionSection::Printer);
    const bool noticeReturn = vnPrintDialog::noticeBackRequested();
    const bool ownerData = authenticated && !kvoElsterJahressteuerData::formsWithData(slot, owner).isEmpty();
    const kvoElsterJahressteuerData data(slot, owner, forms, authenticated, ownerData, true, both,
                                         ElsterAPI::SteuerbescheidRequest(noticeReturn));
    kvoElsterTaxGui(vnCommonApplication::appMainWidget(false)).exportElsterPDF(data);
}
