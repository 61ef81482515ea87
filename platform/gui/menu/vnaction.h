#pragma once

#include <QAction>
#include <QPointer>
#include <QVariant>

// An action of a menu, toolbar or ribbon that reaches the main window: it
// posts its command id, calls a slot of the receiver by name (queued, with
// an optional argument), or only opens its popup menu. One trigger delivers
// it once; the window's slots command(QAction*) and
// post_popupmenu_command(QAction*) leave actions that deliver themselves
// alone, so a popup whose triggered signal is connected as well still
// delivers one command per click. A checkable action may post another id
// when it is unchecked.
class vnAction : public QAction
{
    Q_OBJECT

public:
    // Posts the command to the receiver (null: the common main widget).
    vnAction(const QString& text, int commandId, QObject* receiver, QObject* parent);
    // Calls the receiver's slot (null: the common main widget).
    static vnAction* forSlot(const QString& text, const QString& slot, const QVariant& argument, QObject* receiver,
                             QObject* parent);
    // A button that only opens its popup menu.
    static vnAction* forPopup(const QString& text, int commandId, QObject* parent);

    int commandId() const { return m_commandId; }
    QString slotName() const { return m_slot; }
    QVariant slotArgument() const { return m_argument; }
    // Posted instead of the command id when the action is unchecked.
    void setUncheckedCommandId(int id) { m_uncheckedId = id; }
    // Posts, calls or opens by itself (false only for popup buttons).
    bool deliversItself() const { return !m_popupOnly; }
    // The command this trigger delivers: the id, or the unchecked id.
    int currentCommandId() const;

    // Calls the receiver's slot queued, with the argument as the slot takes
    // it (an int when it has an int form and the argument is a number, else
    // a text); false when the receiver has no such slot.
    static bool invokeSlot(QObject* receiver, const QString& slot, const QVariant& argument);
    // The argument that stands for the dialog path of the topic selected in
    // the navigation at the time of the trigger (empty when none).
    static QString selectedTopicArgument() { return QStringLiteral("@selectedtopic"); }
    // Whether invokeSlot would find the slot.
    static bool canInvokeSlot(const QObject* receiver, const QString& slot, const QVariant& argument);

private:
    void deliver();

    int m_commandId = 0;
    int m_uncheckedId = 0;
    QString m_slot;
    QVariant m_argument;
    QPointer<QObject> m_receiver;
    bool m_popupOnly = false;
};
