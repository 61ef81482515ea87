#pragma once

#include "bank/console.h"

#include <QStringList>

// A console for the tools' tests: answers secrets from a list and keeps what
// was printed.
class ScriptedConsole : public Console
{
public:
    QStringList secrets;
    QStringList printed;
    void print(const QString& text) override { printed << text; }
    QString readSecret(const QString&) override { return secrets.isEmpty() ? QString() : secrets.takeFirst(); }
};
