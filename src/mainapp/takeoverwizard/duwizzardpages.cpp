/*
 * Drives the two pages of the takeover wizard. Page 1 sets the page order from the chosen scope
 * and starts the takeover itself for scope 1. Page 2 builds its toggles from the navigation tree,
 * inserts them into the page's XML and hands the button set to the dialog, from which the takeover
 * later reads it; it starts the takeover for scope 0. The choices themselves are kept in the
 * shared data object, while the dialog carries only the buttons.
 */
#include "mainapp/takeoverwizard/duwizzardpages.h"

#include "core/data/datentyp.h"
#include "mainapp/takeoverwizard/dunavibuttonset.h"
#include "mainapp/takeoverwizard/duwizzarddata.h"
#include "mainapp/takeoverwizard/duwizzarddialog.h"

#include "base/log/vnlog.h"
#include "core/case/fallinfo.h"
#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/vnfalleigenschaften.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/widgets/vntoggle.h"
#include "kvoservices/update/scopedupdateblocker.h"

#include <QAbstractButton>
#include <QRegularExpression>

#include <memory>

namespace {

const QString kHeader = QStringLiteral("<table border=0 cellspacing=0 cellpadding=0 width=95%><tr><td><h3>%1</h3></td></tr></table>");

// A text from the navigation or a case inside CDATA of the page XML: its
// own "]]>" does not end the section.
QString cdata(const QString& text)
{
    // "a]]>b" becomes "a]]]]><![CDATA[>b": the first section ends after "]]" and a new one begins
    // with ">", so a parser reads the original text again.
    return QString(text).replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
}

// A title shown as written inside the toggle's macro text: markup escaped
// and no "$" that the expansion would read as a macro.
QString literalTitle(const QString& title)
{
    // The order matters: if "$" were replaced first, the escaping would turn "&#36;" into
    // "&amp;#36;" and the title would show the code instead of the sign.
    return title.toHtmlEscaped().replace(QLatin1Char('$'), QLatin1String("&#36;"));
}

// Toggles for these records are shown but disabled. DUTakeoverRun has the same test and keeps the
// records whatever their flag says.
bool isProtectedPath(const QString& path)
{
    return path.contains(QLatin1String("Aa0001_")) || path.contains(QLatin1String("Aa0006_"));
}

// The option must be set before the rebuild, because the navigation is to be built under the new
// value. It is not stored permanently, so the switch lasts no longer than the program run.
void setDivorcedNavigation(int value)
{
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(value), OptionKey::DatenuebernahmeAssiGeschieden,
                                                   OptionSection::Private);
    if (vnNaviView* view = vn_getNaviView())
        view->rebuild();
}

} // namespace

DUWizzardPage::DUWizzardPage(int resId, DUWizzardData* data, QWidget* parent)
    : kvoOverlayWizzardPage(resId, 0, parent), m_data(data)
{
    setTitleText(getOrgCaption());
}

// Null when the page stands in a different kind of wizard, so callers have to test it.
DUWizzardDialog* DUWizzardPage::dialog() const
{
    return qobject_cast<DUWizzardDialog*>(wizard());
}

// Page 1.

DUWizzardPage01::DUWizzardPage01(DUWizzardData* data, QWidget* parent)
    : DUWizzardPage(DUWizzardDialog::kPage1, data, parent)
{
    data->buildDateiInfo();
}

// For scopes 1 and 2 page 1 is the last page and page 2 is skipped. For scope 0 the same three
// calls take that back, so the method can run after any change of the scope.
void DUWizzardPage01::applyScope()
{
    DUWizzardDialog* wizard = dialog();
    if (!wizard)
        return;
    const int scope = data()->umfang();
    const bool last = scope == 1 || scope == 2;
    wizard->noReturnFromLastPage(last);
    wizard->overjumpPage(last, DUWizzardDialog::kPage2);
    wizard->setState(last ? 8 : 1);
}

void DUWizzardPage01::initBeforeShow()
{
    applyScope();
    // Scope 0 gives "radio100" and scope 2 "radio102"; a value outside that range is bounded, so 7
    // also leads to "radio102".
    if (QWidget* scope = xmlControl(QStringLiteral("radio10%1").arg(qBound(0, data()->umfang(), 2))))
        setFirstFocusWidget(scope->findChild<QAbstractButton*>());
}

void DUWizzardPage01::postEditGui(const QString& control)
{
    if (control == QLatin1String("radio100") || control == QLatin1String("radio101")
        || control == QLatin1String("radio102"))
        applyScope();
    kvoOverlayWizzardPage::postEditGui(control);
}

void DUWizzardPage01::slot_doLink(const QString& link)
{
    if (link.toLower() != QLatin1String("dateiinfo"))
        return;
    // The properties are read from the file into a dictionary of their own, which is freed on
    // return. The dialog opens only if reading succeeded.
    const std::unique_ptr<vnOptionsDict> properties(vnProfileFactory::build(QStringLiteral("FileProperties"), true));
    if (vn_GetFallInfo(data()->text(QStringLiteral("due_fallpath")), properties.get()))
        vn_showFallEigenschaften(properties.get(), false, 0, 0, this, true);
}

bool DUWizzardPage01::eingabeOk()
{
    if (!kvoOverlayWizzardPage::eingabeOk())
        return false;
    // A takeover that could not run keeps the wizard open.
    return data()->umfang() != 1 || !dialog() || dialog()->uebernehmen();
}

// Page 2.

DUWizzardPage02::DUWizzardPage02(DUWizzardData* data, QWidget* parent)
    : DUWizzardPage(DUWizzardDialog::kPage2, data, parent)
{
}

// Defined here, where ScopedUpdateBlocker is a complete type, as the deletion of m_blocker
// requires.
DUWizzardPage02::~DUWizzardPage02() = default;

// Collects controls and layout in two strings in the same order and then puts them in place of the
// two markers. Control ids run on across the groups: a group of two buttons and one of a single
// button get 200, 201 and 202.
QString DUWizzardPage02::withButtons(const QString& pageXml, const DUNaviButtonSet& buttons)
{
    QString controls;
    QString layout;
    int controlId = 200;
    for (const QString& group : buttons.groups()) {
        const QStringList names = buttons.buttonsOf(group);
        for (int position = 0; position < names.size(); ++position) {
            const DUNaviButton button = buttons.button(names.at(position));
            // The first button opens the group's paragraph and lends it its index, so a group
            // starting with button 12 is named "duePara12". A group without buttons opens none,
            // and the closing tag below depends on the same condition.
            if (position == 0) {
                const QString paragraph = QStringLiteral("duePara%1").arg(button.index);
                controls += QStringLiteral("<paragraph name=\"%1\">\n").arg(paragraph);
                controls += QStringLiteral("  <titel><![CDATA[%1]]></titel>\n").arg(cdata(group));
                controls += QStringLiteral("</paragraph>\n");
                layout += QStringLiteral("<para name=\"%1\">\n").arg(paragraph);
            }
            controls += QStringLiteral("<control varname=\"%1\" ctrltype=\"vnOnOffToggle\" ctrlid=\"%2\" "
                                       "datatype=\"BOOL_TYPE\" enable=\"%3\">\n")
                            .arg(button.name)
                            .arg(controlId)
                            .arg(isProtectedPath(button.path) ? QStringLiteral("false") : QStringLiteral("true"));
            const QString icon = button.icon.isEmpty() ? QString() : QStringLiteral("$IMAGE(%1,16,16) ").arg(button.icon);
            // One arg() call inserts all three texts. With chained calls a "%2" inside a title
            // would be taken for a placeholder.
            controls += QStringLiteral("  <text><![CDATA[%1<b>%2</b> %3</div>]]></text>\n")
                            .arg(icon, cdata(literalTitle(button.title)), cdata(button.sumText));
            // A theme of one person is hidden while that person is not taken over. Buttons with an
            // owner other than 1 or 2 have no such condition.
            if (button.owner == 1)
                controls += QStringLiteral("  <condition action=\"hide\"><![CDATA[get(due_UebernehmeStpfl) == 0]]></condition>");
            else if (button.owner == 2)
                controls += QStringLiteral("  <condition action=\"hide\"><![CDATA[get(due_UebernehmeFrau) == 0]]></condition>");
            controls += QStringLiteral("</control>\n");
            layout += QStringLiteral("<row>\n  <ctrl varname=\"%1\" col=\"max\" />\n</row>\n").arg(button.name);
            ++controlId;
        }
        if (!names.isEmpty())
            layout += QStringLiteral("</para>\n");
    }
    QString text = pageXml;
    const QRegularExpression controlsMarker(QStringLiteral("<\\!--\\s*DYNAMISCHECONTROLS\\s*-->"));
    const QRegularExpression layoutMarker(QStringLiteral("<\\!--\\s*DYNAMISCHESLAYOUT\\s*-->"));
    if (!text.contains(controlsMarker) || !text.contains(layoutMarker))
        vn_logWarning(QStringLiteral("Datenübernahme: der Seite fehlt eine Marke für die Themen"));
    // The replacement is inserted as it stands (no back references).
    const QRegularExpressionMatch controlsAt = controlsMarker.match(text);
    if (controlsAt.hasMatch())
        text.replace(controlsAt.capturedStart(), controlsAt.capturedLength(), controls);
    // Searched only after the controls are in, since their insertion may shift the position of
    // this marker. If one marker is missing, the other is still replaced.
    const QRegularExpressionMatch layoutAt = layoutMarker.match(text);
    if (layoutAt.hasMatch())
        text.replace(layoutAt.capturedStart(), layoutAt.capturedLength(), layout);
    return text;
}

// The tree has to be in the state that fits the persons before the buttons are read from it:
// option first, then rebuild, then buildNavibuttons(). Without a tree the page is read without
// themes and the dialog receives an empty set.
bool DUWizzardPage02::tryToReadXml()
{
    QString text = vn_getXmlResourceDll(1, QStringLiteral("XMLRES"), resId());
    vnNaviView* view = vn_getNaviView();
    // A widowed spouse who is taken over is treated like a divorced person here, because in both
    // cases one person goes on alone.
    const bool divorced = data()->flag(QStringLiteral("due_Geschieden"))
                          || (data()->flag(QStringLiteral("due_Verstorben")) && data()->flag(QStringLiteral("due_UebernehmeFrau")));
    if (view)
        setDivorcedNavigation(divorced ? 1 : 0);
    DUNaviButtonSet buttons;
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    if (const vnNaviNode* root = tree ? tree->getRoot() : nullptr) {
        // Every button starts on.
        buttons.buildNavibuttons(root, GetSteuerPtr(ProjektIndex::defaultIndex()), QString(), false);
        for (const DUNaviButton& button : buttons.inGroupOrder())
            data()->setNaviButton(button.index, true);
        text = withButtons(text, buttons);
    }
    if (dialog())
        dialog()->setNaviButtons(buttons);
    // The option served only to read the buttons, so the navigation is put back to its ordinary
    // form.
    if (view && divorced)
        setDivorcedNavigation(0);
    return readXml(text, false);
}

void DUWizzardPage02::slot_doLink(const QString& link)
{
    const bool all = link == QLatin1String("allesuebernehmen");
    if ((!all && link != QLatin1String("persoenlichesuebernehmen")) || !dialog())
        return;
    // "allesuebernehmen" switches all listed buttons on; the other link leaves on only those
    // marked personal. The flags are written first, so that the refreshed page can show them.
    for (const DUNaviButton& button : dialog()->getNaviButtons().inGroupOrder())
        data()->setNaviButton(button.index, all || button.personal);
    refreshXml();
}

bool DUWizzardPage02::eingabeOk()
{
    if (!kvoOverlayWizzardPage::eingabeOk())
        return false;
    // With another scope the page just confirms, so the takeover is not started from here.
    return data()->umfang() != 0 || !dialog() || dialog()->uebernehmen();
}

void DUWizzardPage02::doBeforeShow()
{
    kvoOverlayWizzardPage::doBeforeShow();
    // An existing blocker is kept, so repeated calls before the page appears do not stack a second
    // one.
    if (!m_blocker)
        m_blocker = std::make_unique<KvoServices::ScopedUpdateBlocker>(true, true, this);
}

void DUWizzardPage02::doAfterShow()
{
    kvoOverlayWizzardPage::doAfterShow();
    // Released before the focus is set, when the page is already shown.
    m_blocker.reset();
    if (auto* toggle = findChild<vnToggleSwitch*>())
        toggle->setFocus(Qt::OtherFocusReason);
}
