/*
 * Splits the text into tokens in one forward pass: each call of next() goes on at m_pos, and
 * skipCharacter() moves the same position, so it must be called right after the token it belongs
 * to.
 */
#include "core/print/rtftokenizer.h"

bool RtfTokenizer::next(Token& token)
{
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos++);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        // Callers may reuse one token, so the word and number of the call before must go.
        token = Token();
        if (c == QLatin1Char('{')) {
            token.kind = Token::GroupStart;
            return true;
        }
        if (c == QLatin1Char('}')) {
            token.kind = Token::GroupEnd;
            return true;
        }
        if (c != QLatin1Char('\\')) {
            token.character = c;
            return true;
        }
        if (m_pos < m_text.size() && !m_text.at(m_pos).isLetter()) {
            token.character = m_text.at(m_pos++);
            return true;
        }
        token.kind = Token::ControlWord;
        const int wordStart = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isLetter())
            ++m_pos;
        token.word = m_text.mid(wordStart, m_pos - wordStart);
        const int numberStart = m_pos;
        // A "-" without digits is taken too; value() then gives 0 and hasNumber false.
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('-'))
            ++m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
            ++m_pos;
        token.number = m_text.mid(numberStart, m_pos - numberStart);
        // In "\fs20  A" the first blank ends the number and the second is text.
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char(' '))
            ++m_pos;
        return true;
    }
    return false;
}

void RtfTokenizer::skipCharacter()
{
    if (m_pos < m_text.size())
        ++m_pos;
}
