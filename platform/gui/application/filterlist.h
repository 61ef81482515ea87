#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace KVO {

// The file types a file dialog offers: entries of a description and name
// patterns, written as one filter text ("Falldateien (*.tolm2017);;...").
class filterList
{
public:
    void add(const QString& description, const QStringList& patterns);
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The dialog's filter text; empty without entries.
    QString getFilter() const;
    // Adds an entry made of a filter text (its entries' patterns joined)
    // that offers all of them at once; first puts it before the others.
    void erzeugeSummenElement(const QString& filter, bool first);
    // Whether a pattern of the entries is "*." followed by the suffix (case
    // as written).
    bool containsSuffix(const QString& suffix) const;
    // The name patterns of every entry, in order.
    QStringList patterns() const;

private:
    struct Entry
    {
        QString description;
        QStringList patterns;
    };
    QList<Entry> m_entries;
};

// The program's fixed file filters by number.
class fileFilter
{
public:
    // 35: the program's own VAT and trade-tax files of the last and this tax
    // year. An unknown number gives the empty text.
    static QString getFilter(int id, int);
};

} // namespace KVO

// Adds the case files of the mode (a PROGRAM_MODE bit) of this tax year, or
// of the year before (lastYear): "<description> <year> (*.<ending><year>)".
void vn_fillFiletypeByModeAndYear(KVO::filterList& filter, unsigned long mode, bool lastYear);
