#include "mainapp/filter/filterdlgpur.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/script/vnexecute.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/style/vnicons.h"
#include "kvoservices/interaction/userinteraction.h"
#include "mainapp/filter/themefilter.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

#include <QMetaObject>

namespace {

// The sub filter of the simplified reduction application.
constexpr int kSmallApplicationSubFilter = -3;
const QString kOverviewDialog = QStringLiteral("UEBER[M]");

QPixmap answerIcon(const QString& key)
{
    return kvo_getPixmap(key, 24, 0);
}

KVO::DialogButton::ButtonType boxButtons(bool initial)
{
    return initial ? KVO::DialogButton::NoButton : KVO::DialogButton::Cancel;
}

enum class ReductionChoice { Vereinfacht = 0, Vollstaendig = 1 };

bool askReductionKind(QWidget* parent, bool initial, Steuer* steuer)
{
    const bool small = vn_execute(QStringLiteral("isFreibetrag(KLEINER_FREIBETRAG)")) != 0;
    KvoServices::SelectionMessage<ReductionChoice> box(
        parent, QStringLiteral("Art des Antrages auswählen"),
        QStringLiteral("<p>Bitte wählen Sie die Art des Antrags aus.</p>"), QString(),
        {{ReductionChoice::Vereinfacht, answerIcon(QStringLiteral("ICON_LOSEINFACH%5Bn_s32%5D")),
          QStringLiteral("Vereinfachter Antrag auf Lohnsteuer-Ermäßigung"),
          QStringLiteral("<ul><li>Freibetrag vom Vorjahr übernehmen</li> <li>Geringeren Freibetrag als im Vorjahr "
                         "beantragen</li> <li>Änderung der Anzahl der Kinderfreibeträge</li> <li>Antrag auf Änderung "
                         "der Steuerklasse von 1 in 2</li></ul>")},
         {ReductionChoice::Vollstaendig, answerIcon(QStringLiteral("ICON_LOSVOLLSTAENDIG%5Bn_s32%5D")),
          QStringLiteral("Vollständiger Antrag auf Lohnsteuer-Ermäßigung"),
          QStringLiteral("<ul><li>Erstmaliger Antrag auf Lohnsteuer-Ermäßigung</li> <li>Höheren Freibetrag als im "
                         "Vorjahr beantragen</li> <li>Bei einer wesentlichen Änderung Ihrer Verhältnisse</li> "
                         "<li>Antrag auf Steuerklassenkombination 4/4 mit Faktorverfahren</li></ul>")}},
        boxButtons(initial), QString());
    box.focusChoice(small ? ReductionChoice::Vereinfacht : ReductionChoice::Vollstaendig);
    box.exec();
    const std::optional<ReductionChoice> answer = box.selectedValue();
    if (!answer)
        return false;
    bool changed = false;
    const bool simplified = *answer == ReductionChoice::Vereinfacht;
    const int subFilter = simplified ? kSmallApplicationSubFilter : Steuer::kNoFilter;
    if (steuer && steuer->getSubFilter() != subFilter) {
        steuer->setSubFilter(subFilter);
        GetGlobal()->SetWelcherFreibetrag(simplified ? KLEINER_FREIBETRAG : GROSSER_FREIBETRAG);
        changed = true;
    }
    if (QWidget* window = vnCommonApplication::commonMainWidget())
        QMetaObject::invokeMethod(window, "openDialog", Qt::QueuedConnection, Q_ARG(QString, kOverviewDialog));
    return changed;
}

bool askDeterminationKind(QWidget* parent, bool initial)
{
    if (parent)
        parent->setProperty("gefAssiCalled", false);
    QString text = QStringLiteral("<p>Bitte wählen Sie die Art der Feststellungserklärung aus.");
    if (!initial)
        text += QStringLiteral("<br>(Momentan ausgewählt: $IF(isFreibetrag(GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG);"
                               "Gesonderte und einheitliche Feststellung;Gesonderte Feststellung))");
    text += QStringLiteral("</p>");
    const auto icon = [](const char* key) { return answerIcon(vn_replaceMacroText(QLatin1String(key))); };
    const std::optional<WelcherFreibetragType> answer = KvoServices::runSelectionMessage<WelcherFreibetragType>(
        parent, QStringLiteral("Feststellungserklärung auswählen"), text,
        {{GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG, icon("ICON_MANNFRAU$IF(!(isNUVVersion());_MUSTER)%5Bn_s32%5D"),
          QStringLiteral("<b>Gesonderte und einheitliche Feststellung</b>"),
          QStringLiteral("<ul><li>Für Gesellschaften (z. B. KG, OHG, GbR) und Gemeinschaften (Erben-, "
                         "Grundstücksgemeinschaften) mit mehreren Beteiligten</li><li>Mehrere Beteiligte "
                         "erwirtschaften Gewinne, Überschüsse oder Verluste im Rahmen einer Gesellschaft oder "
                         "Gemeinschaft</li><li>Festgestellte Einkünfte fließen in die jeweiligen "
                         "Einkommensteuerveranlagungen der Beteiligten</li></ul>")},
         {GESONDERTE_FESTSTELLUNG, icon("ICON_MANN$IF(!(isNUVVersion());_MUSTER)%5Bn_s32%5D"),
          QStringLiteral("<b>Gesonderte Feststellung</b>"),
          QStringLiteral("<ul><li>Für Einzelunternehmer, die nicht am Ort ihres Betriebs wohnen</li><li>Gesonderte "
                         "Feststellung des Einzelunternehmers, wenn Wohnsitzfinanzamt und Betriebsstättenfinanzamt "
                         "nicht identisch sind</li><li>Gesonderte Feststellung in Fällen von geringer Bedeutung nicht "
                         "erforderlich, <nobr>z. B.</nobr> bei Mieteinkünften von zusammenveranlagten Ehe- bzw. "
                         "Lebenspartnern und beim gemeinschaftlich erzielten Gewinn aus einer Landwirtschaft. "
                         "Voraussetzungen: Einfache Einkunftsermittlung und feststehende Aufteilung</li></ul>")}},
        boxButtons(initial), QString());
    const WelcherFreibetragType kind = GetGlobal()->WelcherFreibetrag();
    if (answer == GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG && kind == GESONDERTE_FESTSTELLUNG) {
        GetGlobal()->SetWelcherFreibetrag(GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG);
        return true;
    }
    if (answer == GESONDERTE_FESTSTELLUNG && kind == GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG) {
        GetGlobal()->SetWelcherFreibetrag(GESONDERTE_FESTSTELLUNG);
        return true;
    }
    return false;
}

bool askTopics(bool logOnCancel, Steuer* steuer, bool& accepted)
{
    const int before = steuer ? steuer->getMainFilter() : Steuer::kNoFilter;
    KVO::ThemeFilter dialog(vnCommonApplication::appMainWidget(false), logOnCancel);
    accepted = KvoServices::runModalDialog(dialog) == QDialog::Accepted;
    return accepted && steuer && steuer->getMainFilter() != before;
}

// The refresh after a changed selection: the open form applies its
// conditions anew, keeping the user's entries; the determination record
// brings the case up to the chosen kind. The navigation shows the new
// selection at once in every mode.
void refreshAfterChange(PROGRAM_MODE mode)
{
    if (vnCommonMainWindow* window = vn_getCommonMainWindow())
        QMetaObject::invokeMethod(window, "updateSteuerData", Qt::DirectConnection);
    if (Verwaltung* stack = GetFensterStack(1); stack && stack->GetTop())
        stack->GetTop()->doActionInControlsMap(false);
    if (mode & PROGRAM_MODE::GEF_ONLY) {
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        if (DatenBase* record = steuer ? steuer->GetDB(QStringLiteral("Gef_[M]"), false, true, false, false) : nullptr)
            record->Set_U();
    }
    if (vnCommonMainWindow* window = vn_getCommonMainWindow())
        window->updateNaviTree();
}

} // namespace

bool filterDlgPur(QWidget* parent, PROGRAM_MODE mode, bool& accepted, bool initial, bool logOnCancel)
{
    accepted = false;
    if (vnOptionsGlobal::getBoolOption(OptionKey::Lotse))
        return true;
    accepted = true;
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    bool changed = false;
    if (mode & PROGRAM_MODE::FREIBETRAG)
        changed = askReductionKind(parent, initial, steuer);
    else if (mode & PROGRAM_MODE::GEF_ONLY)
        changed = askDeterminationKind(parent, initial);
    else
        changed = askTopics(logOnCancel, steuer, accepted);
    if (changed && !initial)
        refreshAfterChange(mode);
    return changed;
}

bool filterDlgPurForCurrentMode(QWidget* parent, bool& accepted, bool logOnCancel)
{
    return filterDlgPur(parent, KVO::Project::getCurrentModi(), accepted, false, logOnCancel);
}
