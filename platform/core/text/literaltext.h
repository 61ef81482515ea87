#pragma once

#include <QString>
#include <functional>

// Literal text inside a macro expansion.
//
// Values from the case, the user or outside sources must never be read as
// macro or script text. While an expansion runs, such a value is kept in a
// table and the text only carries a placeholder: U+E000, the decimal number
// of the entry, U+E001. The scanners never look into a placeholder and argument
// separators never see the value's commas, semicolons or parentheses; the
// script tokenizer reads a placeholder as one text operand. When the outermost
// expansion ends, every placeholder is replaced by its value, escaped for the
// output form. The table lives as long as the outermost expansion.
namespace LiteralText {

constexpr char16_t kOpen = 0xE000;
constexpr char16_t kClose = 0xE001;

// Opens the placeholder table for the outermost expansion; nested scopes share
// it. Only the outermost scope clears it when it ends.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    bool isOutermost() const { return m_outermost; }

private:
    bool m_outermost;
};

bool isActive();

// The placeholder for a raw value (the empty text for an empty value). A value
// that itself holds placeholders is resolved first, so placeholders never nest.
// Outside a scope there is no table: the value comes back unchanged, which is
// only right for text that is not expanded any further.
QString protect(const QString& raw);

// Replaces every placeholder by its raw value (for computations on the text).
QString resolve(const QString& text);

// Replaces every placeholder by its value passed through escape.
QString materialize(const QString& text, const std::function<QString(const QString&)>& escape);

// When a placeholder starts at pos: its raw value and the index after it.
bool readPlaceholder(const QString& text, int pos, QString& raw, int& end);

// Removes the placeholder marks from text that enters an expansion from
// outside, so foreign text cannot name a table entry.
QString sanitize(const QString& text);

bool containsPlaceholder(const QString& text);

} // namespace LiteralText
