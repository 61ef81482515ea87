// Script functions about the program's state and its add-on modules.
#include "core/data/datentyp.h"
#include "steuer/assfunc.h"
#include "steuer/assfuncmodule.h"

#include "accounts/booking/bookingfactory.h"
#include "accounts/booking/bookingplugin.h"
#include "accounts/konten/auffangklasse.h"
#include "accounts/konten/kontoglobal.h"
#include "core/case/fallinfo.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/global/mandantglobal.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "core/script/checkergtype.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "core/text/datehelper.h"
#include "core/text/literaltext.h"
#include "core/text/stringhelper.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/news/globalnewsmanager.h"
#include "gui/news/newsmanager.h"
#include "logbook/fabuglobal.h"

#include <QUuid>

namespace {

// isDBAllEmpty (5): the form's data object, else the case.
void isDBAllEmpty(AssiUserCall& call)
{
    // The data object of the form comes first. Without a parse context, or with a context that has
    // no data object, the case of the call's slot is examined instead.
    const DatenBase* data = call.ps && call.ps->getDBPtr() ? call.ps->getDBPtr() : GetSteuerPtr(call.slot);
    // Having neither a form object nor a case counts as empty, so the null test must stay in front
    // of the call.
    setTruth(call, !data || data->isAllEmpty());
}

// isKassenbuchRechnungsbuchChanged (21).
void isKassenbuchRechnungsbuchChanged(AssiUserCall& call)
{
    setTruth(call, GetGlobal()->isKassenbuchRechnungsbuchChanged());
}

// The service's income kinds (Ad_[M]\Sts0000_\Sts0003_): a yes/no field per
// kind and person, and the records that hold each kind's topic.
const QString kServiceRecord = QStringLiteral("Ad_[M]\\Sts0000_\\Sts0003_");
// The code completes the name of the yes/no field that hasEinkunftsart reads. The topic is the
// path that allEinkunftsartenFilled opens to look for input.
struct IncomeKind
{
    // Appended to "sts3_", so "N" leads to the fields sts3_N.Mann and sts3_N.Frau.
    const char* code;
    const char* topic;  // the kind's record group; [M] stands for the person
};
// Code and topic are listed separately because one can't be derived from the other: "K" belongs to
// "Kap_[M]" and "R" to "Re_[M]". A kind without a row here is not examined by
// allEinkunftsartenFilled, while hasServiceEinkunftsart takes its code straight from the script
// and doesn't use this table.
const IncomeKind kIncomeKinds[] = {
    {"N", "N_[M]"}, {"S", "S_[M]"}, {"G", "G_[M]"}, {"L", "L_[M]"}, {"K", "Kap_[M]"}, {"V", "V_[M]"}, {"R", "Re_[M]"},
};

// Owner 1 the taxpayer, 2 the spouse, 3 either.
bool hasEinkunftsart(const DatenBase& service, const QString& kind, int owner)
{
    // For kind "K" the two fields are sts3_K.Mann for the taxpayer and sts3_K.Frau for the spouse.
    const QString field = QStringLiteral("sts3_") + kind;
    const bool taxpayer = service.getValue(field + QLatin1String(".Mann")).toBool();
    const bool spouse = service.getValue(field + QLatin1String(".Frau")).toBool();
    // Any owner other than 1 or 2 is answered with the either-person rule.
    return owner == 1 ? taxpayer : owner == 2 ? spouse : taxpayer || spouse;
}

// hasServiceEinkunftsart (48): kind[, person].
void hasServiceEinkunftsart(AssiUserCall& call)
{
    // Set before the lookups so that the early return below leaves a defined answer.
    setTruth(call, false);
    DatenBase* base = call.ps ? call.ps->getBasePtr() : nullptr;
    const DatenBase* service = base ? base->GetDB(kServiceRecord, nullptr, true, true, false, false) : nullptr;
    if (!service)
        return;
    QString kind;
    QString person;
    StringHelper::separate(call.args, QStringLiteral(","), kind, person);
    // The kind keeps its letter case because it becomes part of a field name. The person is
    // lowered first, so "Mann", "MANN" and "mann" are treated alike.
    kind = LiteralText::resolve(kind);
    person = LiteralText::resolve(person).toLower();
    // The script's digits are one lower than the owner numbers: "0" becomes owner 1 and "1"
    // becomes owner 2. A missing or unknown person becomes 3, so the arguments "N" alone ask
    // whether either of the two has that kind.
    const int owner = person == QLatin1String("m") || person == QLatin1String("mann") || person == QLatin1String("0") ? 1
                      : person == QLatin1String("f") || person == QLatin1String("frau") || person == QLatin1String("1")
                          ? 2
                          : 3;
    setTruth(call, hasEinkunftsart(*service, kind, owner));
}

// allEinkunftsartenFilled (119): every income kind the service names for a
// person has input in its topic.
void allEinkunftsartenFilled(AssiUserCall& call)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    const DatenBase* service = steuer ? steuer->GetDB(kServiceRecord) : nullptr;
    // Starts as true, so a case without a service record, or with no kind ticked, counts as
    // filled.
    bool filled = true;
    for (const IncomeKind& kind : kIncomeKinds) {
        for (int owner : {1, 2}) {
            // Pairs that are not ticked place no demand on their topic. Passing this test also
            // proves that steuer is set, since service can only come from it, which is why the
            // lookup below needs no null check.
            if (!service || !hasEinkunftsart(*service, QLatin1String(kind.code), owner))
                continue;
            QString topic = QLatin1String(kind.topic);
            // The table holds the taxpayer's path. For the spouse "Kap_[M]" turns into "Kap_[F]".
            if (owner == 2)
                topic.replace(QLatin1String("[M]"), QLatin1String("[F]"));
            const DatenBase* record = steuer->GetDB(topic);
            // One ticked kind whose record is missing or empty makes the result false, and later
            // kinds can't turn it back to true.
            filled = filled && record && !record->isAllEmpty();
        }
    }
    setTruth(call, filled);
}

// isVorjahr (69): the program's tax year is 2017.
void isVorjahr(AssiUserCall& call)
{
    setTruth(call, GetGlobal()->getSteuerjahr_4() == 2017);
}

// isPlanspielmodusAktiv (74): the main window's planning-mode property.
void isPlanspielmodusAktiv(AssiUserCall& call)
{
    // The default for a missing main window and for a window that doesn't have the property.
    setNumber(call, 0);
    const QWidget* window = vnCommonApplication::commonMainWidget();
    // QWidget::property returns an invalid QVariant for an unknown name, which keeps that case
    // apart from a property that is set to 0.
    const QVariant active = window ? window->property("isPlanspielModusActive") : QVariant();
    if (active.isValid())
        setNumber(call, active.toInt());
}

// getLastWork (75): the day of the case's last change.
void getLastWork(AssiUserCall& call)
{
    const QDate date = vn_getFallGeaendertAmDatum(call.slot);
    // A case without a valid change date yields an empty text, still typed as a date, so the
    // script's result type doesn't depend on the data.
    call.result = date.isValid() ? DateHelper::getString(date, QString()) : QString();
    call.ergType = CheckErgType::erg_datum;
}

// isKleinesLos (87): the small reduction application.
void isKleinesLos(AssiUserCall& call)
{
    // Gives the same answer as isFreibetrag with the argument KLEINER_FREIBETRAG.
    setTruth(call, GetGlobal()->WelcherFreibetrag() == KLEINER_FREIBETRAG);
}

// isGlobalPlausiCheck (88).
void isGlobalPlausiCheck(AssiUserCall& call)
{
    setTruth(call, vnOptionsGlobal::getBoolOption(QStringLiteral("isGlobalPlausiCheck"), OptionSection::Private));
}

// isNewsAvailable (89), isNewsLoading (90).
void news(AssiUserCall& call)
{
    const KVO::NewsManager* manager = KVO::GlobalNewsManager::instance();
    // Both functions answer false while there is no news manager. The name decides which state is
    // asked for, because one handler serves both numbers.
    setTruth(call, manager
                       && (call.name == QLatin1String("isNewsAvailable") ? manager->isAvailable()
                                                                          : manager->isLoading()));
}

// isUStPflichtig (92), isFestschreibungMoeglich (93): the profit
// determination's bookkeeping is liable to VAT.
void isUStPflichtig(AssiUserCall& call)
{
    // The accounts are fetched only while the EUE mode is active; otherwise the pointer stays null
    // and the answer is false. The handler doesn't look at call.name, so both functions give the
    // same answer.
    const KontoGlobal* accounts = KVO::Project::isModiActive(PROGRAM_MODE::EUE)
                                      ? GetKontoGlobalExternal(ProjektIndex::activeIndex(), false)
                                      : nullptr;
    setTruth(call, accounts && accounts->getUstPflicht());
}

// getMandNr (94): the client number in client management.
void getMandNr(AssiUserCall& call)
{
    const MandantGlobal* client =
        KVO::Project::isModiActive(PROGRAM_MODE::MANDVERW) ? GetMandantGlobal(1) : nullptr;
    // 0 stands for "no client", both outside client management and when no client object exists.
    setNumber(call, client ? client->GetMandantNr() : 0);
}

// getKont (95), getFabu (96).
void getKont(AssiUserCall& call)
{
    // The parser sets the result type through its last parameter, so nothing is assigned to
    // call.ergType here.
    call.result = callKontParser(LiteralText::resolve(call.args), false, call.ergType);
}

void getFabu(AssiUserCall& call)
{
    call.result = callFabuParser(LiteralText::resolve(call.args), false, call.ergType);
}

// istEUEGST (97), istEUEUST (98), istEUEEUR (99): the collecting form's flags.
void collectingFormFlag(AssiUserCall& call)
{
    const KVO::Auffangklasse* form = KVO::ActiveProject::getAuffangklasse();
    // Any name other than the first two selects the cash-accounting flag. A further function
    // registered for this handler would need a branch of its own.
    const quint32 mask = call.name == QLatin1String("istEUEGST")   ? KVO::Auffangklasse::TradeTax
                         : call.name == QLatin1String("istEUEUST") ? KVO::Auffangklasse::Vat
                                                                   : KVO::Auffangklasse::CashAccounting;
    setTruth(call, form && form->isFlag(mask));
}

// countKontolupeAccounts (120): the banking plug-in's accounts.
void countKontolupeAccounts(AssiUserCall& call)
{
    KVO::BookingFactory* factory = KVO::BookingFactory::instance();
    KVO::BookingPlugin* banking = factory ? factory->getPlugin(0) : nullptr;
    // A missing factory or plug-in reads as zero accounts, not as an error.
    setNumber(call, banking ? banking->countAccounts() : 0);
}

// isKontolupeEingerichtet (121): the banking service holds its record.
void isKontolupeEingerichtet(AssiUserCall& call)
{
    const quint32 modes = PROGRAM_MODE::EST | PROGRAM_MODE::EST_KORVENNA | PROGRAM_MODE::EST_VORSCHAU;
    // The script expression is evaluated only if the mode test succeeds, because && stops at the
    // first false operand.
    setTruth(call, KVO::Project::isModiActive(modes) && vn_execute(QStringLiteral("isEdit(Ad_[M]\\Sks0001_)")) != 0);
}

// countKontolupeBooking (122).
void countKontolupeBooking(AssiUserCall& call)
{
    KVO::BookingFactory* factory = KVO::BookingFactory::instance();
    setNumber(call, factory ? factory->countBookings() : 0);
}

// generateUserFallId (123): the case's id for the maker's services. It is
// random (no personal data goes into it) and kept with the case from the
// first call on.
void generateUserFallId(AssiUserCall& call)
{
    // Prepared before the case is looked up, so that a call without a case returns an empty text.
    call.result.clear();
    call.ergType = CheckErgType::erg_text;
    Steuer* steuer = GetSteuerPtr(call.slot);
    if (!steuer)
        return;
    const QString key = QStringLiteral("UserFallId");
    QString id = steuer->property(key).toQString();
    // An id that is already stored is returned unchanged. Only a case without one is written to,
    // so this getter can modify the case on its first call.
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        steuer->setProperty(key, DatenTyp(id));
    }
    call.result = id;
}

// These objects tie function numbers to handlers and are constructed during static initialisation.
// Where one object lists several numbers, as with 97 to 99, the handler must tell the functions
// apart by call.name if their answers differ.
const AssiUserHandlerRegistration s_empty{{5}, isDBAllEmpty};
const AssiUserHandlerRegistration s_cashBook{{21}, isKassenbuchRechnungsbuchChanged};
const AssiUserHandlerRegistration s_serviceKind{{48}, hasServiceEinkunftsart};
const AssiUserHandlerRegistration s_vorjahr{{69}, isVorjahr};
const AssiUserHandlerRegistration s_planning{{74}, isPlanspielmodusAktiv};
const AssiUserHandlerRegistration s_lastWork{{75}, getLastWork};
const AssiUserHandlerRegistration s_small{{87}, isKleinesLos};
const AssiUserHandlerRegistration s_plausi{{88}, isGlobalPlausiCheck};
const AssiUserHandlerRegistration s_news{{89, 90}, news};
const AssiUserHandlerRegistration s_vat{{92, 93}, isUStPflichtig};
const AssiUserHandlerRegistration s_client{{94}, getMandNr};
const AssiUserHandlerRegistration s_kont{{95}, getKont};
const AssiUserHandlerRegistration s_fabu{{96}, getFabu};
const AssiUserHandlerRegistration s_collecting{{97, 98, 99}, collectingFormFlag};
const AssiUserHandlerRegistration s_allKinds{{119}, allEinkunftsartenFilled};
const AssiUserHandlerRegistration s_accounts{{120}, countKontolupeAccounts};
const AssiUserHandlerRegistration s_banking{{121}, isKontolupeEingerichtet};
const AssiUserHandlerRegistration s_bookings{{122}, countKontolupeBooking};
const AssiUserHandlerRegistration s_caseId{{123}, generateUserFallId};

} // namespace

// Returns the answer as text and its type through type. Outside the EUE mode the answer is the
// number "0". In that mode but without accounts it is an empty text of unknown type, so callers
// must be ready for both.
QString callKontParser(const QString& query, bool flag, int& type)
{
    QString result;
    type = CheckErgType::erg_unbekannt;
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        type = CheckErgType::erg_zahl;
        return QStringLiteral("0");
    }
    if (KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false))
        accounts->kontParser(query, flag, result, type);
    return result;
}

// Without a logbook the queries ANZAHL and FAHRER, compared with exact case, still give the number
// "0". Any other query then returns an empty text and leaves the type unknown.
QString callFabuParser(const QString& query, bool flag, int& type)
{
    QString result;
    type = CheckErgType::erg_unbekannt;
    if (FabuGlobal* logbook = GetFabuGlobalExternal(ProjektIndex::activeIndex().slot())) {
        logbook->fabuParser(query, flag, result, type);
    } else if (query == QLatin1String("ANZAHL") || query == QLatin1String("FAHRER")) {
        result = QStringLiteral("0");
        type = CheckErgType::erg_zahl;
    }
    return result;
}
