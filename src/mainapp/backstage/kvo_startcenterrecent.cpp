// The start centre's list of recent cases: built from the registry of known
// case files, pins written back, local cases opened, cloud cases handed to
// the main window, and the context menu of a file.
#include "mainapp/backstage/kvo_startcenterwidget.h"

#include "mainapp/backstage/startcenterrules.h"
#include "mainapp/fenu.h"

#include "base/log/vnlog.h"
#include "core/recent/knowncasefilesmodel.h"
#include "gui/application/vncommonapplication.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/style/vnstyle.h"
#include "gui/files/vnfilebutton.h"
#include "widgets/label/kvolabel.h"
#include "widgets/lines/hairline.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>

namespace {

// The log names this source "mainapp/backstage/kvo_startcenter" on purpose,
// unlike its file: the log keeps the source names its readers filter by.
const char* const kSource = "mainapp/backstage/kvo_startcenter";
// Shared by the file buttons and the line between pinned and other files, so that both end at the
// same height.
const int fileButtonHeight = 120;

} // namespace

// Builds a new list widget from the filtered registry, or returns null when there is nothing to
// list. It does not put the list on show: the caller hands the result to showRecentFiles, which
// also accepts null.
QWidget* KVO_StartCenterWidget::createFileButtonWidget()
{
    // The rows are read through the filter, but the refresh goes to the model beneath it, so it
    // has to come before the count.
    m_recentFiles->refresh();
    if (m_listedFiles->rowCount() == 0)
        return nullptr;

    // Made in its scroll area's viewport, so that it is not styled anew when
    // the area takes it.
    auto* list = new QWidget(m_recentArea->viewport());
    list->setObjectName(QStringLiteral("recentFileButtons"));
    auto* listLayout = new QHBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    auto* pinnedLayout = new QHBoxLayout;
    pinnedLayout->setObjectName(QStringLiteral("recentFileButtonsPinLayout"));
    auto* fileLayout = new QHBoxLayout;
    fileLayout->setObjectName(QStringLiteral("recentFileButtonsLayout"));

    bool anyPinned = false;
    // Pinned and other files go into two layouts in one pass, so each group keeps the row order of
    // the filter.
    for (int row = 0; row < m_listedFiles->rowCount(); ++row) {
        const kvoDateiXmlEntry entry = m_listedFiles->entry(row);
        auto* button = new vnFileButton(entry, list);
        button->setPinnable(true);
        // The slots find their button through sender(), so the signals must be connected from the
        // button itself. An id of 0 or less counts as a local case.
        if (entry.getCloudFileId() > 0)
            connect(button, &QAbstractButton::clicked, this, &KVO_StartCenterWidget::cloudButtonClicked);
        else
            connect(button, &QAbstractButton::clicked, this, &KVO_StartCenterWidget::openRecentFile);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                &KVO_StartCenterWidget::showRecentFileContextMenu);
        connect(button, &vnFileButton::togglePinn, this, &KVO_StartCenterWidget::onTogglePinRequest);
        connect(button, &vnFileButton::entryChanged, this, &KVO_StartCenterWidget::onEntryChanged);
        button->setFixedHeight(fileButtonHeight);
        (entry.isPinned() ? pinnedLayout : fileLayout)->addWidget(button);
        anyPinned = anyPinned || entry.isPinned();
    }

    // The pinned layout has no owner until it is added to the list's layout, so it is either added
    // or deleted here. When it is deleted it is still empty, as no button went into it.
    if (anyPinned) {
        listLayout->addLayout(pinnedLayout);
        // A line from an earlier list is used again. Adding it to the new layout makes it a child
        // of the new list, which takes it out of the old one before that is deleted.
        if (!m_hairLine) {
            m_hairLine = new KVO::HairLine(Qt::Vertical, vn_getColor(QStringLiteral("COLOR_HAIRLINE_ON_DARK")), 1);
            m_hairLine->setObjectName(QStringLiteral("recentFilesHairLine"));
            m_hairLine->setFixedHeight(fileButtonHeight);
        }
        listLayout->addWidget(m_hairLine);
        m_hairLine->setVisible(true);
        pinnedLayout->setContentsMargins(10, 10, 10, 10);
        pinnedLayout->setSpacing(10);
    } else {
        delete pinnedLayout;
        delete m_hairLine;
    }
    fileLayout->setContentsMargins(10, 10, 10, 10);
    fileLayout->setSpacing(10);
    listLayout->addLayout(fileLayout);
    listLayout->addStretch();
    return list;
}

// The scroll area becomes the owner of the list. Null hides heading and area and leaves the former
// list inside, unseen.
void KVO_StartCenterWidget::showRecentFiles(QWidget* list)
{
    if (list) {
        // setWidget would delete the former list at once. A rebuild can start in a signal of one
        // of that list's buttons, so the list is taken out first and deleted only when control is
        // back in the event loop.
        QWidget* old = m_recentArea->takeWidget();
        if (old)
            old->deleteLater();
        m_recentArea->setWidget(list);
        // Has to follow setWidget, as it colours the content the area holds at that moment.
        setDarkScrollArea(m_recentArea);
    }
    m_recentHeading->setVisible(list != nullptr);
    m_recentArea->setVisible(list != nullptr);
}

void KVO_StartCenterWidget::rebuildFileButtonWidget()
{
    showRecentFiles(createFileButtonWidget());
}

// Gathers changes: the first call queues a rebuild, and further calls do nothing until it has run.
// Three signals in a row therefore cost one rebuild.
void KVO_StartCenterWidget::optionsChanged()
{
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the rebuild, so that a change reported while it runs queues another
            // one.
            m_rebuildQueued = false;
            rebuildFileButtonWidget();
        },
        Qt::QueuedConnection);
}

void KVO_StartCenterWidget::onTogglePinRequest(vnFileButton* button)
{
    // The context menu passes a guarded pointer, which is null if the button was deleted while the
    // menu was open.
    if (!button)
        return;
    const kvoDateiXmlEntry entry = button->getXmlEntry();
    if (!entry.isValid())
        return;
    // The entry was copied before the change, so this sets the opposite of the former state.
    button->setPinned(!entry.isPinned());
    rebuildFileButtonWidget();
}

void KVO_StartCenterWidget::onEntryChanged(kvoDateiXmlEntry entry)
{
    kvoDateiXml& registry = kvoDateiXml::instance();
    // Nothing is written to a registry that reports an error. An invalid entry is dropped as well
    // and ends in the same log message.
    if (registry.lastError() == kvoDateiXml::NoError && entry.isValid())
        registry.addEntry(entry);
    else
        kvo_logAssert(kSource, 678, QStringLiteral("Liste der zuletzt verwendeten Dateien nicht geladen"));
}

void KVO_StartCenterWidget::openRecentFile()
{
    // A local case opens through the start-page command of the main window,
    // in its own mode.
    const auto* button = qobject_cast<vnFileButton*>(sender());
    // sender() is null when the slot is called directly and not by a signal.
    if (!button)
        return;
    const kvoDateiXmlEntry entry = button->getXmlEntry();
    if (entry.isValid())
        sendBackstageAction(StartCenterRules::openRecentCommand(entry.getProgrammMode(), entry.getFilePathHash()));
}

void KVO_StartCenterWidget::cloudButtonClicked()
{
    const auto* button = qobject_cast<vnFileButton*>(sender());
    QWidget* widget = vnCommonApplication::commonMainWidget();
    if (!button || !widget) {
        kvo_logAssert(kSource, 689,
                      QStringLiteral("filebutton != nullptr && widget != nullptr nullptr, filebutton or "
                                     "commonMainWidget"));
        return;
    }
    const kvoDateiXmlEntry entry = button->getXmlEntry();
    // The queued call carries only the command; the case itself waits in this property. It
    // therefore has to be set on the same widget before the event loop delivers the call.
    widget->setProperty("CloudFileFromOpenDialog", QVariant::fromValue(StartCenterRules::cloudFileOf(entry)));
    // Queued, so the click is fully handled before the main window acts. The method is found by
    // its name at run time, so renaming it would not show up as a compile error.
    QMetaObject::invokeMethod(widget, "backstageAction", Qt::QueuedConnection,
                              Q_ARG(QString, StartCenterRules::openCloudCommand(entry.getProgrammMode())));
}

void KVO_StartCenterWidget::showRecentFileContextMenu(QPoint pos)
{
    auto* button = qobject_cast<vnFileButton*>(sender());
    if (!button)
        return;
    const kvoDateiXmlEntry entry = button->getXmlEntry();
    if (!entry.isValid())
        return;
    // The menu is a child of the button and so goes with it when the list is rebuilt.
    auto* menu = new QMenu(QStringLiteral("RecentFileContextMenu"), button);
    menu->setObjectName(QStringLiteral("RecentFileContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<vnFileButton> target(button);
    QAction* pin = entry.isPinned()
                       ? menu->addAction(vn_getIcon(QStringLiteral("ICON_REISSZWECKEGESTECKT")),
                                         QStringLiteral("Fixierung aufheben"))
                       : menu->addAction(vn_getIcon(QStringLiteral("ICON_REISSZWECKELOSE")),
                                         QStringLiteral("Datei in der Liste fixieren"));
    connect(pin, &QAction::triggered, this, [this, target] { onTogglePinRequest(target); });
    // Cloud cases get the pin entry alone, with the same test of the id as in
    // createFileButtonWidget. Both links are built now and captured by value, so they do not
    // depend on the button later.
    if (entry.getCloudFileId() <= 0) {
        // The links are the program's own: the link handler lets them call the window.
        const QString remove = StartCenterRules::removeRecentLink(entry.getProgrammMode(), entry.getFilePathHash());
        const QString properties = StartCenterRules::propertiesLink(entry.getProgrammMode(), entry.getFilePathHash());
        connect(menu->addAction(vn_getIcon(QStringLiteral("ICON_ZULETZTVERWENDETLOESCHEN")),
                                QStringLiteral("Datei aus der Liste entfernen")),
                &QAction::triggered, this, [remove] { vnLinkDispatcher::dispatch(remove, LinkOrigin::Program); });
        menu->addSeparator();
        connect(menu->addAction(vn_getIcon(QStringLiteral("ICON_DATEIEIGENSCHAFTEN")),
                                QStringLiteral("Dateieigenschaften")),
                &QAction::triggered, this,
                [properties] { vnLinkDispatcher::dispatch(properties, LinkOrigin::Program); });
    }
    // popup returns at once, which is why the menu lives on the heap and deletes itself on
    // closing. The position arrives in the button's coordinates.
    menu->popup(button->mapToGlobal(pos));
}
