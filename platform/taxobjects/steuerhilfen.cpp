#include "taxobjects/steuerhilfen.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "interview/formcatalog.h"
#include "interview/personenlist.h"
#include "taxobjects/steuervariablenkatalog.h"
#include "taxobjects/tsteuer.h"

int getSteuerKontext(int owner, ProjektIndex slot)
{
    const int filed = PN(slot, 0)->getVeranlagungsart();
    if (filed != GETRENNTEVERANLAGUNG && filed != BESONDEREVERANLAGUNG)
        return 0;
    return owner == 1 ? 3 : 4;
}

EuroType SonderausgabenVerbleibenderVorwegabzug(const TSteuer* steuer, EuroType& vorwegabzug, EuroType& kuerzung,
                                                EuroType& verbleibend, EuroType& ausgeschoepft)
{
    vorwegabzug = kuerzung = verbleibend = ausgeschoepft = EuroType();
    if (!steuer)
        return EuroType();
    const TaxCalc::AssessmentResult& r = steuer->ergebnis();
    vorwegabzug = EuroType::fromCents(r.advanceDeduction);
    kuerzung = EuroType::fromCents(r.advanceDeductionReduction);
    verbleibend = EuroType::fromCents(r.advanceDeductionRemaining);
    ausgeschoepft = EuroType::fromCents(r.advanceDeductionUsed);
    return EuroType::fromCents(qMax<qint64>(0, r.advanceDeductionRemaining - r.advanceDeductionUsed));
}

double CFzgVerwaltung::getKmPauschale(int fahrzeugTyp, int pauschalenTyp)
{
    if (fahrzeugTyp < 1 || fahrzeugTyp > 4)
        return 0.0;
    if (pauschalenTyp == 2)
        return 0.30;
    if (pauschalenTyp != 1)
        return 0.0;
    switch (fahrzeugTyp) {
    case 1: return 0.30;
    case 2:
    case 3: return 0.20;
    default: return 0.0;
    }
}

QString vn_mapSteuerVar2DataPath(const QString& variable, parseStruct*)
{
    const SteuerVariablenDef* def = SteuerVariablenKatalog::instance().find(variable);
    if (!def || def->inputs.isEmpty())
        return QString();
    const FormCatalog& catalog = FormCatalog::instance();
    const vnPath input(def->inputs.first());
    if (!input.isValid())
        return QString();
    // The input names a record or a value of one.
    const RecordDef* record = catalog.record(input.toString());
    const QString recordPath = record ? input.toString() : input.parentPath().toString();
    if (!record)
        record = catalog.record(recordPath);
    if (!record)
        return QString();
    for (const auto& form : catalog.forms()) {
        if (catalog.record(form->recordPath) == record)
            return FormCatalog::dialogPathFor(*form, input.getBesitzer() == BesitzerFrau ? BesitzerFrau : BesitzerMann, 0);
    }
    return QString();
}

void Sa_::fillVerbleibendeKirchensteuer()
{
    if (!m_record)
        return;
    DatenBase* root = m_record->GetRootPtr();
    const auto amount = [root](const QString& path) { return EuroType(root->getValue(path).toDouble()); };
    EuroType counted;
    for (const char* person : {"M", "F"}) {
        const QString wage = QStringLiteral("N_[%1]\\N0001_\\").arg(QLatin1String(person));
        counted += amount(wage + QStringLiteral("n1_KirchensteuerAN")) + amount(wage + QStringLiteral("n1_KirchensteuerEhegatte"));
    }
    counted += amount(QStringLiteral("Vz_[M]\\Vz0001_\\vz1_Kirchensteuer"))
               + amount(QStringLiteral("Vz_[M]\\Vz0001_\\vz1_KirchensteuerEhegatte"));
    const EuroType paid = qMax(counted, amount(QStringLiteral("Sa_[M]\\Sa0001_\\sa1_KirchensteuerGezahlt")));
    const EuroType remaining = qMax(EuroType(), paid - amount(QStringLiteral("Sa_[M]\\Sa0001_\\sa1_KirchensteuerErstattet")));
    root->setDerivedValue(QStringLiteral("Sa_[M]\\Sa0001_\\sa1_VerbleibendeKirchensteuer"), DatenTyp::amount(remaining.toDouble()));
}

TSteuer_Owner::~TSteuer_Owner() = default;
