#pragma once

#include <QHash>
#include <QString>

// The product wording behind "$TR(key)" and vn_translate.
//
// Format of the table file (UTF-8): one entry per line, the key, a tab and the
// text. Blank lines and lines starting with "#" are ignored. In the text "\n"
// stands for a line feed, "\t" for a tab and "\\" for a backslash. Keys are
// compared exactly (capitals and blanks count). The program reads
// ":/texts/texts.tsv" (resources/texts/).
class TextTable
{
public:
    // The program's table, read on first use.
    static const TextTable& instance();

    // Reads table text; malformed lines are skipped and logged.
    static TextTable fromText(const QString& text, const QString& source);

    bool contains(const QString& key) const { return m_texts.contains(key); }
    QString text(const QString& key) const { return m_texts.value(key); }
    int size() const { return m_texts.size(); }

private:
    QHash<QString, QString> m_texts;
};
