#pragma once

#include <QString>
#include <QStringList>

namespace KvoServices {

// The text of a message box: the program's own wording (text macros such as
// "$TR(...)", HTML or plain text) and the values for its markers %1, %2 ...
// A value (file name, path, case value, peer or server text) is shown as
// written: escaped once for HTML, never expanded as a macro, never read as
// HTML. Insert such values only this way, never with QString::arg.
class MessageText
{
public:
    MessageText() = default;
    MessageText(const QString& text) : m_text(text) {}
    MessageText(const char* text) : m_text(QString::fromUtf8(text)) {}

    // The text with one more value for the next marker.
    MessageText arg(const QString& value) const
    {
        MessageText filled(*this);
        filled.m_values.append(value);
        return filled;
    }

    // The text with a last line naming the file (as a value, with the
    // system's separators); the text alone when the path is empty.
    MessageText withFileName(const QString& path) const;
    // This text, the separator (a line break: "\n"), then the other one
    // (its markers numbered on after this text's values); the other one
    // alone when this text is empty.
    MessageText followedBy(const MessageText& next, const QString& separator = QStringLiteral("\n")) const;

    const QString& text() const { return m_text; }
    const QStringList& values() const { return m_values; }

private:
    QString m_text;
    QStringList m_values;
};

// Expands the text macros of a user text ("$TR(...)", "$IF(...)" ...).
QString expandMessageMacros(const QString& text);

// The text as a message box shows it: macros expanded, then HTML (plain text
// is escaped), a line break "\n" becomes "<br>", and the values go into their
// markers as literals.
QString messageHtml(const MessageText& text);


} // namespace KvoServices
