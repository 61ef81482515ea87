// "Weiter" to "2. Steuerbescheid prüfen" of the assessment check, in a window
// of 1600x1000 as the user meets it: a couple's case with a notice in which
// every value of the check differs from the program's, so that every line
// of the check is a deviation. Each run opens the wizard afresh, lets it
// settle on its first step and times the step to the check page: the turn
// of the click (the page built) and until the page is laid out and painted
// (what the click posted, run as the next turn runs it, before any timer),
// as wall time and as processor time of the window's thread; then the
// longest of the five turns after it. Prints min / median / max
// of the runs. Under callgrind each run dumps its counts at the click ("the
// click's turn"), at the painted page ("until painted") and after the turns
// after it. --grab saves the last run's window, --grab-rows every row of its
// page as an image, to compare a change's page pixel for pixel.
//
//   QT_QPA_PLATFORM=xcb build-release/bench/bench_bescheidpage [runs]   (under a display; default 9)
//   build/bench/bench_bescheidpage [runs] [--grab FILE.png] [--grab-rows FILE.png]   (offscreen)
//   valgrind --tool=callgrind build-release/bench/bench_bescheidpage 3   (instruction counts)

#include "bescheidfixture.h"
#include "core/macro/macrotext.h"
#include "gui/style/vnstyle.h"
#include "gui/wizard/kvowizard.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefwidget.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"
#include "stallmeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(what)
#endif

namespace {

QTextStream out(stdout);

// A value for every notice variable of the check, each different from the
// empty case's: amounts, the kind of assessment and the tariff.
QString differingRecords()
{
    QFile file(QStringLiteral(FENU_BESCHEID_VARIABLES));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The notice's result: a back payment where the program finds none.
    QString records = QStringLiteral("0100000004|B|-100,00\n");
    int number = 0;
    for (const QString& row : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList fields = row.split(QLatin1Char('\t'));
        if (row.startsWith(QLatin1Char('#')) || fields.size() < 2)
            continue;
        const QString name = fields.at(0);
        for (const QString& person : {QStringLiteral("0"), QStringLiteral("1")}) {
            QString record = fields.at(1);
            record.replace(QStringLiteral("{p}"), person);
            ++number;
            if (name.endsWith(QLatin1String("_TXT")))
                records += record + QStringLiteral("|T|Splittingtabelle\n");
            else if (name.endsWith(QLatin1String("_INT")))
                records += record + QStringLiteral("|G|3\n");
            else
                records += record + QStringLiteral("|B|%1,00\n").arg(1000 + 137 * number);
            if (!fields.at(1).contains(QLatin1String("{p}")))
                break;
        }
    }
    return records;
}

struct Figures
{
    std::vector<double> clickWall, clickCpu, paintedWall, paintedCpu, laterCpu;
};

// min / median / max, and how many runs took over 100 ms.
void print(const char* what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto over = std::count_if(values.begin(), values.end(), [](double ms) { return ms > 100; });
    out << QStringLiteral("  %1: %2 / %3 / %4 ms, %5 over 100 ms\n")
               .arg(QLatin1String(what))
               .arg(values.front(), 0, 'f', 1)
               .arg(values[values.size() / 2], 0, 'f', 1)
               .arg(values.back(), 0, 'f', 1)
               .arg(over);
}

// --grab FILE: the painted window; --grab-rows FILE: every row of the page.
bool saveGrabs(QWidget& wizard, const QStringList& arguments)
{
    const int window = arguments.indexOf(QStringLiteral("--grab"));
    if (window > 0 && !wizard.grab().save(arguments.value(window + 1)))
        return false;
    const int rows = arguments.indexOf(QStringLiteral("--grab-rows"));
    const auto* page = wizard.findChild<KVO::BescheidpruefungPruefwidget*>();
    return rows < 0 || (page && page->contentWidget()->grab().save(arguments.value(rows + 1)));
}

} // namespace

int main(int argc, char** argv)
{
    FenuTest::prepareEnvironment();
    QApplication app(argc, argv);
    vn_setMacroColorLookup([](const QString& key) {
        const QColor color = vn_getColor(key);
        return color.isValid() ? color.name() : QString();
    });
    vn_applyUserStyle();
    const QStringList arguments = QApplication::arguments();
    const int runs = arguments.value(1).toInt() > 0 ? arguments.value(1).toInt() : 9;

    BescheidFixture fixture;
    fixture.addSpouse(QStringLiteral("Erika"), QString());
    fixture.addNotice(BescheidFixture::notice(differingRecords()));

    Figures figures;
    int accordions = 0;
    for (int run = 0; run < runs; ++run) {
        KVO::BescheidpruefungWizard wizard(QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), 1);
        wizard.resize(1600, 1000);
        wizard.show();
        wizard.start();
        QApplication::processEvents();
        wizard.repaint();
        QApplication::processEvents();
        if (wizard.currentStep()->id() == KVO::BescheidpruefungWizard::kStepBescheidpruefung) {
            out << "the wizard started on the check page; nothing to time\n";
            return 1;
        }
        CALLGRIND_DUMP_STATS_AT("before the click");
        QElapsedTimer clock;
        clock.start();
        const double cpu = threadCpuMs();
        wizard.showNextStep();
        if (wizard.currentStep()->id() != KVO::BescheidpruefungWizard::kStepBescheidpruefung) {
            out << "\"Weiter\" did not lead to the check page\n";
            return 1;
        }
        figures.clickWall.push_back(double(clock.nsecsElapsed()) / 1e6);
        figures.clickCpu.push_back(threadCpuMs() - cpu);
        CALLGRIND_DUMP_STATS_AT("the click's turn");
        // The next turn runs what the click posted (layout, paint) before
        // any timer.
        QApplication::sendPostedEvents();
        wizard.repaint();
        figures.paintedWall.push_back(double(clock.nsecsElapsed()) / 1e6);
        figures.paintedCpu.push_back(threadCpuMs() - cpu);
        CALLGRIND_DUMP_STATS_AT("until painted");
        // The turns after it: the rows below the first screen are made there.
        double longest = 0;
        for (int turn = 0; turn < 5; ++turn) {
            const double turnCpu = threadCpuMs();
            QApplication::processEvents();
            longest = std::max(longest, threadCpuMs() - turnCpu);
        }
        figures.laterCpu.push_back(longest);
        CALLGRIND_DUMP_STATS_AT("the turns after");
        if (run == runs - 1 && !saveGrabs(wizard, arguments)) {
            out << "could not save the grabbed page\n";
            return 1;
        }
        accordions = wizard.findChildren<QWidget*>(QStringLiteral("bescheidpruefwidgetAccordion")).size();
    }
    out << QStringLiteral("\"Weiter\" to the check page, %1 deviations, %2 runs (min / median / max):\n")
               .arg(accordions)
               .arg(runs);
    print("the click's turn, wall", figures.clickWall);
    print("the click's turn, processor", figures.clickCpu);
    print("until painted, wall", figures.paintedWall);
    print("until painted, processor", figures.paintedCpu);
    print("the longest turn after, processor", figures.laterCpu);
    out.flush();
    return 0;
}
