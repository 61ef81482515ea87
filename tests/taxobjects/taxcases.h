#pragma once

#include "casefixture.h"

#include "core/data/datentyp.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/tsteuerliste.h"

#include <QPair>
#include <QString>

// The whole cases of the income-tax computation, entered through the data
// paths of the form catalogue as the forms store them.
namespace TaxCases {

using Values = QList<QPair<QString, DatenTyp>>;

inline DatenTyp euro(double amount)
{
    return DatenTyp::amount(amount);
}

// (a) single, church member, wages 30,000 euros, 20 km on 220 days,
// withheld 5,000 wage tax, 275 surcharge and 450 church tax.
inline Values single(int federalState)
{
    return {
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Max")},
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum"), DatenTyp(QDate(1980, 3, 1))},
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Religion"), DatenTyp(1)},
        {QStringLiteral("Aa_[M]\\Aa0001_\\_aa1_Bundesland"), DatenTyp(federalState)},
        {QStringLiteral("N_[M]\\N0001_\\n1_Steuerklasse"), DatenTyp(1)},
        {QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), euro(30000)},
        {QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), euro(5000)},
        {QStringLiteral("N_[M]\\N0001_\\n1_Solidaritaetszuschlag"), euro(275)},
        {QStringLiteral("N_[M]\\N0001_\\n1_KirchensteuerAN"), euro(450)},
        {QStringLiteral("N_[M]\\N0002_\\n2_Entfernungskm"), DatenTyp(20)},
        {QStringLiteral("N_[M]\\N0002_\\n2_Arbeitstage"), DatenTyp(220)},
    };
}

// (b) a married couple, no church, wages 50,000 and 12,000 euros, withheld
// 9,800 wage tax and 495 surcharge in all; veranlagungsart 2 joint, 8
// individual.
inline Values couple(int veranlagungsart)
{
    return {
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Max")},
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum"), DatenTyp(QDate(1975, 1, 10))},
        {QStringLiteral("Aa_[M]\\Aa0001_\\_aa1_Bundesland"), DatenTyp(5)},
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(1)},
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit"), DatenTyp(QDate(2005, 6, 1))},
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_beideEintragen"), DatenTyp(true)},
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Veranlagungsart"), DatenTyp(veranlagungsart)},
        {QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Vorname"), DatenTyp("Erika")},
        {QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Geburtsdatum"), DatenTyp(QDate(1977, 2, 20))},
        {QStringLiteral("N_[M]\\N0001_\\n1_Steuerklasse"), DatenTyp(3)},
        {QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), euro(50000)},
        {QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), euro(8800)},
        {QStringLiteral("N_[M]\\N0001_\\n1_Solidaritaetszuschlag"), euro(484)},
        {QStringLiteral("N_[F]\\N0001_\\n1_Steuerklasse"), DatenTyp(5)},
        {QStringLiteral("N_[F]\\N0001_\\n1_Bruttoarbeitslohn"), euro(12000)},
        {QStringLiteral("N_[F]\\N0001_\\n1_Lohnsteuer"), euro(1000)},
        {QStringLiteral("N_[F]\\N0001_\\n1_Solidaritaetszuschlag"), euro(11)},
    };
}

// A single person born on `birth`, of that religion (0 none, 1 protestant)
// in that state (6 Hessen, 5 Nordrhein-Westfalen).
inline Values person(const QDate& birth, int religion, int federalState)
{
    return {
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Eva")},
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum"), DatenTyp(birth)},
        {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Religion"), DatenTyp(religion)},
        {QStringLiteral("Aa_[M]\\Aa0001_\\_aa1_Bundesland"), DatenTyp(federalState)},
    };
}

// The wage certificate of the taxpayer: gross wage and withheld taxes.
inline Values wage(double gross, double wageTax, double solidarity = 0, double churchTax = 0)
{
    return {
        {QStringLiteral("N_[M]\\N0001_\\n1_Steuerklasse"), DatenTyp(1)},
        {QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), euro(gross)},
        {QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), euro(wageTax)},
        {QStringLiteral("N_[M]\\N0001_\\n1_Solidaritaetszuschlag"), euro(solidarity)},
        {QStringLiteral("N_[M]\\N0001_\\n1_KirchensteuerAN"), euro(churchTax)},
    };
}

inline void enter(CaseFixture& fixture, const Values& values)
{
    for (const auto& value : values)
        fixture.set(value.first, value.second);
}

// Puts an earlier year's computation with that balance into the case's list.
inline void storeYear(Steuer* steuer, int year, qint64 balanceCents)
{
    TSteuer computation;
    computation.getVar(QStringLiteral("ZahlungErstattungAbschlusszahlung"))->setEuro(EuroType::fromCents(balanceCents));
    TSteuerListe_::create(steuer)->setJahr(year, computation);
}

} // namespace TaxCases
