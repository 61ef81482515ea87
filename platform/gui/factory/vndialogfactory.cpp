/*
 * Finds the dialog for a path in three sources, asked in a fixed order: the registered builders,
 * the form catalog, the navigation definition. hasDialog asks the same three without building, so
 * a caller can test a path before it gives up the open dialog. buildDialogFromNode then hands the
 * node's path to the main widget factory or builds the dialog in a frame of its own, as the shared
 * window mode says. The root dialog function for a tool id sets that mode for one call and puts
 * the former value back.
 */
#include "gui/factory/vndialogfactory.h"

#include "core/case/projektindex.h"
#include "core/model/datenbase.h"
#include "core/model/datenbasebuildlist.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/dlgframe.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnplainformpage.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/navigation/vnnavidefinition.h"
#include "gui/wizard/kvooverlaywizzarddialog.h"
#include "interview/formcatalog.h"

#include <QRegularExpression>

vnDialogFactory* vnDialogFactory::getDialogFactory()
{
    static vnDialogFactory factory;
    return &factory;
}

QHash<QString, vnDialogFactory::Builder>& vnDialogFactory::builders()
{
    // Made on first use: registration objects run before main in no fixed order across source
    // files, and each must find a constructed table.
    static QHash<QString, Builder> registered;
    return registered;
}

void vnDialogFactory::registerDialog(const QString& key, const Builder& builder)
{
    // Keys are kept in upper case, as registrationKey looks them up. A second builder for the same
    // key replaces the first.
    builders().insert(key.toUpper(), builder);
}

QString vnDialogFactory::registrationKey(const QString& dlgPath)
{
    // The bracketed person goes, so "aa[M]\aa0001" becomes "AA\AA0001" and one builder serves all
    // persons. It still gets the full path and can read the person there.
    static const QRegularExpression person(QStringLiteral("\\[[^\\]]*\\]"));
    return QString(dlgPath).remove(person).toUpper();
}

zWinDialog* vnDialogFactory::buildDialog(const QString& dlgPath, QWidget* parent) const
{
    // An unknown key yields an empty function, which tests false and lets the search go on.
    if (const Builder builder = builders().value(registrationKey(dlgPath)))
        return builder(dlgPath, parent);
    // A form with a record path or at least one item becomes an input dialog. One with neither has
    // nothing to edit and gets a plain page with the form's title.
    const FormBinding binding = FormCatalog::instance().bind(dlgPath);
    if (binding.isValid() && (!binding.recordPath.isEmpty() || !binding.form->items.isEmpty()))
        return new zWinDialog(binding, ProjektIndex::activeIndex(), parent);
    if (binding.isValid())
        return new vnPlainFormPage(binding.dlgPath, binding.form->title, parent);
    const vnNaviBaseNode* node = vnNaviDefinition::instance().findNode(dlgPath);
    return node ? new vnPlainFormPage(dlgPath, node->getTitle(), parent) : nullptr;
}

bool vnDialogFactory::hasDialog(const QString& dlgPath) const
{
    return builders().contains(registrationKey(dlgPath)) || FormCatalog::instance().bind(dlgPath).isValid()
           || vnNaviDefinition::instance().findNode(dlgPath);
}

QString vnDialogFactory::defaultDialogPath() const
{
    if (!m_defaultDialogPath.isEmpty())
        return m_defaultDialogPath;
    return vnNaviDefinition::instance().defaultDialog(KVO::Project::getCurrentModi());
}

DatenBase* vnDialogFactory::buildDatenBasePtr(QObject* owner, const QString& className)
{
    // Held by the unique_ptr until an owner is certain; without one the object is deleted on
    // return.
    std::unique_ptr<DatenBase> made = vn_buildDatenBase(className);
    if (!made || !owner)
        return nullptr;
    DatenBase* data = made.release();
    // From here the owner's end deletes the object, so nobody else may. The signal comes from the
    // QObject destructor, after the owner's derived destructors, which can therefore still use the
    // data.
    QObject::connect(owner, &QObject::destroyed, [data] { delete data; });
    if (auto* wizard = qobject_cast<kvoOverlayWizzardDialog*>(owner))
        wizard->setDatenBase(data);
    return data;
}

const vnNaviBaseNode* vnDialogFactory::naviRootNode(QWidget*, int rootId, int owner) const
{
    // A definition set with setNaviDefinition counts only for this lookup; hasDialog and
    // buildDialog ask the program's own.
    const vnNaviDefinition& navigation = m_navigation ? *m_navigation : vnNaviDefinition::instance();
    return navigation.toolNode(rootId, owner);
}

zWinDialog* vnDialogFactory::buildDialogFromNode(QWidget* parent, const vnNaviBaseNode* node, int)
{
    if (!node || !hasDialog(node->getDlgPath()))
        return nullptr;
    if (m_winMode != WinModeToolFrame && m_winMode != WinModePrintFrame) {
        vnMainWidgetFactory* work = vnMainWidgetFactory::getMainWidgetFactory();
        return work ? work->openDialogByDlgPath(node->getDlgPath()) : nullptr;
    }
    // The frame comes first because the dialog is made with the frame's inner widget as its
    // parent.
    auto* frame = new DlgInfoFrame(m_winMode, m_withStatusbar, parent ? parent : vnCommonApplication::appMainWidget(false));
    zWinDialog* dialog = buildDialog(node->getDlgPath(), frame->getDlgFrame());
    // hasDialog only tells that the path is known; a registered builder may still return null, and
    // then the empty frame must not stay behind.
    if (!dialog) {
        delete frame;
        return nullptr;
    }
    frame->getDlgFrame()->addDialog(dialog);
    frame->setWindowTitle(dialog->windowTitle());
    GetFensterStack(1)->push(dialog);
    return dialog;
}

bool vn_buildRootDialog(const vnNaviNode* node)
{
    vnMainWidgetFactory* work = vnMainWidgetFactory::getMainWidgetFactory();
    return node && work && work->openDialogByDlgPath(node->getDlgPath());
}

bool vn_buildRootDialog(int rootId, int owner)
{
    vnDialogFactory* factory = vnDialogFactory::getDialogFactory();
    const vnNaviBaseNode* node = factory->naviRootNode(nullptr, rootId, owner);
    if (!node)
        return false;
    // The mode belongs to the one shared factory. Without putting it back, a caller that had
    // chosen a tool frame would get its next dialogs in the work area.
    const int winMode = factory->getDefaultWinMode();
    factory->setDefaultWinMode(WinModeWorkArea);
    zWinDialog* dialog = factory->buildDialogFromNode(nullptr, node, rootId);
    factory->setDefaultWinMode(winMode);
    return dialog != nullptr;
}
