#pragma once

#include <QString>
#include <exception>

// The core library's error exception: an error code and a German text for
// the user. Thrown by the platform's links to other programs.
class vnErrorException : public std::exception
{
public:
    vnErrorException(int errorCode, const QString& text) : m_errorCode(errorCode), m_text(text), m_what(text.toUtf8()) {}

    int errorCode() const { return m_errorCode; }
    QString text() const { return m_text; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_errorCode;
    QString m_text;
    QByteArray m_what;
};
