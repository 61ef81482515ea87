#pragma once

#include <QString>

namespace ElsterAPI {

// An error of the ELSTER client: a code and the user's German text. An
// empty error (code 0, no text) means success.
class Error
{
public:
    enum Code {
        NoError = 0,
        // A notice record file (SteuerbescheidData::fromString).
        RecordLineMalformed = 610001,
        RecordUnreadableCharacters = 610002,
        RecordWithoutValues = 610003,
        RecordDuplicateNumber = 610004,
        RecordTooLarge = 610005,
    };

    Error() = default;
    Error(int code, const QString& text) : m_code(code), m_text(text) {}

    bool isEmpty() const { return m_code == NoError && m_text.isEmpty(); }
    int getCode() const { return m_code; }
    QString getText() const { return m_text; }
    void reset() { *this = Error(); }

    bool operator==(const Error& o) const { return m_code == o.m_code && m_text == o.m_text; }

private:
    int m_code = NoError;
    QString m_text;
};

// What the user is told about an error.
class ErrorInfo
{
public:
    explicit ErrorInfo(const QString& text = QString()) : m_text(text) {}
    QString getText() const { return m_text; }

private:
    QString m_text;
};

class ErrorHelper
{
public:
    // The error's user text; a general text for an error without one.
    static ErrorInfo getInfo(const Error& error);
};

} // namespace ElsterAPI
