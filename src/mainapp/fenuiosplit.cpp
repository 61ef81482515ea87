#include "mainapp/fenuiosplit.h"

#include "core/case/hortelprojectinfo.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/project/project.h"
#include "core/text/datehelper.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cases/ehegattendaten.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnpassword.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/style/vnicons.h"
#include "interview/personenlist.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/messagetext.h"
#include "mainapp/fenu.h"
#include "mainapp/trennenzusammenfuehrendialog.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

#include <memory>
#include <optional>

namespace {

const QString kTaxpayerRecord = QStringLiteral("Aa_[M]\\Aa0001_");
const QString kSpouseRecord = QStringLiteral("Aa_[M]\\Aa0006_");
const QString kSpouseForm = QStringLiteral("AA[M]\\AA0006");
// Load flags of a partner case.
constexpr int kPartnerLoadFlags = 160;

// The pending split or merge between the run and the takeover's call back.
struct Pending
{
    int kind = TrennenZusammenfuehrenKeine;
    ProjektIndex slot;
    QDate marriageDate;
};
std::optional<Pending>& pending()
{
    static std::optional<Pending> value;
    return value;
}

// The takeover mode the core gets for a kind.
int takeoverMode(int kind)
{
    switch (kind) {
    case TrennenZusammenfuehrenHeiratStpfl: return 4;
    case TrennenZusammenfuehrenUebernahme: return 5;
    case TrennenZusammenfuehrenHeiratEhegatte: return 6;
    default: return 0;
    }
}

// A taxpayer whose personal data nobody entered.
bool taxpayerNeverEdited(Steuer* steuer)
{
    const DatenBase* record = steuer ? steuer->GetDB(kTaxpayerRecord) : nullptr;
    return !record || record->getEditingStatus(DatenBase::ViewNo(), true) == DatenBase::NothingEntered;
}

QString personName(const Steuer* partner, bool spouse)
{
    const QString lastName = partner->getValue(kTaxpayerRecord + QStringLiteral("\\aa1_Name")).toQString();
    if (!spouse)
        return partner->getValue(kTaxpayerRecord + QStringLiteral("\\aa1_Vorname")).toQString() + QLatin1Char(' ')
               + lastName;
    const QString own = partner->getValue(kSpouseRecord + QStringLiteral("\\aa6_abweichenderFName")).toQString();
    return partner->getValue(kSpouseRecord + QStringLiteral("\\aa6_Vorname")).toQString() + QLatin1Char(' ')
           + (own.isEmpty() ? lastName : own);
}

QString bornText(const Steuer* partner, bool spouse)
{
    const QString field = spouse ? kSpouseRecord + QStringLiteral("\\aa6_Geburtsdatum")
                                 : kTaxpayerRecord + QStringLiteral("\\aa1_Geburtsdatum");
    return QStringLiteral("geboren am ") + DateHelper::getString(partner->getValue(field).toDate(), QString());
}

// Which person of the partner case becomes the spouse; none when the box
// was closed without a choice.
std::optional<int> choosePerson(QWidget* parent, const Steuer* partner)
{
    using Box = KvoServices::SelectionMessage<int>;
    const QPixmap icon = kvo_getPixmap(QStringLiteral("ICON_VOR%5Bn_s32%5D"), 24, 0);
    const QVector<Box::Button> answers{
        {TrennenZusammenfuehrenHeiratStpfl, icon, personName(partner, false), bornText(partner, false), QString()},
        {TrennenZusammenfuehrenHeiratEhegatte, icon, personName(partner, true), bornText(partner, true), QString()},
    };
    Box box(parent, QStringLiteral("Auswahl"), QStringLiteral("Welche Person möchten Sie als $EHEPARTNER_UNBESTIMMT übernehmen?"),
            QString(), answers, KVO::DialogButton::Cancel, QString());
    box.exec();
    const int chosen = box.selectedValue();
    if (chosen < 0)
        return std::nullopt;
    return chosen;
}

} // namespace

int SplitMerge::run(vnCommandEvt* evt, const bool* marriage, const bool* currentYear)
{
    const bool isMarriage = marriage && *marriage;
    if (m_window.checkPlanspielModus(false))
        return 1;
    Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex());
    if (taxpayerNeverEdited(active)) {
        kvoMessageWarnung(&m_window,
                          KvoServices::MessageText(QStringLiteral("Bitte erst die persönlichen Daten des Steuerpflichtigen "
                                                                  "eingeben.")),
                          false, QStringLiteral("Achtung"));
        return 1;
    }
    Steuer* defaultCase = GetSteuerPtr(ProjektIndex::defaultIndex());
    const int mainFilter = defaultCase ? defaultCase->getMainFilter() : Steuer::kNoFilter;
    GetFensterStack(1)->KillAll();

    int kind = TrennenZusammenfuehrenHeiratStpfl;
    QString path;
    int previousYear = 0;
    QDate marriageDate;
    bool confirmed = false;
    if (isMarriage) {
        previousYear = currentYear && *currentYear ? 0 : 1;
        marriageDate = active->getValue(kTaxpayerRecord + QStringLiteral("\\aa1_VerheiratetSeit")).toDate();
        if (!m_window.fOpenForm(path, previousYear ? 2 : 1))
            path.clear();
        confirmed = !path.isEmpty();
    } else {
        const bool noMarriage = false;
        TrennenZusammenfuehrenDialog dialog(&m_window, &noMarriage);
        confirmed = KvoServices::runModalDialog(dialog) == QDialog::Accepted;
        kind = dialog.kind;
        path = dialog.path;
        previousYear = dialog.previousYear;
        marriageDate = dialog.marriageDate;
    }

    if (!path.isEmpty() && confirmed) {
        const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
        std::unique_ptr<KvoServices::WaitCursor> wait(new KvoServices::WaitCursor);
        int result = 0;
        {
            HortelProjectInfoInfoCollection infos;
            result = vn_ladenDB(path, slot, previousYear ? 1 : 0, &infos, kPartnerLoadFlags);
        }
        wait.reset();
        // The partner case is given up on every early end: no slot stays taken.
        if (m_window.showIoError(result, path) != 0) {
            DeleteSteuerPtr(slot);
            return 1;
        }
        // A protected partner case opens only with its own password.
        const int password = askPassword(&m_window, path, slot);
        if (password != PasswordAccepted && password != PasswordNotNeeded) {
            DeleteSteuerPtr(slot);
            return 1;
        }
        Steuer* partner = GetSteuerPtr(slot);
        if (kind == TrennenZusammenfuehrenHeiratStpfl && partner->GetDB(kTaxpayerRecord)
            && partner->GetDB(kSpouseRecord)) {
            const std::optional<int> chosen = choosePerson(&m_window, partner);
            if (!chosen) {
                DeleteSteuerPtr(slot);
                return 1;
            }
            kind = *chosen;
        }
        wait.reset(new KvoServices::WaitCursor);
        if (kind == TrennenZusammenfuehrenHeiratStpfl)
            DatendesEheGattenloeschen(partner, BesitzerFrau, true);
        else if (kind == TrennenZusammenfuehrenHeiratEhegatte)
            DatendesEheGattenloeschen(partner, BesitzerMann, true);
        active->UpdateAll();
        pending() = Pending{kind, slot, marriageDate};
        if (GetFensterStack(1)->GetTop())
            GetFensterStack(1)->KillAll(evt);
        GetGlobal()->setDatenuebernahmeModus(takeoverMode(kind));
        wait.reset();
        int takeoverKind = 1;
        m_window.runDueAuswahlDialog(KVO::Project::getCurrentModi(), path, takeoverKind, slot, previousYear,
                                     kind == TrennenZusammenfuehrenHeiratStpfl);
        // A takeover that never called back leaves no partner case behind.
        if (pending() && pending()->slot == slot)
            applyTrennenZusammenfuehren(0);
        if (Steuer* restored = GetSteuerPtr(ProjektIndex::defaultIndex())) {
            restored->setMainFilter(mainFilter);
            m_window.ensureFilter();
        }
    }
    if (isMarriage)
        m_window.openDialog(kSpouseForm);
    return 1;
}

void applyTrennenZusammenfuehren(int applied)
{
    // Taken, so that a second call changes nothing.
    const std::optional<Pending> run = pending();
    pending().reset();
    if (!run)
        return;
    if (applied != 0) {
        const KvoServices::WaitCursor wait;
        const ProjektIndex active = ProjektIndex::activeIndex();
        vn_trennenZusammenfuehren(run->kind, run->slot, run->marriageDate);
        if (PersonenList* persons = PN(active, 0))
            persons->setAllData();
        if (Steuer* steuer = GetSteuerPtr(active))
            steuer->UpdateAll();
        if (vnNaviView* view = vn_getNaviView())
            view->rebuild();
        if (QWidget* window = vnCommonApplication::commonMainWidget())
            QMetaObject::invokeMethod(window, "openDialog", Qt::QueuedConnection, Q_ARG(QString, QStringLiteral("DEFAULTDLG")));
    }
    DeleteSteuerPtr(run->slot);
}
