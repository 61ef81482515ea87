/*
 * Carries out the takeover on the case in the default slot. run() has createDueCopy() build a
 * reduced copy in a free slot, writes that copy back over the default slot and then brings marks,
 * navigation, protocol and properties up to date. The default slot is not overwritten before the
 * copy exists, so a lack of slots leaves the case as it was. The choices are read from the
 * wizard's data object and the button set, which are held by reference and must outlive the run.
 * Progress goes through step(), which acts only when run() started the bar itself.
 */
#include "mainapp/takeoverwizard/dutakeoverrun.h"

#include "core/data/datentyp.h"
#include "mainapp/filter/vndueauswahl.h"
#include "mainapp/takeoverwizard/dunavibuttonset.h"
#include "mainapp/takeoverwizard/duwizzarddata.h"
#include "mainapp/takeoverwizard/vastretrievalcarry.h"

#include "core/case/fallinfo.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/model/besitzertype.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/cases/ehegattendaten.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/navigation/vnduestatus.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/navigation/vnnaviview.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "plausi/navieditingstatus.h"

#include <QWidget>

namespace {

const QString kFreiwilligeList = QStringLiteral("Fw_[M]");

// The match may lie anywhere in the path, so "Aa_[M]\Aa0001_" counts too. removeThemes() keeps
// such records even when their flag is off. The page that builds the toggles disables them by the
// same test, and the two must agree, or a toggle could be switched without any effect.
bool isProtectedPath(const QString& path)
{
    return path.contains(QLatin1String("Aa0001_")) || path.contains(QLatin1String("Aa0006_"));
}

bool statusCalcDisabled()
{
    return vnOptionsGlobal::getOptionData(OptionKey::DisableStatusCalcAtDue, OptionSection::Private).toBool();
}

} // namespace

DUTakeoverRun::DUTakeoverRun(const DUWizzardData& data, const DUNaviButtonSet& buttons, QWidget* wizard)
    : m_data(data), m_buttons(buttons), m_wizard(wizard)
{
}

void DUTakeoverRun::step() const
{
    if (m_ownsBar)
        vnMainProgressBar::step(1);
}

bool DUTakeoverRun::run()
{
    const KvoServices::DarkenWidgetRAII darken;
    const KvoServices::WaitCursor wait;
    const ProjektIndex defaultSlot = ProjektIndex::defaultIndex();
    if (!GetSteuerPtr(defaultSlot))
        return false;
    const bool verstorben = m_data.flag(QStringLiteral("due_Verstorben"));
    const bool frau = m_data.flag(QStringLiteral("due_UebernehmeFrau"));
    const bool themes = m_data.umfang() == 0;
    m_ownsBar = !vnMainProgressBar::isVisible();
    if (m_ownsBar) {
        if (m_wizard)
            m_wizard->hide();
        // A choice of themes with the status computation on gives 8 + 3 = 11. Scope 1 without a
        // widowed spouse and with the computation off gives 5 + 3 - 1 = 7.
        const int total = (themes || (verstorben && frau) ? 8 : 5) + 3 - (statusCalcDisabled() ? 1 : 0);
        vnMainProgressBar::start(QStringLiteral("Datenübernahme"), 1, total, false, true);
    }

    // The copy is made for every scope: a person switched off goes from the
    // case in scope 1 as well.
    const ProjektIndex work = createDueCopy(true);
    if (!work.isValid()) {
        if (m_ownsBar)
            vnMainProgressBar::close();
        if (m_wizard)
            m_wizard->show();
        vn_tellNoFreeTakeoverSlot();
        return false;
    }
    // Read before the copy overwrites the default slot, because the earlier case cannot be asked
    // for it afterwards.
    const int mainFilter = GetSteuerPtr(defaultSlot)->getMainFilter();
    vn_copySteuerPtr(work, defaultSlot, 0);
    DeleteSteuerPtr(work);
    // Fetched only after the copy, so that the pointer belongs to the case now in the slot.
    Steuer* steuer = GetSteuerPtr(defaultSlot);
    if (Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex()))
        active->setMainFilter(mainFilter);

    steuer->ensureFilter();
    step();
    vn_setEditingStatusFromDueStatusAllNodes();
    steuer->setEditingStatusAllChilds(DatenBase::TakenOver);
    step();
    // The takeover hints of the case are not kept by this program: nothing
    // to reset.
    step();
    vnNaviView* view = vn_getNaviView();
    if (themes && view)
        view->rebuild();
    step();
    // The same option lowered the bar's total by one above, so this step has to stay inside the
    // branch.
    if (!statusCalcDisabled()) {
        if (vnNaviTreeBase_* tree = vn_getNaviTree())
            NaviEditingStatus::update(*tree, defaultSlot);
        step();
    }
    // An account without a retrieval set up takes last year's.
    VaStRetrievalCarry::carry(steuer);

    steuer->SetSichernNoetig();
    if (Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll())
        protocol->Add(Protokoll_::DatenuebernahmeFertig, 0);
    if (vnOptionsDict* properties = vnOptionsGlobal::getOptionsDict(OptionSection::FileProperties)) {
        vn_SaveFallInfo(properties->getData(QStringLiteral("FallSpeicherort")).toQString(), 6, properties, defaultSlot);
        // Written after vn_SaveFallInfo() has worked with the same dictionary, so that 0 is the
        // value that remains.
        properties->setData(QStringLiteral("FallDatenuebernahmeArt"), DatenTyp(0));
    }
    step();
    // The bar stays: the main window's follow-up makes its last steps.
    return true;
}

// One person on and the other off reduces the copy to the one that is on; with both on or both off
// the persons stay as copied. Persons are settled before the themes are removed, and UpdateAll()
// comes last so that it sees the finished selection.
ProjektIndex DUTakeoverRun::createDueCopy(bool withSteps)
{
    const ProjektIndex defaultSlot = ProjektIndex::defaultIndex();
    const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
    if (!work.isValid() || !vn_copySteuerPtr(defaultSlot, work, 0))
        return ProjektIndex();
    if (withSteps)
        step();

    const bool stpfl = m_data.flag(QStringLiteral("due_UebernehmeStpfl"));
    const bool frau = m_data.flag(QStringLiteral("due_UebernehmeFrau"));
    if (stpfl && !frau) {
        vn_keepTaxpayerOnly(GetSteuerPtr(work));
    } else if (!stpfl && frau) {
        // The spouse becomes the case's own person, alone.
        const ProjektIndex further = vn_getNextFreeSteuerPtrIndex();
        // The separation works on two slots besides the default one. If the second is not to be
        // had, the copy already made is deleted, so the failure leaves no slot occupied.
        if (!further.isValid()) {
            DeleteSteuerPtr(work);
            return ProjektIndex();
        }
        vn_copySteuerPtr(work, further, 0);
        vn_trennenZusammenfuehren(TrennenZusammenfuehrenTrennen, further, work, QDate());
        DeleteSteuerPtr(further);
        vn_keepTaxpayerOnly(GetSteuerPtr(work));
    }
    if (withSteps)
        step();

    Steuer* copy = GetSteuerPtr(work);
    removeThemes(copy);
    copy->UpdateAll();
    if (withSteps)
        step();
    return work;
}

void DUTakeoverRun::removeThemes(DatenBase* copy) const
{
    for (const DUNaviButton& button : m_buttons.inGroupOrder()) {
        // A theme is removed only when its flag is off and its path is not protected. An empty
        // button set therefore removes nothing.
        if (m_data.naviButton(button.index) || isProtectedPath(button.path))
            continue;
        if (button.path.contains(QLatin1String("Fw0000_"))) {
            // One theme stands for the whole list.
            if (DatenBase* list = copy->GetDB(kFreiwilligeList, false, true, false, false)) {
                for (DatenBase* entry : list->children())
                    DatenBase::removeWithData(entry);
            }
        } else {
            DatenBase::removeWithData(copy->GetDB(button.path, false, true, false, false));
        }
    }
}
