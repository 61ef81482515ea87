// Script functions about the assessment notices the case received and the
// limits of ELSTER field codes.
#include "core/data/datentyp.h"
#include "steuer/assfunc.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/script/checkergtype.h"
#include "core/script/parsestruct.h"
#include "core/text/literaltext.h"
#include "core/text/stringhelper.h"
#include "elster/api/kvoelstercore.h"
#include "elster/notices/losst.h"
#include "interview/personenlist.h"
#include "steuer/steuerzugriff.h"

namespace {

const char* const kSource = "steuer/assfunc";
// Notice values stay out of the log: the lines that would quote one say this.
const QString kHiddenValue = QStringLiteral("…");

// The notice list of a person (0 taxpayer, 1 spouse); null when missing or
// empty.
const ElsterBDSListe_* noticeList(const AssiUserCall& call, int index)
{
    Steuer* steuer = GetSteuerPtr(call.slot);
    Losst_* notices = steuer ? steuer->Losst() : nullptr;
    const ElsterBDSListe_* list = notices ? notices->GetElsterBDSListe(index) : nullptr;
    return list && list->count() > 0 ? list : nullptr;
}

// The woman's separate and special computations (2 and 4) read the spouse's
// notices, every other computation the taxpayer's.
const ElsterBDSListe_* noticeListOfComputation(const AssiUserCall& call)
{
    const int index = call.ps ? call.ps->getSteuerKontext() : -1;
    if (!SteuerZugriff::isIndex(index))
        kvo_logAssert(kSource, __LINE__, QStringLiteral("index == -1 || ( index >= 0 && index < 5 )"));
    return noticeList(call, index == 2 || index == 4 ? 1 : 0);
}

// The current notice of the computation's person; null (logged when the
// list has entries but no current one) otherwise.
const ElsterBDS* currentNotice(const AssiUserCall& call)
{
    const ElsterBDSListe_* list = noticeListOfComputation(call);
    if (!list)
        return nullptr;
    const ElsterBDS* notice = list->GetAktuellerBescheid();
    if (!notice)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("bds"));
    return notice;
}

// existBescheid (14): "F", "f" and "1" the spouse (list index 1), the
// taxpayer's codes and anything else the taxpayer.
void existBescheid(AssiUserCall& call)
{
    static const QStringList spouse{QStringLiteral("F"), QStringLiteral("f"), QStringLiteral("1")};
    static const QStringList taxpayer{QString(),         QStringLiteral("M"), QStringLiteral("m"), QStringLiteral("0"),
                                      QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("2")};
    const QString owner = LiteralText::resolve(call.args);
    int code = 1;
    if (spouse.contains(owner))
        code = 2;
    else if (!taxpayer.contains(owner))
        vn_logWarning(QStringLiteral("f_existBescheid: unbekannter Besitzer %1").arg(owner));
    Steuer* steuer = GetSteuerPtr(call.slot);
    setTruth(call, steuer && steuer->existBescheid(code));
}

// The value of a non-empty record as the format asks for it.
void recordValue(AssiUserCall& call, const ElsterAPI::SteuerbescheidRecord& record, bool asDate)
{
    const QVariant value = record.getValue();
    const QString text = record.toString();
    const QString typeName = QLatin1String(QVariant::typeToName(value.userType()));
    const auto misfit = [&] {
        vn_logWarning(QStringLiteral("getBescheid - Bescheidnummer %1 - Wert \"%2\" passt nicht zum Format \"%3\"")
                          .arg(record.getID(), kHiddenValue, typeName));
    };
    bool ok = false;
    if (asDate || value.userType() == QMetaType::QDate) {
        call.ergType = CheckErgType::erg_datum;
        call.result = value.userType() == QMetaType::QDate ? value.toDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
        if (value.userType() != QMetaType::QDate)
            misfit();
        return;
    }
    switch (value.userType()) {
    case QMetaType::Double:
        text.toDouble(&ok);
        call.result = ok ? text : QStringLiteral("0.00");
        call.ergType = CheckErgType::erg_zahl;
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        text.toLongLong(&ok);
        call.result = ok ? text : QStringLiteral("0");
        call.ergType = CheckErgType::erg_zahl;
        break;
    case QMetaType::QString:
        call.result = text;
        call.ergType = CheckErgType::erg_text;
        return;
    default:
        vn_logWarning(QStringLiteral("getBescheid - Bescheidnummer %1 - Wert \"%2\" unbekanntes Format \"%3\"")
                          .arg(record.getID(), kHiddenValue, typeName));
        call.result = text.trimmed();
        call.ergType = StringHelper::isDouble(call.result) ? CheckErgType::erg_zahl : CheckErgType::erg_text;
        return;
    }
    if (!ok)
        misfit();
}

// getBescheid (15): name[,"BesVal"[,format]].
void getBescheid(AssiUserCall& call)
{
    const SteuerZugriff::DreiArgumente split = SteuerZugriff::dreiArgumente(call.args);
    const QString name = LiteralText::resolve(split.erstes);
    const QString marker = LiteralText::resolve(split.zweites);
    const bool asDate = LiteralText::resolve(split.drittes).toLower() == QLatin1String("datum");
    if (name.isEmpty())
        kvo_logAssert(kSource, __LINE__, QStringLiteral("!name.isEmpty()"));
    if (!marker.isEmpty() && marker != QLatin1String("BesVal"))
        kvo_logAssert(kSource, __LINE__, QStringLiteral("marker.isEmpty() || marker == \"BesVal\""));
    if (asDate) {
        call.result.clear();
        call.ergType = CheckErgType::erg_datum;
    } else {
        call.result = QStringLiteral("0");
    }
    if (const ElsterBDS* notice = currentNotice(call)) {
        const ElsterAPI::SteuerbescheidRecord record = notice->getRecord(name);
        if (marker.contains(QLatin1String("BesVal")))
            setTruth(call, !record.isEmpty());
        else if (!record.isEmpty())
            recordValue(call, record, asDate);
    }
    // A user who checks the notice by hand compares with his own figures.
    if (vnOptionsGlobal::getBoolOption(QStringLiteral("BescheidpruefungManuell"), OptionSection::Private))
        call.result = QStringLiteral("0");
}

// existBescheidErlaeuterungen (16): the current notice holds explanations.
void existBescheidErlaeuterungen(AssiUserCall& call)
{
    setTruth(call, false);
    const ElsterBDS* notice = currentNotice(call);
    if (!notice || notice->getData().isEmpty())
        return;
    setTruth(call, !notice->getData().getErlaeuterungenSpeziellList().isEmpty()
                       || !notice->getData().getErlaeuterungenAllgemeinList().isEmpty());
}

// formatBescheidStr (17): letters and digits of the first argument, without
// leading zeros.
void formatBescheidStr(AssiUserCall& call)
{
    QString text;
    QString ignored;
    StringHelper::separate(call.args, QStringLiteral(","), text, ignored);
    call.result = StringHelper::lettersAndDigitsWithoutLeadingZeros(LiteralText::resolve(text));
    call.ergType = CheckErgType::erg_text;
}

// getEricFeldkennungMaxLength (18) and getEricFeldkennungMaxMZI (19).
void getEricFeldkennung(AssiUserCall& call)
{
    const bool length = call.name == QLatin1String("getEricFeldkennungMaxLength");
    QString code = LiteralText::resolve(call.args);
    while (code.startsWith(QLatin1Char('0')))
        code.remove(0, 1);
    const ElsterAPI::DataRecordInfo info = kvoElsterCore().getRecordInfo(ElsterAPI::DataRecordRequest(code, 0, 0));
    if (info.isEmpty()) {
        setNumber(call, length ? 999 : 1);
        vn_logWarning(QStringLiteral("AssiUserFunc: %1 Feldkennung %2 nicht gefunden.").arg(call.name, code));
        return;
    }
    setNumber(call, length ? info.getMaxValueLength() : info.getMaxMZI());
}

// elsterVergeich (91): "1" for the spouse's notices when both partners file,
// anything else for the taxpayer's.
void elsterVergleich(AssiUserCall& call)
{
    if (LiteralText::resolve(call.args) == QLatin1String("1")) {
        const PersonenList* persons = PN(call.slot, 0);
        setTruth(call, persons && persons->beideEintragenFuerAbgabe() && noticeList(call, 1));
        return;
    }
    setTruth(call, noticeList(call, 0));
}

const AssiUserHandlerRegistration s_existBescheid{{14}, existBescheid};
const AssiUserHandlerRegistration s_getBescheid{{15}, getBescheid};
const AssiUserHandlerRegistration s_erlaeuterungen{{16}, existBescheidErlaeuterungen};
const AssiUserHandlerRegistration s_format{{17}, formatBescheidStr};
const AssiUserHandlerRegistration s_feldkennung{{18, 19}, getEricFeldkennung};
const AssiUserHandlerRegistration s_vergleich{{91}, elsterVergleich};

} // namespace
