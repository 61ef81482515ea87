#include "interview/casedatachecks.h"

#include "core/data/datentyp.h"
#include "core/data/eurotype.h"
#include "core/model/datenbase.h"
#include "interview/bundesland.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "interview/taxnumberformat.h"

#include <cmath>

namespace {

const QString kPersonalRecord = QStringLiteral("Aa_[M]\\Aa0001_");
const QString kSpouseRecord = QStringLiteral("Aa_[M]\\Aa0006_");
const QString kTaxNumberRecord = QStringLiteral("Ad_[M]\\Ad0031_");
const QString kChildren = QStringLiteral("Ki_[M]\\Ki0000_");
const QString kPersonalForm = QStringLiteral("AA[M]\\AA0001");
const QString kSpouseForm = QStringLiteral("AA[M]\\AA0006");
const QString kTaxNumberForm = QStringLiteral("AD[M]\\AD0031");

// The dates of the marital status that cannot lie before the birth, with
// their caption in the message.
struct StatusDate
{
    const char* field;
    const char* caption;
};
const StatusDate kStatusDates[] = {
    {"aa1_VerheiratetSeit", "verheiratet / verpartnert seit"},
    {"aa1_VerwitwetSeit", "verwitwet seit"},
    {"aa1_GeschiedenSeit", "geschieden seit"},
    {"aa1_dauerndGetrenntSeit", "dauernd getrennt lebend seit"},
};

QString formTitle(const QString& dlgPath)
{
    const FormDef* form = FormCatalog::instance().form(dlgPath);
    return form ? form->title : QString();
}

DatenTyp stored(const DatenBase* record, const QString& name)
{
    return record && record->fieldNames().contains(name) ? record->getValue(name) : DatenTyp();
}

} // namespace

CaseDataChecks::CaseDataChecks(const DatenBase& root, int taxYear) : m_root(root), m_taxYear(taxYear)
{
}

QList<CaseDataChecks::Finding> CaseDataChecks::run() const
{
    QList<Finding> findings;
    checkPerson(findings, false);
    const DatenBase* personal = const_cast<DatenBase&>(m_root).GetDB(kPersonalRecord);
    if (personal && personal->getValue(QStringLiteral("aa1_beideEintragen")).toInt() == 1)
        checkPerson(findings, true);
    checkChildren(findings);
    checkTaxNumbers(findings);
    checkAmounts(findings);
    return findings;
}

void CaseDataChecks::add(QList<Finding>& findings, const QString& klass, const QString& dlgPath,
                         const QString& recordPath, const QString& field, const QString& text, int owner) const
{
    findings.append(Finding{klass, dlgPath, recordPath, field, formTitle(dlgPath), text, owner});
}

void CaseDataChecks::checkPerson(QList<Finding>& findings, bool spouse) const
{
    const QString recordPath = spouse ? kSpouseRecord : kPersonalRecord;
    const QString dlgPath = spouse ? kSpouseForm : kPersonalForm;
    const QString prefix = spouse ? QStringLiteral("aa6_") : QStringLiteral("aa1_");
    const QString whose = spouse ? QStringLiteral("des Ehegatten / Lebenspartners") : QStringLiteral("des Steuerpflichtigen");
    const int owner = spouse ? 2 : 1;
    const DatenBase* record = const_cast<DatenBase&>(m_root).GetDB(recordPath);

    const QString birthField = prefix + QStringLiteral("Geburtsdatum");
    const QDate birth = stored(record, birthField).toDate();
    const QDate yearEnd(m_taxYear, 12, 31);
    if (birth.isValid() && birth > yearEnd)
        add(findings, QStringLiteral("Fehler"), dlgPath, recordPath, birthField,
            QStringLiteral("Das Geburtsdatum %1 (%2) liegt nach dem Ende des Steuerjahres %3.")
                .arg(whose, birth.toString(QStringLiteral("dd.MM.yyyy")))
                .arg(m_taxYear),
            owner);

    const QString idField = prefix + QStringLiteral("IdentifikationsnummerString");
    const QString idNr = stored(record, idField).toQString().trimmed();
    if (!idNr.isEmpty() && !FieldCheck::isValidIdNr(idNr))
        add(findings, QStringLiteral("Fehler"), dlgPath, recordPath, idField,
            QStringLiteral("Die Identifikationsnummer %1 ist nicht gültig: %2").arg(whose, FieldCheck::idNrProblem(idNr)),
            owner);

    if (spouse)
        return;
    if (!stored(record, QStringLiteral("aa1_Familienstand")).isNotEmptyValue())
        add(findings, QStringLiteral("Pflicht"), dlgPath, recordPath, QStringLiteral("aa1_Familienstand"),
            QStringLiteral("Der Familienstand fehlt. Bitte wählen Sie ihn in den persönlichen Daten."), owner);
    if (!birth.isValid())
        return;
    for (const StatusDate& status : kStatusDates) {
        const QString field = QString::fromLatin1(status.field);
        const QDate date = stored(record, field).toDate();
        if (date.isValid() && date < birth)
            add(findings, QStringLiteral("Fehler"), dlgPath, recordPath, field,
                QStringLiteral("Das Datum „%1“ (%2) liegt vor dem Geburtsdatum (%3).")
                    .arg(QString::fromUtf8(status.caption), date.toString(QStringLiteral("dd.MM.yyyy")),
                         birth.toString(QStringLiteral("dd.MM.yyyy"))),
                owner);
    }
}

void CaseDataChecks::checkChildren(QList<Finding>& findings) const
{
    const DatenBase* children = const_cast<DatenBase&>(m_root).GetDB(kChildren);
    if (!children)
        return;
    const QDate yearEnd(m_taxYear, 12, 31);
    for (int number = 1; number <= children->listEntryCount(QStringLiteral("Ki0001_")); ++number) {
        const DatenBase* child = children->listEntry(QStringLiteral("Ki0001_"), number);
        const QString dlgPath = QStringLiteral("AA[M]\\KI0000\\KI0001{%1}").arg(number);
        const QString recordPath = child ? child->GetPath() : QString();
        const QDate birth = stored(child, QStringLiteral("ki1_Geburtsdatum")).toDate();
        if (birth.isValid() && birth > yearEnd)
            add(findings, QStringLiteral("Fehler"), dlgPath, recordPath, QStringLiteral("ki1_Geburtsdatum"),
                QStringLiteral("Das Geburtsdatum des %1. Kindes (%2) liegt nach dem Ende des Steuerjahres %3.")
                    .arg(number)
                    .arg(birth.toString(QStringLiteral("dd.MM.yyyy")))
                    .arg(m_taxYear),
                1);
        const QString idNr = stored(child, QStringLiteral("ki1_IdentifikationsnummerString")).toQString().trimmed();
        if (!idNr.isEmpty() && !FieldCheck::isValidIdNr(idNr))
            add(findings, QStringLiteral("Fehler"), dlgPath, recordPath, QStringLiteral("ki1_IdentifikationsnummerString"),
                QStringLiteral("Die Identifikationsnummer des %1. Kindes ist nicht gültig: %2")
                    .arg(number)
                    .arg(FieldCheck::idNrProblem(idNr)),
                1);
    }
}

void CaseDataChecks::checkTaxNumbers(QList<Finding>& findings) const
{
    const DatenBase* numbers = const_cast<DatenBase&>(m_root).GetDB(kTaxNumberRecord);
    const bundeslandTYPE state = TaxNumberFormat::stateOfCase(m_root);
    const QString taxNumber = stored(numbers, QStringLiteral("ad31_Steuernummer.Beide")).toQString().trimmed();
    if (!taxNumber.isEmpty()) {
        const QString problem = TaxNumberFormat::problem(taxNumber, state);
        if (!problem.isEmpty())
            add(findings, QStringLiteral("Fehler"), kTaxNumberForm, kTaxNumberRecord,
                QStringLiteral("ad31_Steuernummer.Beide"), problem, 3);
        else if (state == KEINBUNDESLAND)
            add(findings, QStringLiteral("Hinweis"), kTaxNumberForm, kTaxNumberRecord,
                QStringLiteral("ad31_Bundesland.Beide"),
                QStringLiteral("Bitte wählen Sie das Bundesland des Finanzamts, damit die Steuernummer geprüft werden kann."),
                3);
    }
    const QString spouseNumber = stored(numbers, QStringLiteral("ad31_Steuernummer.Frau")).toQString().trimmed();
    if (!spouseNumber.isEmpty() && stored(numbers, QStringLiteral("ad31_hatAngabenGatte")).toInt() == 1) {
        const QString problem = TaxNumberFormat::problem(spouseNumber, state);
        if (!problem.isEmpty())
            add(findings, QStringLiteral("Fehler"), kTaxNumberForm, kTaxNumberRecord,
                QStringLiteral("ad31_Steuernummer.Frau"), QStringLiteral("Steuernummer des Ehegatten: %1").arg(problem), 2);
    }
}

void CaseDataChecks::checkAmounts(QList<Finding>& findings) const
{
    // An entry beyond the bound is refused at its field; one from a file or
    // an earlier version is found here, as the computation would hold it
    // at the bound. A computed figure is no entry: entries within the bound
    // that add up beyond it are the input check's finding of the sums.
    const FormCatalog& catalog = FormCatalog::instance();
    const double bound = double(FieldCheck::maxAmountCents()) / 100.0;
    m_root.forEachValue([&](const QString& path, const DatenTyp& value) {
        if (value.getTyp() != DatenTyp::Amount || value.isEmptyValue() || std::fabs(value.toDouble()) <= bound)
            return true;
        const int cut = path.lastIndexOf(QLatin1Char('\\'));
        const QString recordPath = path.left(cut);
        const FieldDef* field = catalog.field(path);
        if (field && field->derived)
            return true;
        FieldDef amount;
        amount.typ = DatenTyp::Amount;
        const int owner = recordPath.contains(QLatin1String("[F]")) ? 2 : recordPath.contains(QLatin1String("[M]")) ? 1 : 3;
        add(findings, QStringLiteral("Fehler"), catalog.editPathOfRecord(recordPath), recordPath, path.mid(cut + 1),
            QStringLiteral("Der Betrag %1 im Feld \"%2\" ist größer, als die Steuerberechnung rechnen kann; sie "
                           "rechnet mit höchstens %3. Bitte prüfen Sie den Betrag.")
                .arg(FieldCheck::display(amount, value), field ? field->caption : path.mid(cut + 1),
                     EuroType::fromCents(FieldCheck::maxAmountCents())
                         .getText(2, EuroType::Grouped | EuroType::CurrencySign)),
            owner);
        return true;
    });
}
