// Times the tax slider on a couple with wages, rentals and a business:
// slider steps as the mouse gives them (each writes the delta into the
// what-if copy in delta mode, recomputes and refreshes the 28 records), for
// the joint and the individual filing and on the whole copy (every
// assessment kind at once), setPath of the household page "HND" (three
// sliders, each with a fresh deep copy of the case's computation), and a
// step on that page's first slider widget as a user moves it: the slider's
// value set, the step computed, and the event loop's turn that paints what
// changed (slider, table, captions).
// Goal: at least 200 steps per second (5 ms, well under a frame).
// Usage: QT_QPA_PLATFORM=offscreen bench_taxslider [steps, default 2000]

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "interview/formcatalog.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxcategorydata.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxcategorysliderwidget.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxslider.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxsliderwidget.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

void fillCouple(Steuer* steuer, int veranlagungsart)
{
    const QList<QPair<const char*, DatenTyp>> values = {
        {"Aa_[M]\\Aa0001_\\aa1_Familienstand", DatenTyp(1)},
        {"Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit", DatenTyp(QDate(2005, 6, 1))},
        {"Aa_[M]\\Aa0001_\\aa1_beideEintragen", DatenTyp(true)},
        {"Aa_[M]\\Aa0001_\\aa1_Veranlagungsart", DatenTyp(veranlagungsart)},
        {"Aa_[M]\\Aa0001_\\aa1_Religion", DatenTyp(1)},
        {"Aa_[M]\\Aa0001_\\_aa1_Bundesland", DatenTyp(5)},
        {"Aa_[M]\\Aa0006_\\aa6_Vorname", DatenTyp("Erika")},
        {"N_[M]\\N0001_\\n1_Bruttoarbeitslohn", DatenTyp::amount(58000)},
        {"N_[M]\\N0001_\\n1_Lohnsteuer", DatenTyp::amount(9800)},
        {"N_[M]\\N0001_\\n1_RVBeitragAN", DatenTyp::amount(5423)},
        {"N_[M]\\N0001_\\n1_KVBeitragAN", DatenTyp::amount(4698)},
        {"N_[M]\\N0002_\\n2_Entfernungskm", DatenTyp(27)},
        {"N_[M]\\N0002_\\n2_Arbeitstage", DatenTyp(210)},
        {"N_[F]\\N0001_\\n1_Bruttoarbeitslohn", DatenTyp::amount(23000)},
        {"N_[F]\\N0001_\\n1_Lohnsteuer", DatenTyp::amount(2100)},
        {"G_[F]\\G0001_\\g1_Gewinn", DatenTyp::amount(18500)},
        {"V_[M]\\V0000_\\V0001_{1}\\v1_Mieteinnahmen", DatenTyp::amount(7200)},
        {"V_[M]\\V0000_\\V0001_{1}\\v1_AfA", DatenTyp::amount(5400)},
        {"Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Geburtsdatum", DatenTyp(QDate(2010, 4, 1))},
        {"Hh_[M]\\Hh0001_\\hh1_Handwerkerleistungen", DatenTyp::amount(1500)},
    };
    for (const auto& value : values)
        steuer->setValue(QString::fromLatin1(value.first), value.second);
}

double stepsPerSecond(qint64 nanoseconds, int steps)
{
    return steps * 1e9 / double(nanoseconds);
}

// Steps through the data object, as the slider's scaledValueChanged does.
void timeSteps(QTextStream& out, const char* what, int steps)
{
    vnTaxCategoryData data;
    data.setCategory(QStringLiteral("NichtselbstaendigeArbeit[0].SummeWerbungskosten"), BesitzerMann);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < steps; ++i)
        data.valueChanged(double(i % 3000));
    const qint64 elapsed = timer.nsecsElapsed();
    out << what << ": " << stepsPerSecond(elapsed, steps) << " steps/s (" << elapsed / steps / 1000.0 << " us a step)\n";
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int steps = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    QTextStream out(stdout);
    FormCatalog::instance();
    const ProjektIndex slot = ProjektIndex::defaultIndex();
    ProjektIndex::setActiveIndex(slot);

    fillCouple(vn_neuesProjekt(slot), 2);
    timeSteps(out, "slider steps, joint filing", steps);
    fillCouple(vn_neuesProjekt(slot), 8);
    timeSteps(out, "slider steps, individual filing", steps);

    // Every assessment kind at once: the whole copy recomputed.
    {
        TSteuer copy;
        copy.SetCopyMitMannFrauPtr(true);
        copy = *slot.getSteuerberechnungPtr()->SteuerBerechnung(true);
        SteuerVariable* delta = copy.getVar(QStringLiteral("NichtselbstaendigeArbeit[0].Werbungskosten.delta_Werbungskosten"));
        vnTaxCategoryMap records;
        records.build(&copy, KVO::SteuerSchieberKategorie::BaseMode);
        copy.Grunddaten.setDeltamodus(true);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < steps; ++i) {
            *delta = DatenTyp(double(i % 3000));
            copy.Steuerberechnung();
            records.refresh(&copy, KVO::SteuerSchieberKategorie::DeltaMode);
        }
        const qint64 elapsed = timer.nsecsElapsed();
        out << "slider steps, every assessment kind: " << stepsPerSecond(elapsed, steps) << " steps/s ("
            << elapsed / steps / 1000.0 << " us a step)\n";
    }

    // The household page: three sliders, three deep copies.
    fillCouple(vn_neuesProjekt(slot), 2);
    vnTaxSliderWidget panel;
    panel.resize(320, 700);
    const vnPath household(QStringLiteral("TRICKS[M]\\HND"));
    const int pages = qMax(1, steps / 20);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < pages; ++i)
        panel.setPath(household);
    out << "setPath(\"TRICKS[M]\\HND\"): " << timer.nsecsElapsed() / pages / 1e6 << " ms\n";

    // The same page on screen: each step through the slider widget, then the
    // turn of the event loop that paints it.
    panel.show();
    QApplication::processEvents();
    vnTaxCategorySliderWidget* first = panel.categoryWidgets().value(0);
    if (first && first->hasCategory()) {
        vnTaxSlider* slider = first->slider();
        timer.restart();
        for (int i = 0; i < steps; ++i) {
            slider->setValue(1 + i % 300);
            QApplication::processEvents();
        }
        const qint64 elapsed = timer.nsecsElapsed();
        out << "slider steps with the widget, each painted: " << stepsPerSecond(elapsed, steps) << " steps/s ("
            << elapsed / steps / 1000.0 << " us a step)\n";
    } else {
        out << "slider steps with the widget: the household page shows no slider\n";
    }
    DeleteSteuerPtr(slot);
    return 0;
}
