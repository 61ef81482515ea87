// Times the computation objects of a case: a couple's case read from its
// records and computed in full (joint and both individual assessments, the
// next year, the derived form fields), as every stored form triggers it, and
// one step of the tax slider (a delta written into a what-if copy and
// recomputed).
// Usage: bench_taxobjects [runs, default 2000]

#include "core/case/steuer.h"
#include "interview/formcatalog.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

void fillCouple(Steuer* steuer)
{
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
    for (const auto& value : values)
        steuer->setValue(QString::fromLatin1(value.first), value.second);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    QTextStream out(stdout);
    FormCatalog::instance();
    const ProjektIndex slot = ProjektIndex::defaultIndex();
    fillCouple(vn_neuesProjekt(slot));
    ZeigeSteuer* computation = slot.getSteuerberechnungPtr();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) {
        computation->setBerechnungNoetig(true);
        computation->SteuerBerechnung(true);
    }
    out << "case read and computed in full: " << double(timer.nsecsElapsed()) / runs / 1000.0 << " us\n";

    timer.restart();
    for (int i = 0; i < runs; ++i)
        computation->SteuerBerechnung(true);
    out << "unchanged case, kept result: " << double(timer.nsecsElapsed()) / runs / 1000.0 << " us\n";

    TSteuer copy;
    copy.SetCopyMitMannFrauPtr(true);
    copy = *computation->SteuerBerechnung(true);
    TSteuer* joint = copy.MultiSteuerPtr[0];
    SteuerVariable* delta = joint->getVar(QStringLiteral("NichtselbstaendigeArbeit[0].Werbungskosten.delta_Werbungskosten"));
    joint->Grunddaten.setDeltamodus(true);
    timer.restart();
    for (int i = 0; i < runs; ++i) {
        *delta = DatenTyp(double(i % 5000));
        joint->Steuerberechnung();
    }
    out << "slider step (delta and recomputation of one assessment): " << double(timer.nsecsElapsed()) / runs / 1000.0 << " us\n";
    DeleteSteuerPtr(slot);
    return 0;
}
