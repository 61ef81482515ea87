#pragma once

#include "services/bescheidpruefung/wizards/bescheidpruefungtypes.h"
#include "widgets/accordion/accordion.h"
#include "widgets/accordion/accordionsimpleheader.h"
#include "widgets/accordion/accordionstate.h"
#include "widgets/label/kvolabel.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVector>

class BescheidVariable;

namespace KVO {

class AccordionPart;
class BescheidpruefungWizardData;
class OverviewButton;

// A deviation's values in the page's columns, painted by one widget: a
// page holds a header for each deviation, and a label per cell made each
// header several widgets to style and lay out. Painted as plain labels in a
// row would be: each amount right-aligned in a column of at least the
// amount width (wider for a longer text), the picture centred in the last
// column, the table rows' spacing around and between them.
class BescheidpruefungPruefWerte : public QWidget
{
    Q_OBJECT

public:
    BescheidpruefungPruefWerte(const QStringList& amounts, const QPixmap& picture, QWidget* parent = nullptr);

    const QStringList& amounts() const { return m_amounts; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Each amount's column width, for the current font.
    QVector<int> columnWidths() const;

    QStringList m_amounts;
    QPixmap m_picture;
    mutable QVector<int> m_widths;
};

// A line above the deviations (the column headers, the result's line),
// painted as the table row of the line labels below would be: its plain
// text wrapping in the first column, its values right-aligned in the page's
// columns and its picture centred in the last, the cells spaced as a
// table's, all in the label's font and colour (the page's sheet styles it
// as a label: padding, border, background, font). No text document to lay
// out for each size query.
class BescheidpruefungPruefZeile : public QLabel
{
    Q_OBJECT

public:
    BescheidpruefungPruefZeile(const QString& text, const QStringList& amounts, const QPixmap& picture,
                               QWidget* parent = nullptr);

    const QString& lineText() const { return m_text; }
    const QStringList& amounts() const { return m_amounts; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    // The columns' widths, the room they take right of the text (0 until
    // worked out) and the cells' height, for the current font.
    void updateColumns() const;
    int pictureHeight() const;
    int textIndent(bool measuring) const;
    // The label's size with the text wrapped to fit the width, or, below 0,
    // to a width of its choice.
    QSize sizeForWidth(int width) const;
    QRect textRect() const;

    QString m_text;
    QStringList m_amounts;
    QPixmap m_picture;
    mutable QVector<int> m_columns;
    mutable int m_valuesWidth = 0;
    mutable int m_cellHeight = 0;
};

// The header of a deviation: the title wraps and takes the room it needs,
// the values stand in the page's columns.
class BescheidpruefungPruefAccordionHeader : public AccordionSimpleHeader
{
    Q_OBJECT

public:
    BescheidpruefungPruefAccordionHeader(AccordionPart* part, QWidget* parent = nullptr);

    // The office's value, the program's and the difference (plain texts,
    // shown as written) in the page's amount columns, then the picture of
    // that name (none when empty).
    void setValues(const QStringList& amounts, const QString& iconName);
    const QStringList& values() const;

private:
    BescheidpruefungPruefWerte* m_values = nullptr;
};

// The content of a deviation: the possible reasons (reason texts of the
// check data), the office's comments, the input form behind the program's
// value and marking the point for an objection. Its frame flashes when the
// check jumps to an entry that is already open.
class BescheidpruefungPruefAccordionContent : public QFrame
{
    Q_OBJECT

public:
    BescheidpruefungPruefAccordionContent(const QString& variable, BescheidpruefungWizardData* data,
                                          const QString& title, QWidget* parent = nullptr);

    QString reasonText() const { return m_begruendung; }
    QString keyword() const { return m_schlagwort; }
    OverviewButton* einspruchButton() const { return m_einspruchButton; }

signals:
    void einspruchChanged();

public slots:
    void showFrameAnimation();
    void showFinanzamtKommentare();
    void openDialog();
    void doEinspruch();
    void updateEinspruchButtonText();
    void linkActivated(const QString& link);
    void doAnimation();

private:
    BescheidVariable* entry() const;
    void setFrameBrush(const QColor& color);

    QString m_variable;
    QString m_programmVariable;
    QString m_begruendung;
    QString m_schlagwort;
    BescheidpruefungWizardData* m_data;
    OverviewButton* m_einspruchButton = nullptr;
    int m_animationStep = 8;
    QColor m_frameColor;
};

// One deviation of the check page: the header shows title, office value,
// program value, difference and the evaluation's icon; the colour
// indicator is highlighted until the entry was opened once (a click on it
// toggles the read flag). Read flag and status live in the notice record.
class BescheidpruefungPruefAccordion : public Accordion
{
    Q_OBJECT

public:
    // Pixels of each amount column and of each gap between columns, shared
    // by every line of the check.
    static int amountColumnWidth() { return 100; }
    static int gapColumnWidth() { return 5; }

    BescheidpruefungPruefAccordion(const QString& variable, BescheidpruefungWizardData* data, const QString& title,
                                   const QString& finanzamt, const QString& programm, const QString& differenz,
                                   const QString& iconName, bool read, QWidget* parent = nullptr);

    QString getVariable() const { return m_variable; }
    QString getText() const { return m_title; }
    AccordionState state() const;
    // The read flag of the notice record; the indicator is highlighted
    // while it is not set.
    bool isRead();

    AccordionPart* part() const { return m_part; }
    BescheidpruefungPruefAccordionHeader* header() const { return m_header; }
    // Built on first use: when the part first opens or on this call.
    BescheidpruefungPruefAccordionContent* content() const;

signals:
    void einspruchChanged();
    void stateChanged(bool opened);

public slots:
    void setStateAnimated(KVO::AccordionState state);
    void showFrameAnimation();
    void markAsRead(KVO::AccordionState state);
    void toggleMarkAsRead();

private:
    BescheidVariable* entry() const;

    AccordionPart* m_part;
    BescheidpruefungPruefAccordionHeader* m_header;
    BescheidpruefungPruefAccordionContent* m_content = nullptr;
    QString m_variable;
    QString m_title;
    BescheidpruefungWizardData* m_data;
};

// The 16-pixel picture of an evaluation of that name (none when empty),
// cached: a page shows the same few many times.
QPixmap evaluationPicture(const QString& iconName);

// Whether a text of the check definition holds markup or entities: then it
// is shown as rich text, else plain.
bool isMarkup(const QString& text);

// A line's text from the check definition: plain unless it holds markup or
// entities, then rich text in bold.
void setLineText(QLabel& label, const QString& text);

// Writes the edited paragraphs of the objection editor back into the notice
// record: every point's objection is cleared first, then each point gets
// its sections' texts joined in order by the separator (blank ones left
// out), status 3 and the place of its first section, or, with nothing left,
// status 1 and no place. "Begin" and "End" become the letter's beginning
// and end.
void writeEinspruchAbsaetze(BescheidpruefungWizardData& data, const QVector<BescheidpruefungEinspruchAbsatz>& sections);

// The notice entry of a variable of the check data's notice record; null
// (logged as "Variable nicht gefunden") when the record lacks it, null
// silently without a record.
BescheidVariable* bescheidEntry(const BescheidpruefungWizardData* data, const QString& variable);

// What a deviation's notice entry says, whether its accordion is made yet
// or not: not read yet, marked for an objection, the program's value
// changed since filing.
bool isAbweichungUngelesen(const BescheidpruefungWizardData* data, const QString& variable);
bool isAbweichungVorgemerkt(const BescheidpruefungWizardData* data, const QString& variable);
bool isProgrammwertAbweichend(const BescheidpruefungWizardData* data, const QString& variable);

} // namespace KVO
