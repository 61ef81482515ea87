#pragma once

#include "core/script/scriptvalue.h"

#include <QString>
#include <memory>
#include <vector>

// The syntax tree of one script statement.
struct ScriptNode
{
    enum Kind { Constant, Name, Call, Not, Negate, Binary };
    enum Op { Or, And, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Plus, Minus, Times, Divide };

    Kind kind = Constant;
    ScriptValue value;   // Constant
    QString name;        // Name, Call
    QString args;        // Call: the raw text between the parentheses
    // Binary: operands[0] ops[0] operands[1] ops[1] ... grouped from the left;
    // a flat chain is one node, so its length does not add to the depth.
    std::vector<Op> ops;
    std::vector<std::unique_ptr<ScriptNode>> operands; // Not and Negate: one
    int depth = 1;
};

// Parses a statement (syntax in core/script/README.md). On error returns null
// and sets error to a German message naming the position.
std::unique_ptr<ScriptNode> parseScript(const QString& statement, QString& error);
