// Script functions about the filing: data taken over and pre-filled, the
// dates and documents of the last filing, print or objection, the filing
// through a user account and what the form contents call for.
#include "core/data/datentyp.h"
#include "core/options/vnoptionsdict.h"
#include "steuer/assfunc.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/script/checkergtype.h"
#include "core/script/parsestruct.h"
#include "core/text/datehelper.h"
#include "core/text/literaltext.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/filing/oxudaten.h"
#include "elster/history/kvoabgabedaten.h"
#include "elster/history/kvovastdaten.h"
#include "elster/history/prt.h"
#include "elster/retrieval/vastbeleghashes.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/print/epa.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "interview/formularinhalt.h"
#include "interview/personenlist.h"

#include <memory>

namespace {

const char* const kSource = "steuer/assfunc";

void setDate(AssiUserCall& call, const QDate& date, int type)
{
    call.result = date.isValid() ? DateHelper::getString(date, QString()) : QString();
    call.ergType = type;
}

// --- Data taken over and pre-filled -----------------------------------------

// hasDueData (39): the form's data object holds taken-over data.
void hasDueData(AssiUserCall& call)
{
    setTruth(call, false);
    const DatenBase* record = call.ps ? call.ps->getDBPtr() : nullptr;
    if (!record)
        return;
    const QString flag = LiteralText::resolve(call.args);
    const bool children = flag == QLatin1String("1") || flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    setTruth(call, record->hasDueData(true, true, children));
}

// The active case's latest retrieval of pre-filled data: of the year before
// for the argument "1"; null without a case.
std::unique_ptr<kvoVaStDaten> lastRetrieval(const AssiUserCall& call)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    Prt_* history = steuer ? steuer->Prt() : nullptr;
    if (!history)
        return nullptr;
    const bool previousYear = LiteralText::resolve(call.args) == QLatin1String("1");
    return std::make_unique<kvoVaStDaten>(previousYear ? history->getLastVaStDatenVorjahr()
                                                        : history->getLastVaStDaten());
}

// existsVaStData (40), countVaStBelege (42), countAssumedVaStBelege (43).
void vaStData(AssiUserCall& call)
{
    setTruth(call, false);
    const std::unique_ptr<kvoVaStDaten> daten = lastRetrieval(call);
    if (!daten)
        return;
    if (call.name == QLatin1String("existsVaStData"))
        setTruth(call, !daten->getBelegeList().isEmpty());
    else if (call.name == QLatin1String("countVaStBelege"))
        setNumber(call, daten->getBelegeList().size());
    else
        setNumber(call, daten->countAssumedBelege());
}

// hasVaStData (41): the form's data object holds values of pre-filled receipts.
void hasVaStData(AssiUserCall& call)
{
    setTruth(call, false);
    const DatenBase* record = call.ps ? call.ps->getDBPtr() : nullptr;
    if (!record)
        return;
    const bool previousYear = LiteralText::resolve(call.args) == QLatin1String("1");
    setTruth(call, !(previousYear ? getVaStBelegHashVorjahrList(record) : getVaStBelegHashList(record)).isEmpty());
}

// --- Dates of the case properties --------------------------------------------

QDate propertyDate(const char* key)
{
    const vnOptionsDict* properties = vnOptionsGlobal::getOptionsDict(OptionSection::FileProperties);
    return properties ? properties->getData(QLatin1String(key)).toDate() : QDate();
}

// getElsterAbgabeDatum (49): the day of the transmission, else of the print.
void getElsterAbgabeDatum(AssiUserCall& call)
{
    const QDate sent = propertyDate("AbgabeUebertragenAmDatum");
    setDate(call, sent.isValid() ? sent : propertyDate("AbgabeGedrucktAmDatum"), CheckErgType::erg_zahl);
}

// getBescheidabholungsDatum (50): the day the latest notice came.
void getBescheidabholungsDatum(AssiUserCall& call)
{
    setDate(call, propertyDate("AbgabeBescheidabholungAmDatum"), CheckErgType::erg_zahl);
}

// --- The last filing ----------------------------------------------------------

// The owner of a person argument: 2 for an item beginning with "F", 3 for one
// beginning with "B" where both count, else 1.
int filingOwner(const QString& item, bool bothCount)
{
    if (item.startsWith(QLatin1Char('F')))
        return 2;
    if (bothCount && item.startsWith(QLatin1Char('B')))
        return 3;
    return 1;
}

kvoAbgabeDaten lastFiling(const AssiUserCall& call, int kind, int owner)
{
    Steuer* steuer = GetSteuerPtr(call.slot);
    return steuer ? steuer->Prt()->getLastAbgabe(kind, owner) : kvoAbgabeDaten();
}

// hasLastElsterAbgabeSendebericht (78), hasLastElsterAbgabeAkteFinanzamt
// (79), alreadyOnElsterStack (80), hasLastAbgabeEinspruch (82).
void lastFilingHas(AssiUserCall& call)
{
    const QString& name = call.name;
    const int owner = filingOwner(assiArgItems(call.args).value(0), name == QLatin1String("alreadyOnElsterStack"));
    if (name == QLatin1String("hasLastElsterAbgabeSendebericht")) {
        setTruth(call, lastFiling(call, kvoAbgabeDaten::ElsterVersand, owner).hasFile(kvoAbgabeDaten::Sendebericht, 0));
    } else if (name == QLatin1String("hasLastElsterAbgabeAkteFinanzamt")) {
        setTruth(call,
                 lastFiling(call, kvoAbgabeDaten::ElsterVersand, owner).hasFile(kvoAbgabeDaten::ElsterDokument, 0));
    } else if (name == QLatin1String("alreadyOnElsterStack")) {
        setTruth(call, !lastFiling(call, kvoAbgabeDaten::ElsterStapel, owner).isEmpty());
    } else {
        kvoAbgabeDaten objection = lastFiling(call, kvoAbgabeDaten::Einspruch, owner);
        if (objection.isEmpty())
            objection = lastFiling(call, kvoAbgabeDaten::EinspruchElster, owner);
        setTruth(call, objection.hasFile(kvoAbgabeDaten::EinspruchDokument, 0));
    }
}

// getLastPrint (81): selector 1 the last print, 2 the last filing not made
// through the dispatch service, 3 the later of print and filing, 4 the last
// filing through the dispatch service.
void getLastPrint(AssiUserCall& call)
{
    const QStringList items = assiArgItems(call.args);
    const int selector = items.isEmpty() ? 3 : items.first().toInt();
    if (selector == 0)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("sel"));
    const int owner = filingOwner(items.value(1), false);
    const auto dateOf = [](const kvoAbgabeDaten& filing) {
        return filing.isEmpty() ? QDate() : filing.getZeitpunkt().date();
    };
    const kvoAbgabeDaten print = lastFiling(call, kvoAbgabeDaten::Druck, owner);
    const kvoAbgabeDaten filing = lastFiling(call, kvoAbgabeDaten::ElsterVersand, owner);
    const bool dispatched = filing.getDescription().contains(QLatin1String("tolm:Versand"));
    QDate date;
    switch (selector) {
    case 1: date = dateOf(print); break;
    case 2: date = dispatched ? QDate() : dateOf(filing); break;
    case 3: date = qMax(dateOf(print), dateOf(filing)); break;
    case 4: date = dispatched ? dateOf(filing) : QDate(); break;
    default: break;
    }
    setDate(call, date, CheckErgType::erg_datum);
}

// --- Filing through the user account ----------------------------------------

// oxuIsPending (83): the partner's filing through the user account waits for
// the tax office.
void oxuIsPending(AssiUserCall& call)
{
    const QString person = LiteralText::resolve(call.args);
    const int owner = person == QLatin1String("F") || person == QLatin1String("Frau") ? 1 : 0;
    const QString suffix = owner == 1 ? QStringLiteral("Gatte") : QStringLiteral("Stpfl");
    const QString data =
        vnOptionsGlobal::getOptionData(QStringLiteral("AbgabeAbgabeOXUDaten") + suffix, OptionSection::FileProperties)
            .toQString();
    const QString account =
        vnOptionsGlobal::getOptionData(QStringLiteral("AbgabeAbgabeOXUZelkkonto") + suffix, OptionSection::FileProperties)
            .toQString();
    KVO::OXUDaten oxu;
    setTruth(call, oxu.fromJSON(owner, data) && oxu.getStatus(owner, account) == KVO::OXUDaten::Pending);
}

int oxuOwner(const AssiUserCall& call)
{
    const QString person = LiteralText::resolve(call.args).toLower();
    return person == QLatin1String("frau") ? 2 : person == QLatin1String("mann") ? 1 : 3;
}

// isOXUPossible (124), hasOXUUSt (125).
void oxuPossible(AssiUserCall& call)
{
    bool est = false;
    bool ust = false;
    bool gewst = false;
    bool euer = false;
    bool ustva = false;
    const bool possible = kvo_isOXUPossible(oxuOwner(call), &est, &ust, &gewst, &euer, &ustva);
    if (call.name == QLatin1String("isOXUPossible"))
        setTruth(call, possible);
    else
        setTruth(call, ust || gewst || ustva);
}

// --- The form contents ---------------------------------------------------------

// The form contents of the case: the view controller's while it shows the
// active case, else made for the call.
class FormSet
{
public:
    explicit FormSet(ProjektIndex slot)
    {
        vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
        ViewControllerBase* controller = window ? window->getViewControllerBase() : nullptr;
        EPA_* print = controller ? controller->getPrintInfo() : nullptr;
        m_content = slot == ProjektIndex::activeIndex() && print ? print->getFInhalt(false) : nullptr;
        if (!m_content && GetSteuerPtr(slot)) {
            m_own = std::make_unique<FormularType>(slot);
            m_content = m_own.get();
        }
    }
    FormularTypeBase* get() const { return m_content; }

private:
    std::unique_ptr<FormularType> m_own;
    FormularTypeBase* m_content = nullptr;
};

// The owner of a person argument: "Frau"/"F" 2, "Mann"/"M" 1, "Beide"/"B" 3;
// "AUTOBESITZER" the persons chosen in the print options.
int getBesitzerFromArgument(int defaultOwner, const QString& text, ProjektIndex slot)
{
    if (text == QLatin1String("Frau") || text == QLatin1String("F"))
        return 2;
    if (text == QLatin1String("Mann") || text == QLatin1String("M"))
        return 1;
    if (text == QLatin1String("Beide") || text == QLatin1String("B"))
        return 3;
    if (text == QLatin1String("AUTOBESITZER")) {
        const PersonenList* persons = PN(slot, 0);
        if (!persons || !persons->getBeideErklaerungenAbgabe())
            return defaultOwner;
        const bool spouse = vnOptionsGlobal::getBoolOption(OptionKey::AuswahlGatte, OptionSection::Printer);
        const bool taxpayer = vnOptionsGlobal::getBoolOption(OptionKey::AuswahlStpfl, OptionSection::Printer);
        if (spouse)
            return taxpayer ? 3 : 2;
        return taxpayer ? 1 : defaultOwner;
    }
    vn_logWarning(QStringLiteral("String-Bezeichner [%1] für Besitzer wird nicht unterstützt.").arg(text));
    return defaultOwner;
}

// isBelegeNotwendig (85), isFormularAnlagenNotwendig (86): owner number 0
// the taxpayer, 1 the spouse, 2 both; without one both.
void formsNeeded(AssiUserCall& call)
{
    setTruth(call, false);
    bool ok = false;
    const QStringList items = assiArgItems(call.args);
    const int number = items.value(0).toInt(&ok);
    int owner = !ok ? 3 : number == 1 ? 2 : number == 2 ? 3 : 1;
    const FormSet forms(call.slot);
    if (!forms.get())
        return;
    setNumber(call, call.name == QLatin1String("isBelegeNotwendig") ? forms.get()->isBelegeNotwendig(owner)
                                                                      : forms.get()->isFormularAnlagenNotwendig(owner));
}

// containsEUR to containsGST (100 to 105), istELSTERAbgabeZwingend (107),
// istAuthentifizierteELSTERAbgabeZwingend (108), istEST1Vmoeglich (106).
void formSetQuery(AssiUserCall& call)
{
    setTruth(call, false);
    const FormSet forms(call.slot);
    const FormularTypeBase* content = forms.get();
    if (!content)
        return;
    const QString& name = call.name;
    if (name == QLatin1String("istEST1Vmoeglich")) {
        setTruth(call, content->istEST1Vmoeglich());
        return;
    }
    const int owner = getBesitzerFromArgument(3, LiteralText::resolve(call.args), call.slot);
    using Query = bool (FormularTypeBase::*)(int) const;
    static const QHash<QString, Query> queries{
        {QStringLiteral("containsEUR"), &FormularTypeBase::containsEUR},
        {QStringLiteral("containsUST"), &FormularTypeBase::containsUST},
        {QStringLiteral("contains34A"), &FormularTypeBase::contains34A},
        {QStringLiteral("containsGST1D"), &FormularTypeBase::containsGST1D},
        {QStringLiteral("containsGST1A"), &FormularTypeBase::containsGST1A},
        {QStringLiteral("containsGST"), &FormularTypeBase::containsGST},
        {QStringLiteral("istELSTERAbgabeZwingend"), &FormularTypeBase::istELSTERAbgabeZwingend},
        {QStringLiteral("istAuthentifizierteELSTERAbgabeZwingend"),
         &FormularTypeBase::istAuthentifizierteELSTERAbgabeZwingend},
    };
    setTruth(call, (content->*queries.value(name))(owner));
}

// istDatenartElsterMoeglich (109): data kind, person.
void istDatenartElsterMoeglich(AssiUserCall& call)
{
    setTruth(call, false);
    const QStringList items = assiArgItems(call.args);
    if (items.size() != 2) {
        vn_logWarning(QStringLiteral("Für istDatenartElsterMoeglich keine 2 Parameter angegeben: %1.")
                          .arg(LiteralText::resolve(call.args)));
        return;
    }
    const FormSet forms(call.slot);
    if (forms.get())
        setTruth(call, forms.get()->istDatenartElsterMoeglich(
                           items.at(0), getBesitzerFromArgument(3, items.at(1), call.slot)));
}

// istFormularElsterMoeglich (110): form number, person.
void istFormularElsterMoeglich(AssiUserCall& call)
{
    setTruth(call, false);
    const QStringList items = assiArgItems(call.args);
    if (items.size() != 2) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("items.size() == 2"));
        return;
    }
    bool ok = false;
    int number = items.at(0).toInt(&ok);
    if (!ok) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Formularnummer ") + items.at(0));
        return;
    }
    const FormSet forms(call.slot);
    if (forms.get())
        setTruth(call, forms.get()->istFormularElsterMoeglich(number, getBesitzerFromArgument(3, items.at(1), call.slot)));
}

// getMaxMZIUeberschritten (111): code[, person[, number[, text]]].
void getMaxMZIUeberschritten(AssiUserCall& call)
{
    setTruth(call, false);
    const QStringList items = assiArgItems(call.args);
    if (items.isEmpty()) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("!items.isEmpty()"));
        return;
    }
    const QString person = items.value(1);
    const int owner = person == QLatin1String("Frau") ? 2 : person == QLatin1String("Mann") ? 1 : 3;
    int number = items.size() > 2 ? items.at(2).toInt() : 1;
    const FormSet forms(call.slot);
    if (forms.get())
        setTruth(call, forms.get()->getMaxMZIUeberschritten(items.at(0), owner, number, items.value(3)));
}

// isELSTERAuthenticationNecessary (112).
void isELSTERAuthenticationNecessary(AssiUserCall& call)
{
    const int owner = getBesitzerFromArgument(3, LiteralText::resolve(call.args), call.slot);
    const FormSet forms(call.slot);
    setTruth(call, kvoElsterTaxData::isAuthenticationNecessary(owner, forms.get(), call.slot, nullptr));
}

// isAngehoerigerSteuerberatenderBerufe (113).
void isAngehoerigerSteuerberatenderBerufe(AssiUserCall& call)
{
    const int owner = getBesitzerFromArgument(3, LiteralText::resolve(call.args), call.slot);
    setTruth(call, kvoElsterTaxData::isAngehoerigerSteuerberatenderBerufe(owner, call.slot));
}

// isGlobalMitwirkenderActiveValid (118): no adviser, or a valid one.
void isGlobalMitwirkenderActiveValid(AssiUserCall& call)
{
    setTruth(call, !kvoElsterSettings::isMitwirkenderFilled(true) || kvoElsterSettings::isMitwirkenderValid());
}

// getAbgabeDialogFlags (84): the case's print flags, the flag word of the
// print options as the print dialog set them; "0" without a case. No window
// is needed: the options are the case's.
void getAbgabeDialogFlags(AssiUserCall& call)
{
    setNumber(call, GetSteuerPtr(call.slot) ? static_cast<long long>(EPA_::optionWordOfOptions()) : 0);
}

const AssiUserHandlerRegistration s_due{{39}, hasDueData};
const AssiUserHandlerRegistration s_vast{{40, 42, 43}, vaStData};
const AssiUserHandlerRegistration s_hasVast{{41}, hasVaStData};
const AssiUserHandlerRegistration s_abgabeDatum{{49}, getElsterAbgabeDatum};
const AssiUserHandlerRegistration s_abholung{{50}, getBescheidabholungsDatum};
const AssiUserHandlerRegistration s_lastFiling{{78, 79, 80, 82}, lastFilingHas};
const AssiUserHandlerRegistration s_lastPrint{{81}, getLastPrint};
const AssiUserHandlerRegistration s_oxuPending{{83}, oxuIsPending};
const AssiUserHandlerRegistration s_flags{{84}, getAbgabeDialogFlags};
const AssiUserHandlerRegistration s_needed{{85, 86}, formsNeeded};
const AssiUserHandlerRegistration s_formSet{{100, 101, 102, 103, 104, 105, 106, 107, 108}, formSetQuery};
const AssiUserHandlerRegistration s_datenart{{109}, istDatenartElsterMoeglich};
const AssiUserHandlerRegistration s_formular{{110}, istFormularElsterMoeglich};
const AssiUserHandlerRegistration s_mzi{{111}, getMaxMZIUeberschritten};
const AssiUserHandlerRegistration s_authentication{{112}, isELSTERAuthenticationNecessary};
const AssiUserHandlerRegistration s_adviserProfession{{113}, isAngehoerigerSteuerberatenderBerufe};
const AssiUserHandlerRegistration s_adviser{{118}, isGlobalMitwirkenderActiveValid};
const AssiUserHandlerRegistration s_oxu{{124, 125}, oxuPossible};

} // namespace
