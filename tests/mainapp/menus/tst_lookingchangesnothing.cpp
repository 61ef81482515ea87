// Looking changes nothing: each sample case the program ships, opened as
// the user opens it, stays unchanged through every view, overview,
// evaluation, letter and export command its mode offers in the menus; no
// save question follows.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "programapplication.h"
#include "recordingwindow.h"

#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/files/vncloudfilegridwidget.h"
#include "gui/files/vnfilebutton.h"
#include "gui/files/vnmusterfaelle.h"
#include "mainapp/opendialog/musterfallpage.h"
#include "core/commands/wmcommand.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/wizard/kvowizard.h"
#include "gui/wizard/wizardpage.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/menu/vncommands.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepbescheidpruefung.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"
#include "widgets/buttons/segmentedcontrol.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using FenuTest::RecordingWindow;

namespace {

void deliverPosted()
{
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents();
}

// The menus whose entries only show or hand out what the case holds (a
// print is left out: the tax office's copy is a filing on paper, which the
// case records).
bool onlyLooks(const QString& title)
{
    static const QStringList titles{QStringLiteral("&Ansicht"),     QStringLiteral("Export"),
                                    QStringLiteral("Auswertungen"), QStringLiteral("Übersichten"),
                                    QStringLiteral("&Musterbriefe"), QStringLiteral("Schrift und Farben")};
    return titles.contains(title);
}

// Views elsewhere in the menus.
const QStringList kMoreViews{QStringLiteral("import.assign")};

// The entries of those menus that apply in the mode now.
QStringList lookingCommands()
{
    QStringList keys;
    const vnCommandDefinition& definition = vnCommandDefinition::instance();
    const std::function<void(const QList<vnMenuItemDef>&, bool)> items = [&](const QList<vnMenuItemDef>& list,
                                                                             bool looking) {
        for (const vnMenuItemDef& item : list) {
            if (item.kind == vnMenuItemDef::Submenu && vnCommandDefinition::applies(item.filter)) {
                items(item.items, looking || onlyLooks(item.title));
            } else if (item.kind == vnMenuItemDef::Item && looking) {
                const vnCommandDef* command = definition.command(item.key);
                if (command && vnCommandDefinition::applies(*command) && !keys.contains(item.key)
                    && (command->kind == vnCommandDef::Command || command->kind == vnCommandDef::Slot))
                    keys.append(item.key);
            }
        }
    };
    for (const vnMenuDef& menu : definition.menus()) {
        if (vnCommandDefinition::applies(menu.filter))
            items(menu.items, onlyLooks(menu.title));
    }
    for (const QString& key : kMoreViews) {
        const vnCommandDef* command = definition.command(key);
        if (command && vnCommandDefinition::applies(*command))
            keys.append(key);
    }
    return keys;
}

// A user who goes along with everything: the proposed answer of each
// question, a file in the folder for each file to write, every dialog
// accepted as it stands. So every export runs to its end.
class ConsentingUser : public KvoServices::ScriptedUserInteraction
{
public:
    explicit ConsentingUser(const QString& folder) : m_folder(folder) {}

    KvoServices::UserAnswer ask(const KvoServices::UserRequest& request) override
    {
        KvoServices::ScriptedUserInteraction::ask(request);
        using KvoServices::AskKind;
        switch (request.kind) {
        case AskKind::SaveFile: {
            const QString name = QFileInfo(request.directory).fileName();
            const QString path = QDir(m_folder).filePath(name.isEmpty() ? QStringLiteral("export") : name);
            KvoServices::UserAnswer answer = KvoServices::UserAnswer::withFiles({path});
            answer.text = path;
            return answer;
        }
        case AskKind::Directory: {
            KvoServices::UserAnswer answer = KvoServices::UserAnswer::withText(m_folder);
            answer.files = QStringList{m_folder};
            return answer;
        }
        case AskKind::Dialog:
            return KvoServices::UserAnswer::choice(QDialog::Accepted);
        case AskKind::Message:
        case AskKind::Question:
        case AskKind::Choice:
            if (request.defaultValue >= 0)
                return KvoServices::UserAnswer::choice(request.defaultValue);
            return request.choices.isEmpty() ? KvoServices::UserAnswer::none()
                                             : KvoServices::UserAnswer::choice(request.choices.first().value);
        default:
            return KvoServices::UserAnswer::none();
        }
    }

private:
    QString m_folder;
};

// Invokes the command as a click would.
void trigger(const QString& key)
{
    std::unique_ptr<vnAction> action(
        vnCommands::getInstance()->createAction(*vnCommandDefinition::instance().command(key), nullptr));
    action->trigger();
    deliverPosted();
}


// A sample case of a mode opened as the user opens it: "Musterfall
// öffnen", in the income tax its button on the open dialog's page; in a
// window that runs as the program, with a consenting user.
class OpenedSample
{
public:
    OpenedSample(const QStringList& arguments, uint mode)
    {
        m_window = ModeFixture::startProgramWindow(arguments, mode, FENU_SAMPLE_INSTALL_DIR);
        deliverPosted();
        m_user = std::make_unique<ConsentingUser>(m_exports.path());
    }

    ~OpenedSample()
    {
        m_user.reset();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModeFixture::cleanUp();
    }

    // The sample's case, unchanged as opened; null when it did not open so.
    Steuer* open(int kind)
    {
        trigger(QStringLiteral("file.samplecase"));
        if (kind > 0) {
            auto* page = m_window->findChild<MusterFallPage*>();
            vnFileButton* button = nullptr;
            for (vnFileButton* candidate : page ? page->grid()->buttons() : QList<vnFileButton*>()) {
                if (candidate->musterfallType() == kind)
                    button = candidate;
            }
            if (!button)
                return nullptr;
            button->click();
            deliverPosted();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        const bool sample = vnOptionsGlobal::getBoolOption(QStringLiteral("Musterfall"), OptionSection::FileProperties);
        return steuer && sample && steuer->SichernNoetig() == 0 ? steuer : nullptr;
    }

private:
    std::unique_ptr<RecordingWindow> m_window;
    QTemporaryDir m_exports;
    std::unique_ptr<ConsentingUser> m_user;
};

const QStringList kIncomeTax{QStringLiteral("-edition=2"), QStringLiteral("-variant=2")};

// Forward to the last step shown and back to the first, as "Weiter" and
// "Zurück" move; on the check step each of its segments is looked at.
void walk(KVO::Wizard& wizard)
{
    const QStringList ids{KVO::BescheidpruefungWizard::kStepBescheiddownload,
                          KVO::BescheidpruefungWizard::kStepBescheidpruefung,
                          KVO::BescheidpruefungWizard::kStepErgebnisPruefung, KVO::BescheidpruefungWizard::kStepEinspruch};
    const auto last = [&] {
        QString id;
        for (const QString& step : ids)
            id = wizard.stepById(step)->isVisible() ? step : id;
        return id;
    };
    const auto lookAround = [&] {
        auto* check = qobject_cast<KVO::BescheidpruefungStepBescheidpruefung*>(wizard.currentStep()->stepWidget());
        for (int segment = 0; check && check->segmentedControl() && segment < check->segmentedControl()->count(); ++segment)
            check->segmentedControl()->setCurrentIndex(segment);
        deliverPosted();
    };
    lookAround();
    while (wizard.currentStep()->id() != last() && wizard.showNextStep())
        lookAround();
    while (wizard.showPreviousStep())
        lookAround();
}

} // namespace

class LookingChangesNothingTest : public QObject
{
    Q_OBJECT
    // Each sample is looked at in a window of its own: the parts share the
    // samples.
    Q_CLASSINFO("FenuTestRowsInParts", "sampleStaysUnchanged,noticeCheckStaysUnchanged")

private slots:
    void sampleStaysUnchanged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<uint>("mode");
        int row = 0;
        for (const vnMusterfall& sample : vnMusterfaelle::all()) {
            if (FenuTest::rowOfPart(row++))
                QTest::addRow("%s", qPrintable(sample.title)) << sample.kind << kIncomeTax << 1u;
        }
        if (FenuTest::rowOfPart(row++))
            QTest::newRow("profit") << 0 << QStringList{QStringLiteral("-edition=18"), QStringLiteral("-variant=18")}
                                    << 0x200u;
        if (FenuTest::rowOfPart(row++))
            QTest::newRow("logbook") << 0 << QStringList{QStringLiteral("-edition=1"), QStringLiteral("-variant=1")}
                                     << 0x4000000u;
    }

    void sampleStaysUnchanged()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, arguments);
        QFETCH(uint, mode);
        QStringList changing;
        {
            OpenedSample opened(arguments, mode);
            Steuer* steuer = opened.open(kind);
            QVERIFY(steuer);
            const QStringList commands = lookingCommands();
            QVERIFY(commands.size() > 5);
            for (const QString& key : commands) {
                const vnCommandDef* command = vnCommandDefinition::instance().command(key);
                const QList<QWidget*> before = QApplication::topLevelWidgets();
                trigger(key);
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (!before.contains(widget) && widget->isVisible())
                        widget->close();
                }
                GetFensterStack(1)->KillAll();
                deliverPosted();
                Steuer* now = GetSteuerPtr(ProjektIndex::activeIndex());
                QVERIFY2(now == steuer, qPrintable(key));
                if (now->SichernNoetig() != 0) {
                    changing.append(QStringLiteral("%1 (%2)").arg(key, command->text));
                    now->ClearSichernNoetig();
                }
            }
        }
        QVERIFY2(changing.isEmpty(), qPrintable(QStringLiteral("Ändern den Fall:\n") + changing.join(QLatin1Char('\n'))));
    }

    // The notice check's nodes of each sample: its wizard walked forward and
    // back ten times, each segment of its check looked at, then closed as the
    // case closes. Where there is nothing to check, the hint and the filing
    // chapter.
    void noticeCheckStaysUnchanged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("node");
        int row = 0;
        for (const vnMusterfall& sample : vnMusterfaelle::all()) {
            for (const QString& node : {QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), QStringLiteral("NB[M]\\STLBDIALOG[1](2)")}) {
                if (FenuTest::rowOfPart(row++))
                    QTest::addRow("%s %s", qPrintable(sample.title), qPrintable(node)) << sample.kind << node;
            }
        }
    }

    void noticeCheckStaysUnchanged()
    {
        QFETCH(int, kind);
        QFETCH(QString, node);
        OpenedSample opened(kIncomeTax, 1u);
        Steuer* steuer = opened.open(kind);
        QVERIFY(steuer);
        auto* page = qobject_cast<KVO::WizardPage*>(vnMainWidgetFactory::getMainWidgetFactory()->openDialogByDlgPath(node));
        deliverPosted();
        if (page) {
            QPointer<KVO::Wizard> wizard = page->wizard();
            for (int round = 0; round < 10 && wizard; ++round) {
                walk(*wizard);
                QCOMPARE(steuer->SichernNoetig(), 0);
            }
        }
        GetFensterStack(1)->KillAll();
        deliverPosted();
        QCOMPARE(GetSteuerPtr(ProjektIndex::activeIndex()), steuer);
        QCOMPARE(steuer->SichernNoetig(), 0);
    }
};

FENU_PROGRAM_TEST_MAIN(LookingChangesNothingTest)

#include "tst_lookingchangesnothing.moc"
