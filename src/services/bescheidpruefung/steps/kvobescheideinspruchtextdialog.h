#pragma once

#include "services/bescheidpruefung/wizards/bescheidpruefungtypes.h"
#include "widgets/accordion/accordionpart.h"
#include "widgets/dialog/kvodialog.h"

#include <QList>
#include <QTextEdit>
#include <QWidget>

class QPropertyAnimation;
class QTextCharFormat;
class QTextDocument;
class QVBoxLayout;
class vnSplitter;

namespace KVO {
class Accordion;
class Button;
class Label;
} // namespace KVO

// The left pane of the paragraph text dialog: heading, tool bar, editor.
class LeftSideWidget : public QWidget
{
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override { return QSize(281, 564); }
    QSize sizeHint() const override { return QSize(500, 724); }
};

// The right pane: the prepared reasons.
class RightSideWidget : public QWidget
{
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override { return QSize(500, 564); }
    QSize sizeHint() const override { return QSize(500, 724); }
};

// One prepared reason; it reports the mouse coming and going.
class kvoBescheidEinspruchTextDialogAccordionpart : public KVO::AccordionPart
{
    Q_OBJECT

public:
    using KVO::AccordionPart::AccordionPart;

signals:
    void entered();
    void left();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The header of a prepared reason: its title and the button "Einfügen",
// which fades in while the mouse is over the reason.
class kvoBescheidEinspruchTextDialogTemplateHeader : public QWidget
{
    Q_OBJECT

public:
    kvoBescheidEinspruchTextDialogTemplateHeader(KVO::AccordionPart* part, QWidget* parent = nullptr);

    void setText(const QString& title);
    QString text() const;

public slots:
    void fadeIn();
    void fadeOut();

signals:
    void clicked();

private:
    KVO::Label* m_title;
    QPropertyAnimation* m_animation;
};

// Edits the text of one paragraph of the objection letter: a rich-text
// editor with a tool bar on the left, the prepared reasons with "Einfügen"
// on the right. Placeholders, a "[" with the "]" that closes it (nested
// ones counted), are coloured as extra selections of the editor, never as
// part of the text. Texts and reasons hold case values already: they are
// shown and inserted as written, never expanded again. exec gives 1 after
// "Änderungen übernehmen", 0 when cancelled or closed.
class kvoBescheidEinspruchTextDialog : public KVO::Dialog
{
    Q_OBJECT

public:
    static const QString kGeometryName;
    static const QString kSplitterSizeOption;

    explicit kvoBescheidEinspruchTextDialog(QWidget* parent = nullptr);
    ~kvoBescheidEinspruchTextDialog() override;

    void setVorlagen(const KVO::BescheidpruefungVorlagen& templates);
    void setUeberschrift(const QString& heading);
    void setText(const QString& html);
    QString text() const;
    void setVorlagenTitel(const QString& title);

    // Rule P1: the marks of the placeholders that open from `from` on and
    // close before `to`, appended to the given list. An unclosed "[" ends
    // the search.
    static QList<QTextEdit::ExtraSelection> findPlaceholderSelections(QTextDocument* document, int from, int to,
                                                                      const QList<QTextEdit::ExtraSelection>& list);
    // The position of the "]" that closes the "[" at the position; -1 none.
    static int findClosingBracket(const QTextDocument* document, int open);
    // Rule P4: the text with each placeholder in
    // <font color="$COLOR(BASECOLOR_BLUE)">...</font>, nested ones too.
    static QString markPlaceholdersHtml(const QString& text);
    // The same with the colour's opening tag given.
    static QString markPlaceholdersHtml(const QString& text, const QString& openTag);
    // The index of the "]" that closes the "[" at the index; -1 none.
    static int findClosingBracketInText(const QString& text, int open);
    // The extra selection that colours the range as a placeholder.
    static QTextEdit::ExtraSelection placeholderMark(QTextDocument* document, int from, int to);
    // A reason as the plain text that is shown and inserted: the reasons of
    // the program's letters are HTML paragraphs, taken as their text; plain
    // text stays as written.
    static QString plainVorlage(const QString& text);
    // The style sheet of the objection editor and this dialog, expanded.
    static QString styleSheetText();
    // The window of the objection editor and this dialog: closable,
    // resizable, window-modal; the column, without margins and spacing, of
    // the content widget it gets (the column's parent).
    static QVBoxLayout* createWindowContent(KVO::Dialog* dialog);
    // Their start size: 1000 wide, 800 high or the height the screen has.
    static void resizeToStartSize(QWidget* dialog);

    // Rule P2: inserts a reason's text as plain text at the cursor and
    // marks its placeholders.
    void insertVorlage(const QString& text);
    // Rule P3: drops the marks of placeholders the user has overwritten.
    void prunePlaceholderMarks();
    // Merges the format into the selection, or into the word the cursor
    // stands strictly inside, and into the format typed next.
    void mergeFormat(const QTextCharFormat& format);

    QTextEdit* editor() const { return m_editor; }
    KVO::Label* ueberschriftLabel() const { return m_ueberschrift; }
    KVO::Label* vorlagenTitelLabel() const { return m_vorlagenTitel; }
    KVO::Accordion* accordion() const { return m_accordion; }
    KVO::Button* boldButton() const { return m_bold; }
    KVO::Button* pasteButton() const { return m_paste; }
    vnSplitter* splitter() const { return m_splitter; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createLeftSide();
    QWidget* createRightSide();
    QWidget* createToolBar(QWidget* parent);
    QWidget* createButtonRow(QWidget* parent);
    void updatePasteButton();
    void updateFormatButtons(const QTextCharFormat& format);

    KVO::Label* m_ueberschrift = nullptr;
    KVO::Label* m_vorlagenTitel = nullptr;
    KVO::Accordion* m_accordion = nullptr;
    QTextEdit* m_editor = nullptr;
    KVO::Button* m_undo = nullptr;
    KVO::Button* m_redo = nullptr;
    KVO::Button* m_bold = nullptr;
    KVO::Button* m_italic = nullptr;
    KVO::Button* m_underline = nullptr;
    KVO::Button* m_copy = nullptr;
    KVO::Button* m_cut = nullptr;
    KVO::Button* m_paste = nullptr;
    vnSplitter* m_splitter = nullptr;
    QWidget* m_toolBar = nullptr;
    QWidget* m_buttonRow = nullptr;
    QWidget* m_rightInner = nullptr;
};
