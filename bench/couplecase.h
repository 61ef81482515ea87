/*
 * Fills a tax case with fixed values: it walks a table of path and value pairs and hands each to
 * Steuer::setValue in table order. Nothing is read from outside, so each call passes the same
 * input.
 */
#pragma once

#include "core/case/steuer.h"
#include "core/data/datentyp.h"

// The couple of bench_taxcalc's tax core as case records: wages, commute,
// insurance, a rental, a child with childcare, burdens and craftsmen.
inline void fillCoupleCase(Steuer* steuer)
{
    // In C++ text a doubled backslash is one separator, so the commute row names
    // N_[M]\N0002_\n2_Entfernungskm. Money goes through DatenTyp::amount, while codes, kilometres
    // and days are plain integers; a new row needs the form its field has.
    const QList<QPair<const char*, DatenTyp>> values = {
        {"Aa_[M]\\Aa0001_\\aa1_Familienstand", DatenTyp(1)},
        {"Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit", DatenTyp(QDate(2005, 6, 1))},
        {"Aa_[M]\\Aa0001_\\aa1_beideEintragen", DatenTyp(true)},
        {"Aa_[M]\\Aa0001_\\aa1_Religion", DatenTyp(1)},
        {"Aa_[M]\\Aa0001_\\_aa1_Bundesland", DatenTyp(5)},
        {"N_[M]\\N0001_\\n1_Bruttoarbeitslohn", DatenTyp::amount(58000)},
        {"N_[M]\\N0001_\\n1_Lohnsteuer", DatenTyp::amount(9800)},
        {"N_[M]\\N0001_\\n1_RVBeitragAN", DatenTyp::amount(5423)},
        {"N_[M]\\N0001_\\n1_RVBeitragAG", DatenTyp::amount(5423)},
        {"N_[M]\\N0001_\\n1_KVBeitragAN", DatenTyp::amount(4698)},
        {"N_[M]\\N0002_\\n2_Entfernungskm", DatenTyp(27)},
        {"N_[M]\\N0002_\\n2_Arbeitstage", DatenTyp(210)},
        {"N_[F]\\N0001_\\n1_Bruttoarbeitslohn", DatenTyp::amount(23000)},
        {"N_[F]\\N0001_\\n1_Lohnsteuer", DatenTyp::amount(2100)},
        {"V_[M]\\V0000_\\V0001_{1}\\v1_Mieteinnahmen", DatenTyp::amount(7200)},
        {"V_[M]\\V0000_\\V0001_{1}\\v1_AfA", DatenTyp::amount(5400)},
        {"Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Geburtsdatum", DatenTyp(QDate(2010, 4, 1))},
        {"Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Kinderbetreuungskosten", DatenTyp::amount(2400)},
        {"Agb_[M]\\Agb0001_\\agb1_Krankheitskosten", DatenTyp::amount(1800)},
        {"Hh_[M]\\Hh0001_\\hh1_Handwerkerleistungen", DatenTyp::amount(1500)},
    };
    // The paths are plain ASCII, which fromLatin1 takes over unchanged; an umlaut in a UTF-8
    // source would arrive as two wrong characters.
    for (const auto& value : values)
        steuer->setValue(QString::fromLatin1(value.first), value.second);
}
