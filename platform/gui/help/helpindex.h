#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

namespace KVO {

class HelpPages;

// The full-text index of the help: the words of every page's text and title,
// made in one pass over the pages on first use (the pages are few and
// compiled into the program, so a search never waits on a background job).
class HelpIndex
{
public:
    struct Hit
    {
        QString page;
        QString title;
        int score = 0;
    };

    // The program's index, built on first use.
    static HelpIndex& instance();
    explicit HelpIndex(const HelpPages& pages);

    // Reads every page anew (a page as before keeps its words); the number
    // of pages indexed.
    int rebuild();
    int pageCount() const { return m_pages.size(); }

    // The pages that hold every word of the query (letter case ignored; a
    // query word matches the beginning of a page's word unless wholeWords),
    // the best first: title hits count ten times, ties by title. Words of
    // one letter are left out; an empty query finds nothing. Only pages the
    // filter accepts (none: all) take part.
    QVector<Hit> search(const QString& query, bool wholeWords = false,
                        const std::function<bool(const QString& page)>& filter = {}) const;

    // The words of a text as the index keeps them.
    static QStringList words(const QString& text);

private:
    struct Entry
    {
        QString html;
        QString title;
        QHash<QString, int> words;
        QHash<QString, int> titleWords;
    };

    const HelpPages& m_source;
    QHash<QString, Entry> m_pages;
};

} // namespace KVO
