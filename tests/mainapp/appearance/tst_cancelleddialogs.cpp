// Every dialog the commands of the income-tax mode open is shown and
// cancelled; then every command of "Schrift und Farben" runs. A window gone
// must leave nothing behind that a new style sheet still reaches, and a
// dialog cancelled on an untouched case leaves it untouched.
#include "fenutest.h"
#include "modefixture.h"
#include "programapplication.h"
#include "recordingwindow.h"

#include "core/case/steuer.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/menu/vncommands.h"
#include "gui/style/vnstyle.h"
#include "kvoservices/interaction/userinteraction.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QDialog>
#include <QSet>

#include <functional>
#include <memory>

using FenuTest::RecordingWindow;

namespace {

void deliverPosted()
{
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents();
}

// Shows each dialog (so that it is polished, as on screen) and cancels it;
// every other question goes unanswered, as a closed box.
class CancellingInteraction : public KvoServices::UserInteraction
{
public:
    CancellingInteraction() : m_previous(install(this)) {}
    ~CancellingInteraction() override { install(m_previous); }

    KvoServices::UserAnswer ask(const KvoServices::UserRequest& request) override
    {
        ++m_questions;
        if (request.kind != KvoServices::AskKind::Dialog || !request.dialog)
            return KvoServices::UserAnswer::none();
        ++m_dialogs;
        m_kinds.insert(QString::fromLatin1(request.dialog->metaObject()->className()));
        request.dialog->show();
        deliverPosted();
        request.dialog->reject();
        return KvoServices::UserAnswer::choice(QDialog::Rejected);
    }

    int dialogs() const { return m_dialogs; }
    // The classes of the dialogs shown.
    const QSet<QString>& kinds() const { return m_kinds; }
    int questions() const { return m_questions; }

private:
    KvoServices::UserInteraction* m_previous;
    int m_dialogs = 0;
    int m_questions = 0;
    QSet<QString> m_kinds;
};

// The commands of a submenu of the menus, by its title.
QList<const vnCommandDef*> submenuCommands(const QString& title)
{
    QList<const vnCommandDef*> commands;
    const std::function<void(const QList<vnMenuItemDef>&, bool)> walk = [&](const QList<vnMenuItemDef>& items,
                                                                            bool inside) {
        for (const vnMenuItemDef& item : items) {
            if (item.kind == vnMenuItemDef::Submenu)
                walk(item.items, inside || item.title == title);
            else if (inside && item.kind == vnMenuItemDef::Item)
                commands.append(vnCommandDefinition::instance().command(item.key));
        }
    };
    for (const vnMenuDef& menu : vnCommandDefinition::instance().menus())
        walk(menu.items, false);
    return commands;
}

// The commands a user reaches in the menus of the mode.
QList<const vnCommandDef*> menuCommands()
{
    QList<const vnCommandDef*> commands;
    const std::function<void(const QList<vnMenuItemDef>&)> walk = [&](const QList<vnMenuItemDef>& items) {
        for (const vnMenuItemDef& item : items) {
            if (item.kind == vnMenuItemDef::Submenu && vnCommandDefinition::applies(item.filter)) {
                walk(item.items);
            } else if (item.kind == vnMenuItemDef::Item) {
                const vnCommandDef* command = vnCommandDefinition::instance().command(item.key);
                if (command && vnCommandDefinition::applies(*command) && !commands.contains(command)
                    && (command->kind == vnCommandDef::Command || command->kind == vnCommandDef::Slot))
                    commands.append(command);
            }
        }
    };
    for (const vnMenuDef& menu : vnCommandDefinition::instance().menus()) {
        if (vnCommandDefinition::applies(menu.filter))
            walk(menu.items);
    }
    return commands;
}

void trigger(const vnCommandDef& command)
{
    std::unique_ptr<vnAction> action(vnCommands::getInstance()->createAction(command, nullptr));
    action->trigger();
    deliverPosted();
}

bool endsTheRun(const vnCommandDef& command)
{
    return command.kind == vnCommandDef::Command
           && (command.id == CommandId::Quit || CommandId::contains(CommandId::SwitchMode, command.id)
               || CommandId::contains(CommandId::StartSiblingProgram, command.id));
}

} // namespace

class CancelledDialogsTest : public QObject
{
    Q_OBJECT
    // Each part walks its share of the commands in a window of its own.
    Q_CLASSINFO("FenuTestRowsInParts", "fontAndColourAfterEachCancelledDialog")

private slots:
    void cleanup() { ModeFixture::cleanUp(); }

    void fontAndColourAfterEachCancelledDialog()
    {
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")});
        ProgramTestApplication::instance()->initAllLocal();
        constexpr unsigned long mode = (unsigned long)PROGRAM_MODE::EST;
        KVO::Project::setCurrentModi(mode);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        vnCommonApplication::setMainWidget(&window);
        window.show();
        window.doAfterShowMainWindow();
        deliverPosted();
        const auto newCase = [&window] {
            GetFensterStack(1)->KillAll();
            window.slotHandleModiSelection(PROGRAM_MODE(mode), CommandId::NewCase, QString());
            deliverPosted();
            if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
                steuer->ClearSichernNoetig();
        };
        newCase();

        const QList<const vnCommandDef*> appearance = submenuCommands(QStringLiteral("Schrift und Farben"));
        QVERIFY(appearance.size() >= 4);
        const QList<const vnCommandDef*> commands = menuCommands();
        QVERIFY(commands.size() > 50);

        int withDialog = 0;
        QSet<QString> shownKinds;
        QStringList changed;
        for (int index = 0; index < commands.size(); ++index) {
            const vnCommandDef* command = commands.at(index);
            if (!FenuTest::rowOfPart(index) || endsTheRun(*command) || appearance.contains(command))
                continue;
            CancellingInteraction cancel;
            // Each command starts on an untouched case.
            Steuer* before = GetSteuerPtr(ProjektIndex::activeIndex());
            if (before)
                before->ClearSichernNoetig();
            trigger(*command);
            if (cancel.dialogs() == 0)
                continue;
            ++withDialog;
            // A dialog's kind leaves the same behind whichever command opened it.
            const bool newKind = !(cancel.kinds() - shownKinds).isEmpty();
            shownKinds += cancel.kinds();
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget != &window && widget->isVisible())
                    widget->close();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Only cancelled: the case the command found is as it was.
            Steuer* after = GetSteuerPtr(ProjektIndex::activeIndex());
            if (cancel.questions() == cancel.dialogs() && after == before && after && after->SichernNoetig())
                changed.append(command->key + QStringLiteral(" (") + command->text + QLatin1Char(')'));
            if (newKind) {
                for (const vnCommandDef* look : appearance)
                    trigger(*look);
                // The last of them resets the font; the scheme goes back here.
                vn_setStyle(0);
            }
            if (KVO::Project::getCurrentModi() != mode || after != before || !after)
                newCase();
        }
        QVERIFY(withDialog > 0);
        QVERIFY2(changed.isEmpty(),
                 qPrintable(QStringLiteral("Abgebrochen und doch geändert:\n") + changed.join(QLatin1Char('\n'))));
    }
};

FENU_PROGRAM_TEST_MAIN(CancelledDialogsTest)

#include "tst_cancelleddialogs.moc"
