#include "taxobjects/derivedfields.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "interview/addressfields.h"
#include "interview/personenlist.h"
#include "interview/taxnumberformat.h"
#include "taxcalc/law/lawparameters.h"
#include "taxobjects/tsteuer.h"

namespace {

using TaxCalc::Cents;

DatenTyp amount(Cents cents)
{
    return DatenTyp::amount(double(cents) / 100.0);
}

QString personPath(const char* pattern, int person)
{
    return QString::fromLatin1(pattern).replace(QLatin1String("{P}"), person == 1 ? QStringLiteral("F") : QStringLiteral("M"));
}

} // namespace

void writeDerivedFields(DatenBase* root, const CaseInputReader::Result& read, const TSteuer& computation)
{
    const TaxCalc::CaseInput& in = read.input;
    const TaxCalc::AssessmentResult& result = computation.ergebnis();
    const TaxCalc::LawParameters* law = TaxCalc::lawFor(in.year);
    TaxNumberFormat::writeValidity(root);
    AddressFields::writeDerived(root);
    if (!root || !result.valid || !law)
        return;
    for (int i = 0; i < result.personCount; ++i) {
        const int p = result.personIndex[i];
        const TaxCalc::PersonResult& person = result.persons[i];
        const TaxCalc::PersonInput& input = in.persons[p];
        root->setDerivedValue(personPath("N_[{P}]\\N0002_\\n2_Entfernungspauschale", p), amount(person.commutingAllowance));
        root->setDerivedValue(personPath("N_[{P}]\\N0002_\\n2_SummeWerbungskosten", p), amount(person.workExpenses));
        // The share of § 22 Nr. 1 Satz 3 Buchstabe a Doppelbuchstabe aa EStG by
        // the start year (the Rentenanpassungsbetrag is taxed on top of it).
        const TaxCalc::Rate rate = TaxCalc::statutoryPensionTaxableShare(input.statutoryPensionStartYear > 0
                                                                             ? input.statutoryPensionStartYear
                                                                             : in.year);
        const double share = person.statutoryPension > 0 ? 100.0 * double(rate.num) / double(rate.den) : 0.0;
        root->setDerivedValue(personPath("Re_[{P}]\\Re0001_\\re1_Besteuerungsanteil", p), DatenTyp(share));
        root->setDerivedValue(personPath("Re_[{P}]\\Re0001_\\re1_SteuerpflichtigerTeil", p), amount(person.pensionTaxablePart));

        const QString objects = personPath("V_[{P}]\\V0000_", p);
        if (const DatenBase* list = root->GetDB(objects)) {
            // The objects the reader took, in list order (empty entries are skipped there).
            int taken = 0;
            for (int n = 1; n <= list->listEntryCount(QStringLiteral("V0001_")) && taken < input.rentalObjects.size(); ++n) {
                const QString path = QStringLiteral("%1\\V0001_{%2}").arg(objects).arg(n);
                if (!root->GetDB(path))
                    continue;
                const TaxCalc::RentalObject& object = input.rentalObjects.at(taken);
                const Cents receipts = object.receipts;
                if (receipts == 0 && object.expenses == 0)
                    continue;
                root->setDerivedValue(path + QStringLiteral("\\v1_Einkuenfte"), amount(receipts - object.expenses));
                ++taken;
            }
        }

        const QString disability = PersonPaths::behinderung(p);
        root->setDerivedValue(disability + QStringLiteral("\\aa2_AufteilungEhegattenAnteilPauschal[0]"),
                              amount(TaxCalc::disabilityLumpSum(input.disabilityDegree, input.blindOrHelpless)));
        const DatenBase* record = root->GetDB(disability);
        const Cents actual = record ? EuroType(record->getValue(QStringLiteral("aa2_TatsaechlicheKosten")).toDouble()).cents() : 0;
        const Cents trips = record ? EuroType(record->getValue(QStringLiteral("aa2_Privatfahrten")).toDouble()).cents() : 0;
        root->setDerivedValue(disability + QStringLiteral("\\aa2_AufteilungEhegattenAnteilTatsaechlich[0]"), amount(actual));
        root->setDerivedValue(disability + QStringLiteral("\\aa2_AufteilungEhegattenAnteilPrivatfahrten[0]"), amount(trips));
        root->setDerivedValue(disability + QStringLiteral("\\aa2_HinterbliebendePauschale"),
                              amount(input.survivorsLumpSum ? law->survivorsLumpSum.value : 0));
    }
    // § 33 Abs. 3: an own share only against burdens that bear one.
    root->setDerivedValue(QStringLiteral("Agb_[M]\\Agb0001_\\agb1_ZumutbareBelastung"),
                          result.burdensWithOwnShare > 0 ? amount(result.reasonableBurden) : DatenTyp::ofType(DatenTyp::Amount));
    root->setDerivedValue(QStringLiteral("Agb_[M]\\Agb0001_\\agb1_Abziehbar"), amount(result.burdensDeductible));

    const DatenBase* children = root->GetDB(PersonPaths::kinder);
    const int childCount = children ? children->listEntryCount(PersonPaths::kindEintrag) : 0;
    for (int n = 1; n <= childCount; ++n) {
        const QString path = QStringLiteral("%1\\%2{%3}\\").arg(PersonPaths::kinder, PersonPaths::kindEintrag).arg(n);
        if (!root->GetDB(path.chopped(1)))
            continue;
        const int index = read.childEntries.indexOf(n);
        const TaxCalc::ChildInput* child = index >= 0 ? &in.children.at(index) : nullptr;
        const bool away = child && child->awayForEducation;
        root->setDerivedValue(path + QStringLiteral("ki1_hatKinderfreibetrag"), DatenTyp(child != nullptr));
        root->setDerivedValue(path + QStringLiteral("ki1_darfAusbildungsfreibetrag"), DatenTyp(away));
        root->setDerivedValue(path + QStringLiteral("ki1_SonderbedarfBerufsausbildung"),
                              amount(away ? TaxCalc::mulDiv(law->educationAllowance.value, child->educationMonths, 12,
                                                            TaxCalc::Rounding::Ceil)
                                          : 0));
        root->setDerivedValue(path + QStringLiteral("ki1_darfEntlastungsbetragAlleinerziehende"),
                              DatenTyp(child && !in.isCouple() && in.persons[0].singleParent && child->inHousehold));
        if (child)
            root->setDerivedValue(path + QStringLiteral("Ki0002_\\aa2_AufteilungEhegattenAnteilPauschal[0]"),
                                  amount(TaxCalc::disabilityLumpSum(child->disabilityDegree, child->blindOrHelpless)));
    }
}
