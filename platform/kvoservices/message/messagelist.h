#pragma once

#include "kvoservices/message/messagetext.h"

#include <QList>

namespace KvoServices {

// The one form of a message that names many items (files, reasons, a
// server's messages): the first kShownItems of them, then "… und N weitere
// (siehe Programmprotokoll)", while logUnshown writes the others into the
// program log. A list of any length so makes one box of bounded height,
// and the log keeps what the box leaves out.
class MessageList
{
public:
    static constexpr int kShownItems = 20;
    static constexpr int kLoggedItems = 10000;

    MessageList() = default;
    // Values from outside, each an item shown as written.
    static MessageList ofValues(const QStringList& values);

    void append(const MessageText& item) { m_items.append(item); }
    // A value from outside as an item of its own, shown as written.
    void appendValue(const QString& value);

    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }

    // The lead (none when empty), then the shown items one a line, then the
    // line that counts the others.
    MessageText lines(const MessageText& lead = MessageText()) const;
    // The shown items as an HTML list ("<ul>" ... "</ul>"), each between open
    // and close, the count of the others as its last entry.
    MessageText htmlList(const QString& open = QStringLiteral("<li>"), const QString& close = QStringLiteral("</li>")) const;
    // Writes the items the texts leave out into the log: one warning
    // "<topic> (N nicht angezeigt):" with one line each, kLoggedItems at
    // most (a million refused lines would swamp the log).
    void logUnshown(const QString& topic) const;

    // How many items the texts show: kShownItems at most, fewer when their
    // values would pass kShownValues (a text holds the markers %1 to %99;
    // the rest are the lead's and the count's).
    int shownCount() const;

private:
    static constexpr int kShownValues = 90;

    MessageText restLine() const;

    QList<MessageText> m_items;
};

} // namespace KvoServices
