// Times the computation objects of a case: a couple's case read from its
// records and computed in full (joint and both individual assessments, the
// next year, the derived form fields), as every stored form triggers it, and
// one step of the tax slider (a delta written into a what-if copy and
// recomputed).
// Usage: bench_taxobjects [runs, default 2000]

#include "core/data/datentyp.h"
#include "couplecase.h"
#include "core/case/steuer.h"
#include "interview/formcatalog.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    QTextStream out(stdout);
    FormCatalog::instance();
    const ProjektIndex slot = ProjektIndex::defaultIndex();
    fillCoupleCase(vn_neuesProjekt(slot));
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
