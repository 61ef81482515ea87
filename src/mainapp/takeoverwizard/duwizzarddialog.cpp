/*
 * Runs the takeover wizard as a modal sequence and turns its outcome into a result code. start()
 * goes to a replaced wizard if one is installed, otherwise to run(), which creates the data
 * object, stores the path, adds the two pages and shows them. The pages call uebernehmen() when
 * they are confirmed, so the takeover has already happened by the time run() evaluates the state.
 * An option property marks the wizard as active and keeps a second one from starting.
 */
#include "mainapp/takeoverwizard/duwizzarddialog.h"

#include "mainapp/takeoverwizard/dutakeoverrun.h"
#include "mainapp/takeoverwizard/duwizzarddata.h"
#include "mainapp/takeoverwizard/duwizzardpages.h"

#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/dialog/darkenwidgetraii.h"

#include <QApplication>
#include <QDesktopWidget>

namespace {

const char* const kWizardActive = "isWizzardActive";
constexpr int kMinimumHeight = 600;
constexpr int kMinimumWidth = 640;
constexpr int kDesktopMargin = 50;

// A function-local static exists from its first use on, whatever the order of static
// initialisation. An empty function means the built-in wizard.
DUWizzardDialog::Wizard& installed()
{
    static DUWizzardDialog::Wizard wizard;
    return wizard;
}

vnOption* multiProperty()
{
    return vnOptionsGlobal::getOption(QStringLiteral("MultiProperty"), QLatin1String(OptionSection::Private));
}

// "isWizzardActive" is "true" while the wizard shows, and empty again on
// every way out.
class WizardActiveMark
{
public:
    WizardActiveMark() : m_option(multiProperty())
    {
        if (m_option)
            m_option->setProperty(kWizardActive, QStringLiteral("true"));
    }
    ~WizardActiveMark()
    {
        if (m_option)
            m_option->setProperty(kWizardActive, QString());
    }
    // Not copyable, since the destructor of a copy would clear the mark while the wizard is still
    // showing.
    WizardActiveMark(const WizardActiveMark&) = delete;
    WizardActiveMark& operator=(const WizardActiveMark&) = delete;

private:
    vnOption* m_option;
};

} // namespace

DUWizzardDialog::DUWizzardDialog(QWidget* parent)
    : kvoOverlayWizzardDialog(parent, QStringLiteral("Datenübernahme"), Qt::WindowFlags(), 1,
                              QStringLiteral("jetzt_uebernehmen"))
{
    setObjectName(QStringLiteral("DUWizzardDialog"));
    setMinimumWidth(kMinimumWidth);
}

int DUWizzardDialog::start(QWidget* parent, const QString& path)
{
    if (installed())
        return installed()(parent, path);
    return run(parent, path);
}

void DUWizzardDialog::replaceWizard(Wizard wizard)
{
    installed() = std::move(wizard);
}

int DUWizzardDialog::run(QWidget* parent, const QString& path)
{
    const vnOption* option = multiProperty();
    if (option && option->property(kWizardActive).toString() == QLatin1String("true"))
        return OtherWizardActive;
    if (auto* window = qobject_cast<vnCommonMainWindow*>(vnCommonApplication::commonMainWidget()))
        window->setMainCaption();
    const KvoServices::DarkenWidgetRAII darken;
    vn_unsetWaitCursor();
    if (Verwaltung* stack = GetFensterStack(1))
        stack->KillAll();

    DUWizzardDialog wizard(parent);
    auto* data = dynamic_cast<DUWizzardData*>(vnDialogFactory::buildDatenBasePtr(&wizard, DUWizzardData::className()));
    if (!data)
        return Cancelled;
    wizard.setDatenBase(data);
    // Must precede the pages: the constructor of page 1 already builds the file description from
    // this path.
    data->setText(QStringLiteral("due_fallpath"), path);
    wizard.setProgressVisible(true);
    wizard.appendPage(new DUWizzardPage01(data, &wizard));
    wizard.appendPage(new DUWizzardPage02(data, &wizard));

    int state = 0;
    {
        // The block limits the mark to the time the wizard is shown, so it is cleared before the
        // result is worked out.
        const WizardActiveMark active;
        state = wizard.showWizzard(kShowState);
    }
    if (state != kCompleted)
        return Cancelled;
    const vnPlhImport* connector = vnPlhImport::instance();
    // Scope 2 without a connection is an ordinary finish, although nothing was taken over.
    if (data->umfang() == 2 && connector && connector->isConnected())
        return FinishedForNewCase;
    return Finished;
}

DUWizzardData* DUWizzardDialog::data() const
{
    return dynamic_cast<DUWizzardData*>(datenBase());
}

void DUWizzardDialog::initDialog()
{
    noReturnFromLastPage(false);
    showCancelOnLastPage(true);
    // A low desktop limits the wizard's height (the minimum too, which
    // must not lie above the maximum).
    const int available = QApplication::desktop()->availableGeometry(this).height() - kDesktopMargin;
    // With 580 pixels available, 530 remain after the margin, and minimum and maximum both become
    // 530. With 1000 pixels the minimum stays 600 and no maximum is set.
    setMinimumHeight(qMin(kMinimumHeight, available));
    if (available < kMinimumHeight)
        setMaximumHeight(available);
    if (DUWizzardData* run = data())
        run->pruefeFamilienstand();
}

// False when there is no data object or the run could not be made; the pages then refuse to close.
// The run object lives only for this call, so its references to the data and the buttons stay
// valid.
bool DUWizzardDialog::uebernehmen()
{
    DUWizzardData* run = data();
    return run && DUTakeoverRun(*run, m_buttons, this).run();
}
