#pragma once

#include <QString>

// What the user sees of an option that stands for a question the program
// may ask: the question and the box's title. The option's value is the state
// that suppresses the question ("don't ask again", vnOption::dontAskAgain):
// off by default, so the question is asked until the user turns it off.
// The question options are built into the option store (they always
// exist); this table is their one definition.
class vnOptionUI
{
public:
    vnOptionUI(const char* section, const char* key, const char* title, const char* question,
               const char* checkText = nullptr);

    QString getSection() const { return m_section; }
    QString getKey() const { return m_key; }
    QString getTitle() const { return m_title; }
    // The question, in the program's wording (text macros allowed).
    QString getQuestion() const { return m_question; }
    // The text of the box's "don't ask again" check box (text macros
    // allowed): the option's own, else the common one.
    QString getCheckText() const { return m_checkText.isEmpty() ? defaultCheckText() : m_checkText; }
    static QString defaultCheckText();

    // The option's UI; null for an option without one.
    static const vnOptionUI* find(const QString& key, const QString& section);
    // Every question option, for the option store's defaults.
    static const vnOptionUI* begin();
    static const vnOptionUI* end();

private:
    QString m_section;
    QString m_key;
    QString m_title;
    QString m_question;
    QString m_checkText;
};
