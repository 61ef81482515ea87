// The main window's font sizes and colour schemes (menu "Schrift und
// Farben"): which font types change and what is refreshed afterwards.
#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "mainapp/fenu.h"

#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/links/vnhtmlview.h"
#include "gui/message/vnmessagebox.h"
#include "gui/ribbon/vnribbonview.h"
#include "gui/style/vnstyle.h"
#include "gui/widgets/vntableview.h"
#include "kvoservices/cursor/waitcursor.h"

#include <QHeaderView>

namespace {

// Changed by every step; the window's own types only while no input dialog
// is open (the dialog steps its own instead).
const int alwaysStepped[] = {0, 1, 9, 10};
const int windowStepped[] = {7, 8, 11, 12};
// Reset besides those.
const int alwaysReset[] = {13, 14};
const int windowReset[] = {15, 16};


zWinDialog* topDialog()
{
    Verwaltung* stack = GetFensterStack(1);
    return stack ? stack->GetTop() : nullptr;
}

template <typename Types>
void stepFonts(const Types& types, bool larger)
{
    vnFontManager* fonts = vn_getFontManager();
    for (const int type : types) {
        if (larger ? fonts->isFontMax(type) : fonts->isFontMin(type))
            continue;
        if (larger)
            fonts->incFont(type, 1);
        else
            fonts->decFont(type, 1);
    }
}

template <typename Types>
void resetFonts(const Types& types)
{
    for (const int type : types)
        vn_getFontManager()->setToDefault(type);
}

} // namespace

void vnFhoMainWindow::incCurrentFont()
{
    stepCurrentFont(true);
}

void vnFhoMainWindow::decCurrentFont()
{
    stepCurrentFont(false);
}

void vnFhoMainWindow::stepCurrentFont(bool larger)
{
    const QList<int> before = vn_getFontManager()->sizes();
    zWinDialog* top = topDialog();
    if (top) {
        if (larger)
            top->incDlgFont();
        else
            top->decDlgFont();
    } else {
        stepFonts(windowStepped, larger);
    }
    stepFonts(alwaysStepped, larger);
    vn_getFontManager()->setAppFonts();
    refreshAfterFontChange(top);
    vn_getFontManager()->setKvoSdkFontScale();
    fontSizeChanged();
    if (vn_getFontManager()->sizes() == before)
        vn_statusHint(this, larger ? QStringLiteral("Die Schrift hat bereits die größte Größe.")
                                   : QStringLiteral("Die Schrift hat bereits die kleinste Größe."));
}

void vnFhoMainWindow::resetCurrentFont()
{
    vnFontManager* fonts = vn_getFontManager();
    const QList<int> before = vn_getFontManager()->sizes();
    fonts->setKvoSdkFontScale();
    zWinDialog* top = topDialog();
    if (top) {
        top->setToDefaultDlgFont();
    } else {
        resetFonts(windowStepped);
        resetFonts(windowReset);
    }
    resetFonts(alwaysStepped);
    resetFonts(alwaysReset);
    fonts->setAppFonts();
    refreshAfterFontChange(top);
    // Handed over once more: the first one still had the sizes before the
    // reset, which would leave the widget kit's texts at the old scale.
    fonts->setKvoSdkFontScale();
    fontSizeChanged();
    if (vn_getFontManager()->sizes() == before)
        vn_statusHint(this, QStringLiteral("Die Schrift hat bereits die Standardgröße."));
}

void vnFhoMainWindow::refreshAfterFontChange(zWinDialog* top)
{
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    if (!top && factory)
        factory->reloadHelpPage();
    if (!GetGlobal()->isNUVVersion())
        updateToolbar();
    if (factory && factory->getBackStageWidget() && factory->isBackStageActive())
        factory->getBackStageWidget()->updateWidths();
    if (top) {
        for (vnTableView* table : top->findChildren<vnTableView*>()) {
            if (table->horizontalHeader())
                table->adjustTable(true);
        }
    }
}

void vnFhoMainWindow::setFarbschema(int schema)
{
    vnOption* option = vnOptionsGlobal::getOption(vnColorSchemeOption);
    if (!option)
        return;
    if (option->data().toInt() == schema) {
        vn_statusHint(this, QStringLiteral("Dieses Farbschema ist bereits gewählt."));
        return;
    }
    const KvoServices::WaitCursor wait;
    if (!vn_setStyle(schema))
        return;
    option->setData(DatenTyp(schema));
    option->write();
    if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)) {
        if (vnRibbonView* ribbon = vnRibbonView::getInstance())
            ribbon->updateView();
    }
}
