// Opening a form in the work area of a main window, styled as the program
// styles it: the processor time of the program's thread from asking for the
// form until it is painted (on a shared machine steadier than the clock),
// for the largest forms of the catalogue (most entries), each opened again
// and again.
// Usage: bench_formopen [rounds, default 20] (under a display, or
// QT_QPA_PLATFORM=offscreen). The user folders go to a temporary folder.

#include "base/dirs/directories.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/macro/macrotext.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/style/vnstyle.h"
#include "interview/formcatalog.h"
#include "stallmeter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QTextStream out(stdout);

// The forms with the most entries that open for the first person.
QStringList largestForms(int count)
{
    std::vector<const FormDef*> forms;
    for (const auto& form : FormCatalog::instance().forms()) {
        if (!form->dlgPath.contains(QLatin1String("{n}")) && FormCatalog::instance().bind(form->dlgPath).isValid())
            forms.push_back(form.get());
    }
    std::sort(forms.begin(), forms.end(), [](const FormDef* a, const FormDef* b) { return a->items.size() > b->items.size(); });
    QStringList paths;
    for (int i = 0; i < count && i < int(forms.size()); ++i)
        paths.append(forms[std::size_t(i)]->dlgPath);
    return paths;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds of processor time from asking for the form until the window
// has painted it.
double openAndPaint(vnCommonMainWindow& window, const QString& dlgPath)
{
    const double start = threadCpuMs();
    zWinDialog* dialog = window.mainWidgetFactory()->openDialogByDlgPath(dlgPath);
    if (!dialog)
        return -1;
    window.repaint();
    QApplication::processEvents();
    return threadCpuMs() - start;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv(KvoPlatformApi::Directories::homeVariable(), home.path().toLocal8Bit());
    QApplication app(argc, argv);
    vn_setMacroColorLookup([](const QString& key) {
        const QColor color = vn_getColor(key);
        return color.isValid() ? color.name() : QString();
    });
    vn_applyUserStyle();
    const int rounds = argc > 1 && QString::fromLocal8Bit(argv[1]).toInt() > 0 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;

    KVO::Project::setCurrentModi(1);
    ProjektIndex::setActiveIndex(ProjektIndex::defaultIndex());
    vn_neuesProjekt(ProjektIndex::defaultIndex());
    auto window = std::make_unique<vnCommonMainWindow>(nullptr, Qt::WindowFlags());
    window->resize(1200, 800);
    window->show();
    vnCommonApplication::setMainWidget(window.get());
    QApplication::processEvents();

    const QStringList forms = largestForms(5);
    out << "Opening a form until it is painted, processor time, median of " << rounds << " rounds:\n";
    std::vector<double> all;
    for (const QString& path : forms) {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round)
            times.push_back(openAndPaint(*window, path));
        all.insert(all.end(), times.begin(), times.end());
        const FormBinding binding = FormCatalog::instance().bind(path);
        out << QStringLiteral("  %1 (%2 items): %3 ms\n")
                   .arg(path)
                   .arg(binding.form->items.size())
                   .arg(median(times), 0, 'f', 1);
    }
    out << QStringLiteral("  all: %1 ms\n").arg(median(all), 0, 'f', 1);

    GetFensterStack(1)->KillAll();
    vnCommonApplication::setMainWidget(nullptr);
    window.reset();
    DeleteSteuerPtr(ProjektIndex::defaultIndex());
    out.flush();
    return 0;
}
