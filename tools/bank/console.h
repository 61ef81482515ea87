#pragma once

#include <QString>

// Where the commands talk to the user: a terminal, or a script in tests.
class Console
{
public:
    virtual ~Console() = default;
    virtual void print(const QString& text) = 0;
    // Asks for a secret (PIN, password) without showing it; empty at the end of input.
    virtual QString readSecret(const QString& prompt) = 0;
};

// The terminal: secrets are typed without echo; from a pipe they are read
// line by line. Never from the command line.
class TerminalConsole : public Console
{
public:
    void print(const QString& text) override;
    QString readSecret(const QString& prompt) override;
};
