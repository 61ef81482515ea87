#pragma once

#include <QString>
#include <QStringList>

class DatenBase;

// Errors of one parse context. In check mode (a definition check) the callers
// record their findings here instead of writing them to the log; the engines
// record parse and evaluation errors here in every mode.
class ErrorString
{
public:
    bool isCheckError() const { return m_checkMode; }
    void setCheckError(bool on) { m_checkMode = on; }

    // Records the arguments the error is about followed by the text, e.g.
    // makeError(nullptr, "X", " unbekannt bei getSteuer").
    void makeError(DatenBase* db, const QString& args, const QString& text);

    bool hasError() const { return !m_errors.isEmpty(); }
    const QStringList& errors() const { return m_errors; }
    // All errors, one per line.
    QString text() const { return m_errors.join(QLatin1Char('\n')); }
    void clear() { m_errors.clear(); }

private:
    bool m_checkMode = false;
    QStringList m_errors;
};
