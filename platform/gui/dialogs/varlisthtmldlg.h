#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVector>

class QTextBrowser;
class Varlist;

namespace VarlistTreeWidget {

// One list the variable-list dialog shows: its label and its variables,
// taken when the root is made (so a root outlives the data it shows).
// valuesOnly leaves out variables without a value.
class VarlistTreeWidgetRoot
{
public:
    struct Entry
    {
        QString name;
        char type;  // a DatenTyp type letter
        QString value;
    };

    VarlistTreeWidgetRoot(const QString& name, bool valuesOnly) : m_name(name), m_valuesOnly(valuesOnly) {}
    // The variables of a list and of the lists below it, in the list's order.
    VarlistTreeWidgetRoot(const Varlist& list, const QString& name, bool valuesOnly);

    // One variable of a list made up by the caller (the value as display text).
    void add(const QString& name, char type, const QString& value);

    const QString& name() const { return m_name; }
    const QVector<Entry>& entries() const { return m_entries; }

private:
    QString m_name;
    bool m_valuesOnly;
    QVector<Entry> m_entries;
};

} // namespace VarlistTreeWidget

// The developer's read-only view of variable lists: per root a heading and a
// table of name, type and value (values shown as text, never as markup).
// The flag is not read.
class VarlistHtmlDlg : public QDialog
{
    Q_OBJECT

public:
    using Root = VarlistTreeWidget::VarlistTreeWidgetRoot;

    VarlistHtmlDlg(const QList<Root>& roots, QWidget* parent, bool flag);

    // New roots; shown after the next build.
    void setRoot(const QList<Root>& roots) { m_roots = roots; }
    void build();

    const QList<Root>& roots() const { return m_roots; }
    // The HTML the view shows.
    static QString html(const QList<Root>& roots);
    // The German word of a DatenTyp type letter.
    static QString typeName(char type);

private:
    QList<Root> m_roots;
    QTextBrowser* m_view;
};
