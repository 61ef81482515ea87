#include "kvoservices/message/messagelist.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"

#include <QTextDocument>
#include <QTextDocumentFragment>

namespace KvoServices {

namespace {

// The item as one log line. Plain wording without macros, as nearly every
// item is, takes its values directly: a list may have a million items.
QString plainText(const MessageText& item)
{
    const QString& wording = item.text();
    if (Qt::mightBeRichText(wording) || wording.contains(QLatin1Char('$')))
        return QTextDocumentFragment::fromHtml(messageHtml(item)).toPlainText();
    return vn_fillMarkers(wording, item.values());
}

} // namespace

MessageList MessageList::ofValues(const QStringList& values)
{
    MessageList list;
    for (const QString& value : values)
        list.appendValue(value);
    return list;
}

void MessageList::appendValue(const QString& value)
{
    m_items.append(MessageText(QStringLiteral("%1")).arg(value));
}

int MessageList::shownCount() const
{
    int shown = 0;
    int values = 0;
    for (const MessageText& item : m_items) {
        if (shown == kShownItems || values + item.values().size() > kShownValues)
            break;
        values += item.values().size();
        ++shown;
    }
    return shown;
}

MessageText MessageList::restLine() const
{
    return MessageText(QStringLiteral("… und %1 weitere (siehe Programmprotokoll)"))
        .arg(QString::number(size() - shownCount()));
}

MessageText MessageList::lines(const MessageText& lead) const
{
    MessageText text = lead;
    const int shown = shownCount();
    for (int i = 0; i < shown; ++i)
        text = text.followedBy(m_items.at(i));
    return shown < size() ? text.followedBy(restLine()) : text;
}

MessageText MessageList::htmlList(const QString& open, const QString& close) const
{
    MessageText text(QStringLiteral("<ul>"));
    const auto addEntry = [&text](const QString& before, const MessageText& entry, const QString& after) {
        text = text.followedBy(MessageText(before).followedBy(entry, QString()).followedBy(after, QString()), QString());
    };
    const int shown = shownCount();
    for (int i = 0; i < shown; ++i)
        addEntry(open, m_items.at(i), close);
    if (shown < size())
        addEntry(QStringLiteral("<li>"), restLine(), QStringLiteral("</li>"));
    return text.followedBy(MessageText(QStringLiteral("</ul>")), QString());
}

void MessageList::logUnshown(const QString& topic) const
{
    const int shown = shownCount();
    if (shown == size())
        return;
    // One entry for them all: lines alike would be thinned out as repeats.
    const int logged = qMin(size(), shown + kLoggedItems);
    QStringList lines;
    for (int i = shown; i < logged; ++i)
        lines.append(plainText(m_items.at(i)));
    if (logged < size())
        lines.append(QStringLiteral("… und %1 weitere, nicht protokolliert").arg(size() - logged));
    vn_logWarning(QStringLiteral("%1 (%2 nicht angezeigt):\n%3")
                      .arg(topic, QString::number(size() - shown), lines.join(QLatin1Char('\n'))));
}

} // namespace KvoServices
