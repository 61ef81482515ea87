#pragma once

#include "core/script/scriptvalue.h"

#include <QString>
#include <memory>

// The syntax tree of one script statement.
struct ScriptNode
{
    enum Kind { Constant, Name, Call, Not, Negate, Binary };
    enum Op { Or, And, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Plus, Minus, Times, Divide };

    Kind kind = Constant;
    ScriptValue value;   // Constant
    QString name;        // Name, Call
    QString args;        // Call: the raw text between the parentheses
    Op op = Or;          // Binary
    std::unique_ptr<ScriptNode> left, right; // Not and Negate use left
    int depth = 1;
};

// Parses a statement (syntax in core/script/README.md). On error returns null
// and sets error to a German message naming the position.
std::unique_ptr<ScriptNode> parseScript(const QString& statement, QString& error);
