/*
 * Counts the words of each help page, title and text apart, and ranks the pages for a query. Pages
 * and queries pass through the same words(), so they are compared in the same lower-case form. The
 * constructor fills the index; after a change of the pages rebuild() must run again before
 * search() can see it.
 */
#include "gui/help/helpindex.h"

#include "gui/help/helppages.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

namespace KVO {

namespace {

int occurrences(const QHash<QString, int>& words, const QString& word, bool wholeWords)
{
    if (wholeWords)
        return words.value(word);
    int count = 0;
    // A word beginning has no key of its own, so every word of the page is tested: "steuer" with
    // "steuer" twice and "steuerklasse" three times counts 5.
    for (auto it = words.constBegin(); it != words.constEnd(); ++it) {
        if (it.key().startsWith(word))
            count += it.value();
    }
    return count;
}

QHash<QString, int> counted(const QStringList& words)
{
    QHash<QString, int> counts;
    for (const QString& word : words)
        ++counts[word];
    return counts;
}

} // namespace

HelpIndex& HelpIndex::instance()
{
    static HelpIndex index(HelpPages::instance());
    return index;
}

HelpIndex::HelpIndex(const HelpPages& pages) : m_source(pages)
{
    rebuild();
}

int HelpIndex::rebuild()
{
    // Filled beside the old index, which still serves for the comparison, and put in its place at
    // the end. Pages that no longer exist drop out that way.
    QHash<QString, Entry> read;
    for (const QString& page : m_source.pages()) {
        Entry entry;
        entry.html = m_source.html(page);
        entry.title = m_source.title(page);
        // Making the text of a page costs most: a page read as before keeps its words.
        const auto known = m_pages.constFind(page);
        if (known != m_pages.constEnd() && known->html == entry.html && known->title == entry.title) {
            read.insert(page, *known);
            continue;
        }
        entry.words = counted(words(QTextDocumentFragment::fromHtml(entry.html).toPlainText()));
        entry.titleWords = counted(words(entry.title));
        read.insert(page, entry);
    }
    m_pages = read;
    return m_pages.size();
}

QStringList HelpIndex::words(const QString& text)
{
    // The Unicode option makes \w cover umlauts; without it "Einkünfte" would be split at the "ü".
    static const QRegularExpression separator(QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList list = text.toLower().split(separator, Qt::SkipEmptyParts);
    // Words of one character are dropped from pages and queries alike, so "§ 9 EStG" leaves only
    // "estg".
    list.erase(std::remove_if(list.begin(), list.end(), [](const QString& word) { return word.size() < 2; }),
               list.end());
    return list;
}

QVector<HelpIndex::Hit> HelpIndex::search(const QString& query, bool wholeWords,
                                          const std::function<bool(const QString&)>& filter) const
{
    const QStringList wanted = words(query);
    QVector<Hit> hits;
    if (wanted.isEmpty())
        return hits;
    for (auto it = m_pages.constBegin(); it != m_pages.constEnd(); ++it) {
        if (filter && !filter(it.key()))
            continue;
        int score = 0;
        for (const QString& word : wanted) {
            const int inTitle = occurrences(it->titleWords, word, wholeWords);
            const int inText = occurrences(it->words, word, wholeWords);
            // Every wanted word must occur in the title or the text. One missing word sets the
            // score back to 0, which leaves the page out.
            if (inTitle + inText == 0) {
                score = 0;
                break;
            }
            // A find in the title weighs ten times one in the text: once in the title and three
            // times in the text gives 13.
            score += 10 * inTitle + inText;
        }
        if (score > 0)
            hits.append({it.key(), it->title, score});
    }
    // The hash yields pages in no fixed order, so equal scores are ordered by title.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.score != b.score ? a.score > b.score : QString::localeAwareCompare(a.title, b.title) < 0;
    });
    return hits;
}

} // namespace KVO
