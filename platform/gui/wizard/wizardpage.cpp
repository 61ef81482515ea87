/*
 * Puts a wizard into a navigation page and starts it; when it finishes with result 1, the page's
 * parent node is opened.
 */
#include "gui/wizard/wizardpage.h"

#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/navigation/vnnavinode.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/wizard/kvowizard.h"

#include <QTimer>
#include <QVBoxLayout>

namespace KVO {

WizardPage::WizardPage(const QString& dlgPath, int childId, Wizard* wizard, QWidget* parent)
    : zWinDialog(dlgPath, childId, parent), m_wizard(wizard)
{
    setObjectName(QStringLiteral("WizardPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    wizard->setParent(this);
    layout->addWidget(wizard);
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    const vnNaviNode* node = tree ? tree->getNode(dlgPath) : nullptr;
    // Without a tree, node or parent the chapter stays empty, and finishing opens nothing.
    const QString chapter = node && node->getParent() ? node->getParent()->getDlgPath() : QString();
    connect(wizard, &Wizard::finished, this, [chapter](int result) {
        // Not from within the wizard's move: opening a page replaces this one.
        if (result == 1 && !chapter.isEmpty())
            QTimer::singleShot(0, [chapter] {
                // The timer has no receiver, so this runs even if the page is gone by then; it
                // uses only the copied path.
                if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
                    factory->openDialogByDlgPath(chapter);
            });
    });
    // Started last, so that a finish during start already reaches the connection.
    wizard->start();
}

} // namespace KVO
