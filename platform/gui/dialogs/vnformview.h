#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class FormEditor;
class HintLabel;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class vnFormListView;
struct FieldDef;
struct FormItem;

// Shows the elements of a form and forwards the user's entries to its
// FormEditor: one row per field with its label, its entry widget (a line,
// a choice box, a check box or a text area by the field's type and
// choices), a help text and the hint of a failed check; headings, lists,
// HTML summaries and links in the order of the form. Rows whose condition
// fails are hidden; derived fields are read-only.
class vnFormView : public QWidget
{
    Q_OBJECT

public:
    // dialog: the dialog the view belongs to (the macros' context).
    vnFormView(FormEditor* editor, QObject* dialog, QWidget* parent = nullptr);

    // Shows the editor's texts anew (after storing or reverting).
    void refresh();
    // Shows the conditions, hints and summaries anew, keeping the widgets'
    // texts.
    void refreshState();

    // For tests and the dialog: the entry widget, the hint label and the
    // list of a field or list name.
    QWidget* entryWidget(const QString& field) const;
    QLabel* hintLabel(const QString& field) const;
    vnFormListView* listView(const QString& name) const;

protected:
    // A choice box without the focus passes the wheel on to the page, so that
    // scrolling the form never changes a choice by the way.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        const FieldDef* field = nullptr;
        QString name;
        QLabel* label = nullptr;
        QWidget* container = nullptr;
        QWidget* entry = nullptr;
        QLabel* note = nullptr;
        HintLabel* hint = nullptr;
        // An entry that may be refused as the user types keeps its hint's
        // place while it shows, so that a hint coming or going moves nothing
        // below it.
        bool reservesHint = false;
        // The hint's place is held while the user types in the entry.
        bool holdsHint = false;
    };

    void addItem(const FormItem& item);
    QGridLayout* currentGrid();
    void addRow(const FormItem& item);
    QWidget* makeEntry(Row& row);
    void showText(const Row& row);
    // While the user types in an entry, its hint keeps its place.
    void holdHintHeight(const QString& field, bool hold);
    QString expand(const QString& text, int deco) const;
    QLabel* makeHtmlLabel();
    int labelWidth() const;

    FormEditor* m_editor;
    QPointer<QObject> m_dialog;
    QVBoxLayout* m_layout;
    QGridLayout* m_grid = nullptr;
    QList<Row> m_rows;
    QList<QPair<QLabel*, QString>> m_summaries;
    QHash<QString, vnFormListView*> m_lists;
    bool m_showing = false;
};
