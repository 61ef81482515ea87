#pragma once

#include <QString>

// Command ids travel as plain numbers.
using KvoCommandID = unsigned long;

namespace KvoServices {

// The text argument of a command (a file name, a dialog path).
class StringCommandArg
{
public:
    StringCommandArg() = default;
    explicit StringCommandArg(const QString& text) : m_text(text) {}

    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace KvoServices
