// The menu bar of the main window and the sample letters: whether the
// window has a menu bar, the shared menus, the letters' folders, and the
// lists the menus show (recent projects, sample letters, form pages).

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/global/mandantglobal.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "gui/application/vncommonapplication.h"
#include "gui/letters/helpmbriefe.h"
#include "gui/letters/patternletter.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommands.h"
#include "gui/menu/vnsinglemenus.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "interview/formularinhalt.h"
#include "mainapp/fenu.h"
#include "mainapp/sharedtexts.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>

namespace {

const char* const kMenuSource = "mainapp/fenumenu";
const int kNoMenuBarLine = 93;

bool isMenuLess()
{
    return vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)
           && !vnOptionsGlobal::isComponent(ComponentSwitch::Menu);
}

vnFhoMainWindow* fhoWindow()
{
    return qobject_cast<vnFhoMainWindow*>(vn_getCommonMainWindow());
}

// Letters: the program's letters by kind, then the association's own.
void fillLetters(QMenu* menu)
{
    vnFhoMainWindow* window = fhoWindow();
    if (!window)
        return;
    const auto add = [window](QMenu* into, const KVO::Musterbrief& letter) {
        into->addAction(letter.title, window,
                        [window, letter] { window->musterbriefe_activated(letter.id, letter.kind); });
    };
    // A group without letters in this mode (the notice letters in the
    // wage-tax reduction application) is left out, not shown empty.
    const QList<KVO::Musterbrief> letters = KVO::HelpMBriefe::programLetters();
    for (int kind = 1; !KVO::HelpMBriefe::groupTitle(kind).isEmpty(); ++kind) {
        QMenu* group = nullptr;
        for (const KVO::Musterbrief& letter : letters) {
            if (letter.kind != kind)
                continue;
            if (!group)
                group = menu->addMenu(KVO::HelpMBriefe::groupTitle(kind));
            add(group, letter);
        }
    }
    const QString association = vn_replaceMacroText(QStringLiteral("$LHVKUERZEL"));
    if (association.isEmpty())
        return;
    QMenu* own = menu->addMenu(QStringLiteral("Schreiben von %1").arg(association));
    for (const KVO::Musterbrief& letter :
         KVO::HelpMBriefe::folderLetters(window->letterTemplatesDir(), KVO::HelpMBriefe::kAssociationKind))
        add(own, letter);
}

// The pages of the open case's form contents; each shows in the form viewer,
// a page of the view controller's range through its page command.
void fillPages(QMenu* menu)
{
    vnFhoMainWindow* window = fhoWindow();
    ViewControllerBase* controller = window ? window->getViewControllerBase() : nullptr;
    const FormularTypeBase* content = controller ? controller->getFInhalt(true) : nullptr;
    if (!content)
        return;
    for (const FormularSeite* page : content->allPages()) {
        const int number = page->number();
        const Identifikator id = page->identifikator();
        if (number >= CommandId::ViewFirst && number <= CommandId::ViewLast && id.subNumber() == 0
            && (id.besitzer() == BesitzerMann || id.besitzer() == BesitzerBeide))
            menu->addAction(new vnAction(page->title(), number, window, menu));
        else
            menu->addAction(page->title(), window,
                            [window, id] { window->showViewerSeite(new Identifikator(id), FormViewer, 0); });
    }
}

// The recent projects: the entries of the window's recent-project menu.
void fillRecent(QMenu* menu)
{
    if (vnFhoMainWindow* window = fhoWindow())
        menu->addActions(window->lastProjectMenu()->actions());
}

const bool s_lists = [] {
    vnCommands::setListFiller(QStringLiteral("letters"), fillLetters);
    vnCommands::setListFiller(QStringLiteral("pages"), fillPages);
    vnCommands::setListFiller(QStringLiteral("recent"), fillRecent);
    return true;
}();

} // namespace

void vnFhoMainWindow::buildMenu()
{
    if (!menusWanted())
        return;
    if (isMenuLess()) {
        setMenuBar(nullptr);
        return;
    }
    vnCommands::getInstance();
    if (!vnSingleMenus::getInstance()->getMenuBar())
        kvo_logAssert(kMenuSource, kNoMenuBarLine, QStringLiteral("mb Kein Menu gefunden - vnFhoMainWindow::buildMenu "));
}

void vnFhoMainWindow::updateMenuBarVisibility()
{
    if (!menusWanted())
        return;
    if (isMenuLess()) {
        setMenuBar(nullptr);
        return;
    }
    vnCommands::getInstance();
    if (QMenuBar* bar = vnSingleMenus::getInstance()->getMenuBar())
        bar->show();
}

QString vnFhoMainWindow::letterTemplatesDir() const
{
    return KVO_ApplicationDirectories::getWriteableHomeDir() + vn_replaceMacroText(sampleLetterFolderTemplate);
}

void vnFhoMainWindow::showMusterbriefe()
{
    KVO::PatternLetter::call(QString(), 0, QString());
}

void vnFhoMainWindow::musterbriefe_activated(int id)
{
    musterbriefe_activated(id, 0);
}

vnFhoMainWindow::SampleLetterFolders vnFhoMainWindow::sampleLetterFolders(int kind) const
{
    const QString sep = QDir::separator();
    SampleLetterFolders folders;
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    const bool clientManagement = parameters && parameters->isMVMode();
    const MandantGlobal* client = GetMandantGlobal(1);
    if (clientManagement) {
        folders.clientDir = client->GetMandantenDir();
        if (!client->GetMandantDir().isEmpty())
            folders.clientDir += sep + client->GetMandantDir();
        folders.templateDir = client->GetMandantenDir() + sep + QStringLiteral("Musterbriefvorlagen");
    }
    const vnOption* own = vnOptionsGlobal::getOption(QStringLiteral("MusterbriefeEigenesVorlagendir"));
    const vnOption* ownDir = vnOptionsGlobal::getOption(QStringLiteral("MusterbriefeVorlagendir"));
    if (own && own->data().isNotEmptyValue() && ownDir) {
        folders.templateDir = ownDir->data().toQString();
        if (folders.templateDir.isEmpty() && clientManagement)
            folders.templateDir = client->GetMandantenDir() + sep + QStringLiteral("Musterbriefvorlagen");
    }
    if (kind >= KVO::HelpMBriefe::kAssociationKind)
        folders.templateDir = letterTemplatesDir();
    return folders;
}

void vnFhoMainWindow::musterbriefe_activated(int id, int kind)
{
    const SampleLetterFolders folders = sampleLetterFolders(kind);
    QString lettersDir;
    QString templatesDir;
    KVO::HelpMBriefe::getMusterbriefDirectory(lettersDir, templatesDir, true, folders.clientDir, folders.templateDir);
    musterbriefeActivated(id, kind, lettersDir, templatesDir, this);
}
