#include "gui/menu/vnaction.h"

#include "core/commands/wmcommand.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/navigation/vnnaviview.h"

#include <QMainWindow>
#include <QStatusBar>

vnAction::vnAction(const QString& text, int commandId, QObject* receiver, QObject* parent)
    : QAction(text, parent), m_commandId(commandId), m_receiver(receiver)
{
    connect(this, &QAction::triggered, this, &vnAction::deliver);
}

vnAction* vnAction::forSlot(const QString& text, const QString& slot, const QVariant& argument, QObject* receiver,
                            QObject* parent)
{
    auto* action = new vnAction(text, 0, receiver, parent);
    action->m_slot = slot;
    action->m_argument = argument;
    return action;
}

vnAction* vnAction::forPopup(const QString& text, int commandId, QObject* parent)
{
    auto* action = new vnAction(text, commandId, nullptr, parent);
    action->m_popupOnly = true;
    return action;
}

int vnAction::currentCommandId() const
{
    return isCheckable() && !isChecked() && m_uncheckedId != 0 ? m_uncheckedId : m_commandId;
}

bool vnAction::invokeSlot(QObject* receiver, const QString& slot, const QVariant& argument)
{
    const QByteArray name = slot.toLatin1();
    const QMetaObject* meta = receiver->metaObject();
    if (!argument.isValid())
        return QMetaObject::invokeMethod(receiver, name.constData(), Qt::QueuedConnection);
    // The argument goes in as the slot takes it: an int or a text.
    bool isInt = false;
    const int number = argument.toString().toInt(&isInt);
    if (isInt && meta->indexOfMethod(QMetaObject::normalizedSignature(name + "(int)")) >= 0)
        return QMetaObject::invokeMethod(receiver, name.constData(), Qt::QueuedConnection, Q_ARG(int, number));
    return QMetaObject::invokeMethod(receiver, name.constData(), Qt::QueuedConnection,
                                     Q_ARG(QString, argument.toString()));
}

bool vnAction::canInvokeSlot(const QObject* receiver, const QString& slot, const QVariant& argument)
{
    const QByteArray name = slot.toLatin1();
    const QMetaObject* meta = receiver->metaObject();
    if (!argument.isValid())
        return meta->indexOfMethod(name + "()") >= 0;
    bool isInt = false;
    argument.toString().toInt(&isInt);
    return (isInt && meta->indexOfMethod(name + "(int)") >= 0) || meta->indexOfMethod(name + "(QString)") >= 0;
}

void vnAction::deliver()
{
    if (m_popupOnly)
        return;
    QObject* receiver = m_receiver ? m_receiver.data() : vnCommonApplication::commonMainWidget();
    if (!receiver)
        return;
    // The answer of this command stands alone: an earlier command's note in
    // the status bar goes.
    if (auto* window = qobject_cast<QMainWindow*>(receiver); window && window->findChild<QStatusBar*>())
        window->statusBar()->clearMessage();
    if (!m_slot.isEmpty()) {
        if (m_argument.toString() == selectedTopicArgument()) {
            const vnNaviView* navigation = vn_getNaviView();
            invokeSlot(receiver, m_slot, navigation ? navigation->selectedTopicPath() : QString());
            return;
        }
        invokeSlot(receiver, m_slot, m_argument);
        return;
    }
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        PostQtWmCommand(*widget, unsigned(currentCommandId()));
}
