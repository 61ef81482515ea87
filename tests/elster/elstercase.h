#pragma once

#include "core/case/steuer.h"
#include "core/data/datentyp.h"

#include <QDate>

// Cases for the ELSTER tests: a taxpayer, with a spouse filing jointly when
// asked, with identification numbers and a wage certificate each.
namespace ElsterCase {

const QString kTaxpayerIdNr = QStringLiteral("86095742719");
const QString kSpouseIdNr = QStringLiteral("47150319261");
const QString kWage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
const QString kSpouseWage = QStringLiteral("N_[F]\\N0001_\\n1_Bruttoarbeitslohn");
const QString kWageTax = QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer");

inline Steuer* make(bool withSpouse)
{
    Steuer* steuer = vn_neuesProjekt(ProjektIndex::defaultIndex());
    steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Erika"));
    steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Muster"));
    steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString"), DatenTyp("86 095 742 719"));
    if (withSpouse) {
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(1));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit"), DatenTyp(QDate(2010, 5, 1)));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_beideEintragen"), DatenTyp(true));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Vorname"), DatenTyp("Max"));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_IdentifikationsnummerString"), DatenTyp(kSpouseIdNr));
    }
    return steuer;
}

} // namespace ElsterCase
