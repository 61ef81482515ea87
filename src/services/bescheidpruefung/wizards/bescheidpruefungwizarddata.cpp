#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/database/vnresourcetable.h"
#include "core/global/globalinst.h"
#include "core/global/kvotriggersurvey.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "core/tax/feiertage.h"
#include "core/tax/steuernummer.h"
#include "elster/notices/bds003.h"
#include "elster/notices/elsterbds.h"
#include "elster/notices/elsterbdsliste.h"
#include "elster/notices/losst.h"
#include "gui/application/vncommonapplication.h"
#include "interview/personenlist.h"
#include "kvoservices/parser/parser.h"
#include "taxobjects/rangenote.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QRegularExpression>

namespace {

const QString kTexteTable = QStringLiteral("Bescheidpruefungstexte");
const QString kDialogTable = QStringLiteral("DialogEinsprung_Steuerbescheid");
const QString kBuildBds3 = QStringLiteral("build_bds3");
const QString kTestversand = QStringLiteral("ElsterTestversandAnwender");
// The product database, which holds the check's resource tables.
constexpr int kProductSlot = 8;
// A notice changed this often or more is a changed notice.
constexpr int kGeaendertAb = 4;

Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

// Refunds positive, back payments negative, no amount 0.
qint64 signedCents(const EuroType& amount, bool refund)
{
    return refund ? amount.cents() : -amount.cents();
}

// The taxable income counts in whole euros, cut (§ 32a Abs. 1 Satz 1 EStG):
// so the notice and the computation's page show it.
bool countsInWholeEuros(const QString& name)
{
    return name == QLatin1String("ZuVersteuerndesEinkommen");
}

DatenTyp programValue(const TSteuer* steuer, const QString& name)
{
    const SteuerVariable* variable = steuer ? steuer->findVar(name) : nullptr;
    if (!variable || variable->isEmptyValue())
        return DatenTyp();
    switch (variable->getTyp()) {
    case SteuerVariable::Betrag:
        if (countsInWholeEuros(name))
            return DatenTyp::amount(variable->toEuro().RundenAb(0).toDouble());
        return DatenTyp::amount(variable->toEuro().toDouble());
    case SteuerVariable::Zahl: return DatenTyp(int(variable->toDouble()));
    default: return DatenTyp(variable->toQString());
    }
}

} // namespace

namespace KVO {

const QString BescheidpruefungWizardData::kProgrammwertSteuerpflichtiger =
    QStringLiteral("SteuerpflichtigerProgrammwertBescheidprüfung");
const QString BescheidpruefungWizardData::kProgrammwertEhegatte = QStringLiteral("EhegatteProgrammwertBescheidprüfung");
const QString BescheidpruefungWizardData::kEinspruchSeparator = QStringLiteral("<EINSPRUCHSEPERATOR>");

BescheidpruefungDialogEinsprung::BescheidpruefungDialogEinsprung(const QString& steuervariable_, const QString& pfad_,
                                                                 const QString& titel_)
    : steuervariable(steuervariable_), titel(titel_)
{
    QString path = pfad_;
    path.remove(QStringLiteral("\\$FOCUS"));
    pfad = KvoServices::Parser::instance()->replaceMacro(path, KvoServices::ParserConfig());
}

BescheidpruefungWizardData::BescheidpruefungWizardData(const QString& name)
    : WizardStepsDataInterface(name), m_programmBetrag(EuroType::null), m_gespeicherterProgrammwert(EuroType::null),
      m_finanzamtBetrag(EuroType::null)
{
    init();
}

BescheidpruefungWizardData::~BescheidpruefungWizardData() = default;

void BescheidpruefungWizardData::init()
{
    if (!m_options)
        m_options = vnOptionsGlobal::getOptionsDict(OptionSection::Printer);
    loadDialogEinsprung();
}

void BescheidpruefungWizardData::reset()
{
    m_besitzer = 1;
    m_fristVerstecken = false;
    m_programmErstattung = false;
    m_finanzamtErstattung = false;
    m_geaenderterBescheid = false;
    m_programmBetrag = EuroType();
    m_finanzamtBetrag = EuroType();
    m_steuernummer.clear();
    m_uebermittlungsdatum = QDate();
    m_uebermittlungszeit = QTime();
    m_bescheiddatum = QDate();
    m_einspruchsfrist = QDate();
    m_versandart = 0;
}

Bds003_* BescheidpruefungWizardData::getBescheidDatenBase() const
{
    Steuer* steuer = activeCase();
    return steuer ? dynamic_cast<Bds003_*>(steuer->GetDB(Bds003_::path(m_besitzer), false, true, false, false)) : nullptr;
}

bool BescheidpruefungWizardData::isAussetzungDerVollziehung() const
{
    const Bds003_* record = getBescheidDatenBase();
    return record && record->isAussetzungDerVollziehung();
}

void BescheidpruefungWizardData::setAussetzungDerVollziehung(bool requested)
{
    Steuer* steuer = activeCase();
    if (auto* record = steuer ? dynamic_cast<Bds003_*>(steuer->GetDB(Bds003_::path(m_besitzer), requested)) : nullptr)
        record->setAussetzungDerVollziehung(requested);
}

bool BescheidpruefungWizardData::isBescheidVorhanden() const
{
    Steuer* steuer = activeCase();
    return steuer && steuer->existBescheid(m_besitzer);
}

const ElsterBDS* BescheidpruefungWizardData::currentNotice() const
{
    return currentNotice(m_besitzer);
}

const ElsterBDS* BescheidpruefungWizardData::currentNotice(int owner)
{
    Steuer* steuer = activeCase();
    const ElsterBDSListe_* list = steuer ? steuer->Losst()->GetElsterBDSListe(owner == 2 ? 1 : 0) : nullptr;
    if (!list || list->GetAktuellerBescheidNr() < 0)
        return nullptr;
    const ElsterBDS* notice = list->getBescheid(list->GetAktuellerBescheidNr());
    return notice && !notice->getData().isEmpty() ? notice : nullptr;
}

int BescheidpruefungWizardData::bundesland() const
{
    const int person = m_besitzer == 2 ? 1 : 0;
    if (const Person* found = PN(ProjektIndex::activeIndex(), 0)->getPerson(person))
        return found->getBundesland();
    return GetGlobal()->GetBundesland(person);
}

void BescheidpruefungWizardData::loadBescheidDaten()
{
    m_finanzamtErstattung = false;
    m_finanzamtBetrag = EuroType::null;
    m_steuernummer = QString();
    m_elsterSteuernummer = QString();
    m_uebermittlungsdatum = QDate();
    m_uebermittlungszeit = QTime();
    m_bescheiddatum = QDate();
    m_einspruchsfrist = QDate();
    m_geaenderterBescheid = false;
    const ElsterBDS* notice = currentNotice();
    if (!notice)
        return;
    const ElsterAPI::SteuerbescheidData& data = notice->getData();
    m_elsterSteuernummer = data.getSteuerNr();
    QString paper;
    m_steuernummer = KVO_Steuernummer::getPapierSteuernummerFromElsterSteuernummer(m_elsterSteuernummer, paper)
                         ? paper
                         : m_elsterSteuernummer;
    m_bescheiddatum = notice->getBescheiddatum();
    m_uebermittlungsdatum = data.getUebermittlungsZeitpunkt().date();
    m_uebermittlungszeit = data.getUebermittlungsZeitpunkt().time();
    const QDate frist = BescheidFristablauf(m_bescheiddatum, bundesland());
    if (frist.isValid())
        m_einspruchsfrist = frist;
    bool ok = false;
    const EuroType amount = data.getFestsetzungsbetrag(&ok);
    if (ok) {
        // The notice's amount is positive to pay and negative refunded.
        m_finanzamtErstattung = amount.isNegative();
        m_finanzamtBetrag = amount.isZero() ? EuroType::null : amount.abs();
        if (KvoTriggerSurvey::surveyWanted())
            KvoTriggerSurvey::setErstattungFromBescheid(m_finanzamtBetrag);
    }
    const ElsterAPI::SteuerbescheidRecord changes = notice->getRecord(ElsterAPI::SteuerbescheidData::kAenderungszaehler);
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
    const QString count = changes.toString().trimmed();
    m_geaenderterBescheid = !changes.isEmpty() && decimal.match(count).hasMatch() && count.toLongLong() >= kGeaendertAb;
}

TSteuer* BescheidpruefungWizardData::programmBerechnung() const
{
    return programmBerechnung(m_besitzer);
}

Bds003_::ProgrammWerte BescheidpruefungWizardData::programmWerte(int owner)
{
    const TSteuer* berechnung = programmBerechnung(owner);
    return [berechnung](const QString& name) { return programValue(berechnung, name); };
}

TSteuer* BescheidpruefungWizardData::programmBerechnung(int owner)
{
    const ProjektIndex slot = ProjektIndex::activeIndex();
    ZeigeSteuer* zeige = activeCase() ? slot.getSteuerberechnungPtr() : nullptr;
    TSteuer* steuer = zeige ? zeige->SteuerBerechnung(true) : nullptr;
    if (steuer && PN(slot, 0)->isStpflVeranlagung_Abgabe(BESONDEREVERANLAGUNG)) {
        if (TSteuer* part = steuer->MultiSteuerPtr[owner == 1 ? 3 : 4])
            return part;
    }
    return steuer;
}

QString BescheidpruefungWizardData::frozenOptionKey() const
{
    return m_besitzer == 2 ? kProgrammwertEhegatte : kProgrammwertSteuerpflichtiger;
}

void BescheidpruefungWizardData::updateProgrammwerte()
{
    m_programmBetrag = EuroType::null;
    m_gespeicherterProgrammwert = EuroType::null;
    m_programmErstattung = false;
    if (const TSteuer* steuer = programmBerechnung()) {
        const int pair = steuer->ErstattungsModus == 1 ? 1 : 0;
        const EuroType saldo(steuer->Saldo[pair]);
        if (saldo.isNegative()) {
            m_programmBetrag = -saldo;
        } else {
            m_programmBetrag = EuroType(steuer->ErstattungsBetrag[pair]);
            m_programmErstattung = true;
        }
    }
    const DatenTyp frozen = vnOptionsGlobal::getOptionData(frozenOptionKey(), OptionSection::FileProperties);
    m_gespeicherterProgrammwert = frozen.isEmptyValue() ? EuroType::null : EuroType(frozen.toDouble());
    if (m_gespeicherterProgrammwert.isNull() && !m_programmBetrag.isNull()) {
        m_gespeicherterProgrammwert = EuroType::fromCents(signedCents(m_programmBetrag, m_programmErstattung));
        vnOptionsGlobal::updateOptionData(DatenTyp::amount(m_gespeicherterProgrammwert.toDouble()), frozenOptionKey(),
                                          OptionSection::FileProperties);
    }
    if (KvoTriggerSurvey::surveyWanted())
        KvoTriggerSurvey::setErstattungFromProgramm(m_programmBetrag);
}

EuroType BescheidpruefungWizardData::getDifferenz() const
{
    return EuroType::fromCents(signedCents(m_finanzamtBetrag, m_finanzamtErstattung)
                               - signedCents(m_programmBetrag, m_programmErstattung));
}

bool BescheidpruefungWizardData::isAktuellAbweichend() const
{
    return getDifferenz().cents() != 0;
}

bool BescheidpruefungWizardData::isBescheidAbweichend() const
{
    return signedCents(m_finanzamtBetrag, m_finanzamtErstattung) != m_gespeicherterProgrammwert.cents();
}

int BescheidpruefungWizardData::getTageBisEinspruchsfrist() const
{
    return m_einspruchsfrist.isValid() ? int(QDate::currentDate().daysTo(m_einspruchsfrist)) : 0;
}

ElsterAPI::Steuerbescheid BescheidpruefungWizardData::getSteuerbescheid() const
{
    const ElsterBDS* notice = currentNotice();
    return notice ? notice->getSteuerbescheid() : ElsterAPI::Steuerbescheid();
}

void BescheidpruefungWizardData::followCase()
{
    if (!m_taken.isBehind())
        return;
    updateProgrammwerte();
    if (Bds003_* record = getBescheidDatenBase())
        record->readSteuerbescheid(nullptr, programmWerte(m_besitzer));
    m_taken.mark();
}

QString BescheidpruefungWizardData::getProgrammHinweis() const
{
    const TSteuer* steuer = programmBerechnung();
    return steuer ? computationRangeNote(steuer->ergebnis()) : QString();
}

void BescheidpruefungWizardData::processBescheidDaten()
{
    Steuer* steuer = activeCase();
    if (!steuer || !isBescheidVorhanden())
        return;
    bool fresh = true;
    QList<TBescheidEinspruch> objections;
    QList<TBescheidOrgWerte> initial;
    if (Bds003_* old = getBescheidDatenBase()) {
        objections = old->getEinsprueche();
        initial = old->getOrgwerte();
        old->release();
        fresh = false;
    }
    auto* record = dynamic_cast<Bds003_*>(steuer->GetDB(Bds003_::path(m_besitzer), true, true, false, false));
    if (!record)
        return;
    record->setModus(2);
    record->readDaten(0, record, record->namen(), true, fresh);
    for (const QString& part : Bds003_::teile()) {
        if (auto* child = dynamic_cast<BdsTeil_*>(record->GetDB(part, true)))
            record->readDaten(0, child, child->namen(), true, fresh);
    }
    record->readSteuerbescheid(currentNotice(), programmWerte(m_besitzer));
    if (!objections.isEmpty())
        record->setEinsprueche(objections);
    if (!initial.isEmpty())
        record->setOrgWerte(initial);
    record->CreateViews(1);
    record->calcDeltaSteuer();
}

void BescheidpruefungWizardData::loadDialogEinsprung()
{
    parseStruct context(QString(), nullptr, nullptr, parseStruct::DecoHtml);
    context.setSteuerKontext(getSteuerKontext());
    const vnResourceTable table({kDialogTable, GetGlobal()->GetDB_Path(kProductSlot)});
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString condition = table.field(row, QStringLiteral("condition"));
        if (!condition.trimmed().isEmpty() && vn_execute(condition, &context) == 0)
            continue;
        const BescheidpruefungDialogEinsprung jump(table.field(row, QStringLiteral("steuervariable")),
                                                   table.field(row, QStringLiteral("pfad")),
                                                   table.field(row, QStringLiteral("titel")));
        m_dialogEinspruenge.insert(jump.steuervariable, jump);
    }
}

BescheidpruefungDialogEinsprung BescheidpruefungWizardData::getDialogEinsprung(const QString& variable) const
{
    return m_dialogEinspruenge.value(variable);
}

void BescheidpruefungWizardData::loadTexte()
{
    static const QRegularExpression reference(QStringLiteral("^[A-Za-z0-9_]+$"));
    const vnResourceTable table({kTexteTable, GetGlobal()->GetDB_Path(kProductSlot)});
    for (int row = 0; row < table.rowCount(); ++row) {
        BescheidpruefungText text;
        text.var = table.field(row, QStringLiteral("var"));
        text.condition = table.field(row, QStringLiteral("condition"));
        text.text = table.field(row, QStringLiteral("text"));
        text.schlagwort = table.field(row, QStringLiteral("schlagwort")).simplified();
        text.mbid = table.field(row, QStringLiteral("mbid"));
        if (text.schlagwort.isEmpty() && !text.var.startsWith(QLatin1String("Default_"))
            && !reference.match(text.text).hasMatch())
            kvo_logAssert(__FILE__, __LINE__, QStringLiteral("Bescheidpruefungstexte: Kein Schlagwort für %1").arg(text.var));
        m_texte.append(text);
    }
}

QString BescheidpruefungWizardData::getBescheidpruefungstext(const QString& key, QString& keyword, QStringList& ids,
                                                             bool evaluate)
{
    if (m_texte.isEmpty())
        loadTexte();
    QStringList visiting;
    return textOf(key, keyword, ids, evaluate, visiting);
}

QString BescheidpruefungWizardData::textOf(const QString& key, QString& keyword, QStringList& ids, bool evaluate,
                                           QStringList& visiting)
{
    QString result;
    keyword = QString();
    Bds003_* record = getBescheidDatenBase();
    if (!record)
        return result;
    if (visiting.contains(key)) {
        kvo_logAssert(__FILE__, __LINE__,
                      QStringLiteral("Bescheidpruefungstexte: Verweise im Kreis bei %1").arg(visiting.join(QStringLiteral(" > "))));
        return result;
    }
    visiting.append(key);
    parseStruct context(QString(), record, nullptr, parseStruct::DecoHtml);
    context.setSteuerKontext(getSteuerKontext());
    for (const BescheidpruefungText& row : m_texte) {
        if (row.var != key)
            continue;
        if (evaluate && !row.condition.trimmed().isEmpty() && vn_execute(row.condition, &context) == 0)
            continue;
        QString referencedKeyword;
        const QString referenced = textOf(row.text, referencedKeyword, ids, false, visiting);
        keyword = row.schlagwort.isEmpty() ? referencedKeyword : row.schlagwort;
        if (!referenced.isEmpty()) {
            result += referenced;
            continue;
        }
        result += vn_replaceMacroText(row.text, &context);
        for (const QString& id : row.mbid.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids.append(id.trimmed());
    }
    visiting.removeLast();
    return result;
}

bool BescheidpruefungWizardData::isProgrammwertAbweichend(const QString& variable, bool& readFlag) const
{
    readFlag = false;
    const Bds003_* record = getBescheidDatenBase();
    const BescheidVariable* entry = record ? record->entry(variable) : nullptr;
    if (!entry)
        return false;
    readFlag = entry->isGelesen();
    const QString type = entry->getTypName();
    const DatenTyp now = entry->getProgrammwertAktuell();
    const DatenTyp filed = entry->getProgrammwertAbgabe();
    if (type.contains(QLatin1String("_TXT")))
        return now.toQString() != filed.toQString();
    if (type.contains(QLatin1String("_INT")))
        return now.toInt() != filed.toInt();
    return BescheidVariable::betrag(now).cents() != BescheidVariable::betrag(filed).cents();
}

void BescheidpruefungWizardData::resetEinspruchVariablen()
{
    Bds003_* record = getBescheidDatenBase();
    for (const auto& point : m_einspruchPunkte) {
        BescheidVariable* entry = record ? record->entry(point.first) : nullptr;
        if (!entry) {
            kvo_logAssert(__FILE__, __LINE__, QStringLiteral("Variable nicht gefunden: %1").arg(point.first));
            continue;
        }
        entry->setEinspruchTextIndex(-1);
        entry->setEinspruchText(QString());
        entry->setStatus(BescheidVariable::NichtVorgemerkt);
    }
}

int BescheidpruefungWizardData::getSteuerKontext() const
{
    if (!activeCase() || !PN(ProjektIndex::activeIndex(), 0)->isStpflVeranlagung_Abgabe(BESONDEREVERANLAGUNG))
        return 0;
    return m_besitzer == 1 ? 3 : 4;
}

int BescheidpruefungWizardData::personKind() const
{
    switch (m_besitzer) {
    case 2: return 1;
    case 3: return 8;
    default: return 0;
    }
}

bool BescheidpruefungWizardData::fileJointly() const
{
    return activeCase() && PN(ProjektIndex::activeIndex(), 0)->isStpflVeranlagung_Abgabe(ZUSAMMENVERANLAGUNG);
}

FinanzamtInfo BescheidpruefungWizardData::getFinanzamtInfo() const
{
    QString elster = m_elsterSteuernummer;
    const int state = bundesland();
    if (elster.isEmpty()) {
        const HortelPersonInfo person = HortelPersonInfo::getPersonInfo(personKind() == 1 ? 1 : 0);
        KVO_Steuernummer::getElsterSteuernummerFromPapierSteuernummer(person.steuernummer, state, elster);
    }
    return FinanzamtInfo::find(elster, state);
}

QString BescheidpruefungWizardData::getFinanzamtEmail() const
{
    return getFinanzamtInfo().email;
}

void BescheidpruefungWizardData::getPersonenNamen(QString& name1, QString& name2) const
{
    const auto nameOf = [](int person) {
        const HortelPersonInfo info = HortelPersonInfo::getPersonInfo(person);
        QStringList parts;
        for (const QString& part : {info.titel, info.vorname, info.name}) {
            if (!part.trimmed().isEmpty())
                parts.append(part.trimmed());
        }
        return parts.join(QLatin1Char(' '));
    };
    name1.clear();
    name2.clear();
    if (m_besitzer == 3) {
        name1 = nameOf(0);
        name2 = nameOf(1);
    } else {
        name1 = nameOf(m_besitzer == 2 ? 1 : 0);
    }
}

void BescheidpruefungWizardData::getAbsenderAdresse(QString& strasse, QString& plz, QString& ort) const
{
    const HortelPersonInfo info = HortelPersonInfo::getPersonInfo(m_besitzer == 2 ? 1 : 0);
    strasse = info.strasse;
    plz = info.plz;
    ort = info.ort;
}

bool BescheidpruefungWizardData::isElsterTestversand() const
{
    return vnOptionsGlobal::getBoolOption(kTestversand, OptionSection::Printer);
}

void BescheidpruefungWizardData::initManualBescheidDialog()
{
    if (!m_options)
        return;
    m_options->setDataNotPersistent(kBuildBds3, DatenTyp(1));
    if (QWidget* window = vnCommonApplication::appMainWidget(false))
        QMetaObject::invokeMethod(window, "initManualBescheidDialogData", Qt::DirectConnection,
                                  Q_ARG(vnOptionsDict*, m_options));
    m_options->setDataNotPersistent(kBuildBds3, DatenTyp(0));
}

void BescheidpruefungWizardData::deleteElsterBescheide()
{
    Steuer* steuer = activeCase();
    const int index = m_besitzer == 2 ? 1 : 0;
    if (steuer && steuer->Losst()->GetElsterBDSListe(index))
        steuer->Losst()->deleteElsterBDSListe(index);
}

} // namespace KVO
