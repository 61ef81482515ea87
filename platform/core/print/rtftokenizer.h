#pragma once

#include <QChar>
#include <QString>

// Reads the small RTF of the program's print texts and letters token by
// token: characters of text (a control symbol such as "\{" or "\\" gives
// its character), control words with their number ("\b0", "\fs20",
// "\u-4064"), and the braces of groups. Line breaks of the source are no
// text and are skipped; one blank after a control word belongs to it. A
// backslash at the very end is a control word without a name.
class RtfTokenizer
{
public:
    struct Token
    {
        enum Kind { Character, ControlWord, GroupStart, GroupEnd };
        Kind kind = Character;
        QChar character;
        QString word;
        // The number after the word as written: an optional "-", then digits.
        QString number;

        // The number; 0 and hasNumber false when there is none.
        int value(bool* hasNumber = nullptr) const { return number.toInt(hasNumber); }
    };

    explicit RtfTokenizer(const QString& text) : m_text(text) {}

    // The next token; false at the end of the text.
    bool next(Token& token);
    // Skips the next character of the source, whatever it is (the stand-in
    // character after "\u").
    void skipCharacter();

private:
    const QString m_text; // a shared copy: callers may pass a temporary
    int m_pos = 0;
};
