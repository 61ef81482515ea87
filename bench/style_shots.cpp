// Pictures of the program's look, to compare two builds to the pixel: the
// start centre, the open dialog, the settings dialog, the main window over
// the sample cases of income tax, profit determination and logbook with a
// form page and an input dialog, the same after "Schrift vergrößern" twice
// and in the contrast scheme. Beside each picture a list of every visible
// widget with its font, which names the widget where two builds differ.
// Not a test: run it with the folder for the pictures, e.g.
//   STYLE_SHOTS_DIR=/tmp/shots-old QT_QPA_PLATFORM=offscreen build/bench/style_shots
// then compare the folders of two builds (bench/compare_shots.sh).
#include "fenutest.h"
#include "modefixture.h"
#include "programapplication.h"
#include "recordingwindow.h"

#include "core/options/optionnames.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/files/vncloudfilegridwidget.h"
#include "gui/files/vnfilebutton.h"
#include "gui/files/vnmusterfaelle.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/menu/vncommands.h"
#include "gui/settings/vnprofilespropertiesdlg.h"
#include "interview/formcatalog.h"
#include "mainapp/opendialog/musterfallpage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTextStream>

#include <memory>

using FenuTest::RecordingWindow;

namespace {

// Set once by initTestCase before the first picture; shoot writes both of its files there.
QString g_folder;

// Runs the posted events without entering an event loop. Objects given to deleteLater at the same
// loop level stay queued here, which is why the places that need widgets gone also ask for
// QEvent::DeferredDelete by name.
void deliverPosted()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
}

// Runs a menu command by its key, as a click on its menu entry would. The result of command(key)
// is dereferenced at once, so the key has to name a defined command.
void trigger(const QString& key)
{
    std::unique_ptr<vnAction> action(
        vnCommands::getInstance()->createAction(*vnCommandDefinition::instance().command(key), nullptr));
    action->trigger();
    // Delivered while the action still exists: it has no parent, and the unique_ptr deletes it on
    // return.
    deliverPosted();
}

// Names a widget by its way down from its top window, one part per level with class, object name
// and index. A button "ok" that is the third child of an unnamed dialog gives
// QDialog#[0]/QPushButton#ok[2].
QString pathOf(const QWidget* widget)
{
    QStringList parts;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // The index counts all children of the parent, layouts and other objects that are no
        // widgets included, so it tells unnamed siblings of one class apart. A widget without
        // parent gets 0.
        const int index = w->parentWidget() ? w->parentWidget()->children().indexOf(const_cast<QWidget*>(w)) : 0;
        parts.prepend(QStringLiteral("%1#%2[%3]").arg(QLatin1String(w->metaObject()->className()), w->objectName()).arg(index));
    }
    return parts.join(QLatin1Char('/'));
}

// Writes one line per visible widget, parents before their children. The order follows children(),
// so two builds with the same widget tree give lists that can be compared line by line.
void listFonts(const QWidget* widget, QTextStream& out)
{
    // A hidden widget ends its branch, and nothing below it is listed.
    if (!widget->isVisible())
        return;
    const QFont font = widget->font();
    // QFont answers -1 for the size it was not set by: a 10 point font prints "10 -1", a 13 pixel
    // font "-1 13". Printing both shows a change from one unit to the other.
    out << pathOf(widget) << ' ' << font.family() << ' ' << font.pointSizeF() << ' ' << font.pixelSize() << ' '
        << font.weight() << (font.italic() ? " italic" : "") << ' ' << widget->width() << 'x' << widget->height()
        << '\n';
    for (const QObject* child : widget->children()) {
        if (const auto* w = qobject_cast<const QWidget*>(child))
            listFonts(w, out);
    }
}

// The picture of the widget and the list of its widgets' fonts.
void shoot(QWidget* widget, const QString& name)
{
    // Pending layout and style changes have to be through before the grab, or the picture shows
    // the state before them. processEvents then also runs due timers and events of the window
    // system.
    deliverPosted();
    QApplication::processEvents();
    widget->grab().save(QDir(g_folder).filePath(name + QStringLiteral(".png")));
    QFile list(QDir(g_folder).filePath(name + QStringLiteral(".fonts")));
    if (list.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream out(&list);
        listFonts(widget, out);
    }
}

// A sample case opened as the user opens it, in a window that runs as the
// program.
class OpenedSample
{
public:
    OpenedSample(const QStringList& arguments, uint mode)
        : window(ModeFixture::startProgramWindow(arguments, mode, FENU_SAMPLE_INSTALL_DIR, QSize(1400, 900)))
    {
        deliverPosted();
    }

    ~OpenedSample()
    {
        // The order counts: first the dialogs of the window stack, then the window itself, then
        // the objects both left to deleteLater, and the fixture's cleanup once they are gone.
        GetFensterStack(1)->KillAll();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModeFixture::cleanUp();
    }

    // Kind 0 stops at the command itself. A positive kind also takes a picture of the page of
    // sample cases and clicks the first button of that kind.
    void open(int kind, const QString& name)
    {
        trigger(QStringLiteral("file.samplecase"));
        if (kind > 0) {
            auto* page = window->findChild<MusterFallPage*>();
            // The page may stand in a window of its own or inside the main window. This loop takes
            // the first case and leaves out the main window, which the test after it covers; both
            // write to the same picture name.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && top != window.get() && top->findChild<MusterFallPage*>())
                    shoot(top, name + QStringLiteral("-opendialog"));
            }
            if (page && page->window() == window.get())
                shoot(window.get(), name + QStringLiteral("-opendialog"));
            // Without a page the list is empty and nothing is clicked.
            for (vnFileButton* button : page ? page->grid()->buttons() : QList<vnFileButton*>()) {
                if (button->musterfallType() == kind) {
                    button->click();
                    break;
                }
            }
            deliverPosted();
        }
        // Without this, widgets waiting for deleteLater could still stand in the tree that the
        // next font list walks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<RecordingWindow> window;
};

// The first form of the catalogue that binds in the mode.
QString firstForm()
{
    for (const auto& form : FormCatalog::instance().forms()) {
        // A path with the placeholder {n} is passed over before any binding is tried; of the rest,
        // the first with a valid binding wins.
        if (!form->dlgPath.contains(QLatin1String("{n}")) && FormCatalog::instance().bind(form->dlgPath).isValid())
            return form->dlgPath;
    }
    return QString();
}

void openAgain(const QString& path)
{
    vnMainWidgetFactory::getMainWidgetFactory()->openDialogByDlgPath(path);
    deliverPosted();
}

// The deferred deletions are run as well, so that the next opening does not meet remains of the
// closed dialogs.
void closeDialogs()
{
    GetFensterStack(1)->KillAll();
    deliverPosted();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void showStartCentre(RecordingWindow& window, const QString& name)
{
    window.showBackStage();
    deliverPosted();
    // The class name in the picture's name keeps the start centre's windows apart from each other.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            shoot(top, name + QLatin1Char('-') + QLatin1String(top->metaObject()->className()));
    }
    // The pictures that follow grab the main window, and listFonts writes nothing for a hidden
    // one, so it is shown again before returning.
    window.closeBackStage();
    window.show();
    deliverPosted();
}

// Each table window of the mode in the work area, every tab of it.
void shootTables(RecordingWindow& window, const QStringList& tables, const QString& name)
{
    window.closeBackStage();
    // The open dialog photographed just before may still be up; only the main window stays.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top != &window)
            top->close();
    }
    deliverPosted();
    for (const QString& path : tables) {
        zWinDialog* dialog = vnMainWidgetFactory::getMainWidgetFactory()->openDialogByDlgPath(path);
        deliverPosted();
        // Only the last part of the path goes into the name: KONT_PL[M]\BUCH010E in the row "eur"
        // gives eur-table-BUCH010E, followed by -0, -1 and so on where there are tabs.
        const QString shot = name + QStringLiteral("-table-") + path.section(QLatin1Char('\\'), -1);
        auto* tabs = dialog ? dialog->findChild<QTabWidget*>() : nullptr;
        // A dialog without a tab widget takes one turn of the loop, and so does a path that opened
        // no dialog.
        for (int tab = 0; tab < (tabs ? tabs->count() : 1); ++tab) {
            if (tabs)
                tabs->setCurrentIndex(tab);
            shoot(&window, tabs ? shot + QLatin1Char('-') + QString::number(tab) : shot);
        }
    }
}

// Walks one sample case through all its states. The steps build on each other: a font or colour
// command holds for every later picture until view.fontreset or view.colors0, so a step moved or
// added changes the pictures after it.
void shootCase(const QStringList& arguments, uint mode, int kind, const QString& name, const QString& form,
               const QStringList& tables)
{
    OpenedSample sample(arguments, mode);
    showStartCentre(*sample.window, name + QStringLiteral("-start"));
    sample.open(kind, name);
    shoot(sample.window.get(), name + QStringLiteral("-case"));
    trigger(QStringLiteral("view.formentry"));
    shoot(sample.window.get(), name + QStringLiteral("-formentry"));
    const QString path = form.isEmpty() ? firstForm() : form;
    // The window's text one step larger than the input dialog's.
    closeDialogs();
    trigger(QStringLiteral("view.fontbigger"));
    openAgain(path);
    shoot(sample.window.get(), name + QStringLiteral("-form-windowlarger"));
    closeDialogs();
    showStartCentre(*sample.window, name + QStringLiteral("-start-windowlarger"));
    trigger(QStringLiteral("view.fontreset"));
    zWinDialog* dialog = vnMainWidgetFactory::getMainWidgetFactory()->openDialogByDlgPath(path);
    deliverPosted();
    shoot(sample.window.get(), name + QStringLiteral("-form"));
    // A dialog that is a window of its own is missing from the grab of the main window and needs
    // its own picture.
    if (dialog && dialog->isWindow())
        shoot(dialog, name + QStringLiteral("-formdialog"));
    // Both steps come while the form is open, so the picture shows an existing dialog taking up
    // the larger text. The two steps further down come after the dialogs were closed.
    trigger(QStringLiteral("view.fontbigger"));
    trigger(QStringLiteral("view.fontbigger"));
    shoot(sample.window.get(), name + QStringLiteral("-form-larger"));
    GetFensterStack(1)->KillAll();
    deliverPosted();
    shoot(sample.window.get(), name + QStringLiteral("-case-dialoglarger"));
    trigger(QStringLiteral("view.fontbigger"));
    trigger(QStringLiteral("view.fontbigger"));
    shoot(sample.window.get(), name + QStringLiteral("-case-larger"));
    showStartCentre(*sample.window, name + QStringLiteral("-start-larger"));
    // The same form built anew under the larger text, to hold against the one enlarged while open.
    openAgain(path);
    shoot(sample.window.get(), name + QStringLiteral("-form-larger-again"));
    GetFensterStack(1)->KillAll();
    trigger(QStringLiteral("view.colors2"));
    shoot(sample.window.get(), name + QStringLiteral("-case-contrast"));
    openAgain(path);
    shoot(sample.window.get(), name + QStringLiteral("-form-contrast"));
    GetFensterStack(1)->KillAll();
    trigger(QStringLiteral("view.fontreset"));
    trigger(QStringLiteral("view.colors0"));
    // Taken after both resets, so it shows whether anything of the larger text or the contrast
    // scheme stays behind.
    shoot(sample.window.get(), name + QStringLiteral("-case-reset"));
    {
        // The block destroys the settings dialog before the open dialog comes up; the loop there
        // would otherwise photograph it too, as it takes every visible top window except menus and
        // the main window.
        vnProfilesPropertiesDlg settings(vnProfilesPropertiesDlg::kDarstellung);
        settings.resize(900, 650);
        settings.show();
        shoot(&settings, name + QStringLiteral("-settings"));
    }
    trigger(QStringLiteral("file.opendialog"));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top != sample.window.get() && !top->inherits("QMenu"))
            shoot(top, name + QStringLiteral("-open-") + QLatin1String(top->metaObject()->className()));
    }
    shoot(sample.window.get(), name + QStringLiteral("-open"));
    shootTables(*sample.window, tables, name);
}

} // namespace

// Qt Test calls initTestCase once and then shots for each row of shots_data. The slots compare
// nothing themselves; their result is the files in the folder.
class StyleShots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_folder = qEnvironmentVariable("STYLE_SHOTS_DIR", QStringLiteral("/tmp/style-shots"));
        QDir().mkpath(g_folder);
    }

    void shots_data()
    {
        // Names and types of the columns have to match the QFETCH lines in shots, and each value
        // streamed into a row has to have its column's exact type, hence the u on the modes.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("tables");
        const QStringList incomeTax{QStringLiteral("-edition=2"), QStringLiteral("-variant=2")};
        const vnMusterfall first = vnMusterfaelle::all().value(0);
        QTest::newRow("est") << incomeTax << 1u << first.kind << QStringLiteral("N[M]\\N0001") << QStringList();
        // Kind 0 opens the sample by the command alone, and the empty form lets firstForm choose
        // one that binds in this mode.
        QTest::newRow("eur") << QStringList{QStringLiteral("-edition=18"), QStringLiteral("-variant=18")} << 0x200u << 0
                             << QString()
                             << QStringList{QStringLiteral("KONT_PL[M]\\BUCH010E"), QStringLiteral("KONT_PL[M]\\REB001")};
        QTest::newRow("logbook") << QStringList{QStringLiteral("-edition=1"), QStringLiteral("-variant=1")}
                                 << 0x4000000u << 0 << QString()
                                 << QStringList{QStringLiteral("FABU[M]\\FABU0001"), QStringLiteral("FABU[M]\\FABU0003")};
    }

    void shots()
    {
        QFETCH(QStringList, arguments);
        QFETCH(uint, mode);
        QFETCH(int, kind);
        QFETCH(QString, form);
        QFETCH(QStringList, tables);
        // The row's name starts every file name, so "est" gives est-case.png and est-case.fonts.
        shootCase(arguments, mode, kind, QString::fromLatin1(QTest::currentDataTag()), form, tables);
    }
};

FENU_PROGRAM_TEST_MAIN(StyleShots)

#include "style_shots.moc"
