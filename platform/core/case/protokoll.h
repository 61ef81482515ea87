#pragma once

#include <QList>
#include <QString>

// The case's protocol: steps the program noted while the case was worked on
// (which program mode chose it, what the theme filter stored), each an action
// code, a value and a text. Saved with the case (table "protocol",
// casefileformat.h).
class Protokoll_
{
public:
    struct Entry
    {
        int action = 0;
        int value = 0;
        QString text;

        bool operator==(const Entry& o) const { return action == o.action && value == o.value && text == o.text; }
    };

    void Add(int action, int value, const QString& text) { m_entries.append({action, value, text}); }
    void ClearAll() { m_entries.clear(); }
    const QList<Entry>& entries() const { return m_entries; }
    void setEntries(const QList<Entry>& entries) { m_entries = entries; }

    // The theme filter was noted with this value (action 903); *text gets
    // the text of the last such entry.
    bool isThemefilterCalled(int value, QString* text = nullptr) const;

private:
    QList<Entry> m_entries;
};
