#pragma once

#include "services/bescheidpruefung/steps/bescheidpruefungprintline.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungtypes.h"
#include "widgets/label/kvolabel.h"

#include <QDomElement>
#include <QList>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace KVO {

class BescheidpruefungDefinition;
class BescheidpruefungPruefAccordion;
class BescheidpruefungWizardData;
struct BescheidpruefungLineValues;

// The title of a title group: shown while one of the group's deviations is.
class BescheidpruefungPruefwidgetTitlegroupTitle : public Label
{
    Q_OBJECT

public:
    using Label::Label;

    void addGroupWidget(QWidget* widget) { m_widgets.append(widget); }
    void updateVisibility();

private:
    QList<QPointer<QWidget>> m_widgets;
};

// One page of the comparison of the notice with the program's result, built
// once from the check definition (BescheidpruefungDefinition): label lines
// and one accordion per deviation. Filters: 0 every deviation ("Relevante
// Abweichungen"), 1 unread ones, 2 read ones, 3 everything with label lines
// and sums ("Alles"); with alleAlsZeilen every line is a label line. It
// collects the printable lines for the comparison printout.
class BescheidpruefungPruefwidget : public QWidget
{
    Q_OBJECT

public:
    enum Filter { Relevant = 0, Ungeprueft = 1, Geprueft = 2, Alles = 3 };

    BescheidpruefungPruefwidget(int filterModus, BescheidpruefungWizardData* data, bool alleAlsZeilen,
                                QWidget* parent = nullptr);
    ~BescheidpruefungPruefwidget() override;

    int getFilterModus() const { return m_filterModus; }
    // Shows and hides the accordions by their read state (filters 1 and 2).
    void applyFilterModus();
    BescheidpruefungPunkte getEinspruchPunkte() const;
    BescheidpruefungPunkte getUngepruefteAbweichungen() const;
    BescheidpruefungPunkte getGeaenderteProgrammwerte() const;

    const QVector<BescheidpruefungPrintLine>& printLines() const { return m_printLines; }
    QList<BescheidpruefungPruefAccordion*> accordions() const;
    // Every row made.
    QWidget* contentWidget() const
    {
        makeAllRows();
        return m_content;
    }
    BescheidpruefungWizardData* data() const { return m_data; }

signals:
    void einspruchChanged();

public slots:
    void showAccordion(const QString& variable);
    void print();
    void closeOtherAccordions(bool opened);

private:
    void buildFromXml();
    // Why the page lists no value (the notice holds none the program
    // compares, or none matches the page's filter); empty when it lists one.
    QString emptyNote() const;
    void createMainTitleGroup(const QDomElement& element);
    void createMainTitle(const QDomElement& element, QVBoxLayout* layout);
    void createTitle(const QDomElement& element, QVBoxLayout* layout);
    // A line above the deviations with its values and evaluation picture in
    // the page's columns: a painted row, or with markup in its text a
    // rich-text table row.
    QLabel* columnRow(const BescheidpruefungLineValues& values);
    void createLine(const QDomElement& element);
    void createTitleGroup(const QDomElement& element);
    bool isDeviation(const BescheidpruefungLineValues& values) const;
    BescheidpruefungPruefAccordion* createAccordion(const BescheidpruefungLineValues& values);
    Label* createLabelLine(const BescheidpruefungLineValues& values, bool bold, QWidget* parent);
    void addPrintLine(int kind, const BescheidpruefungLineValues& values);
    void setTestTip(QWidget* widget, const QString& variable) const;
    // (variable, title) of the deviations for which the query holds, in page order.
    BescheidpruefungPunkte pointsWhere(bool (*holds)(const BescheidpruefungWizardData*, const QString&)) const;

    // Rows past the first screen are made after the page is first painted,
    // a screenful a turn; what needs every row makes the rest at once.
    // A row goes into the layout now or, queued, later: in the page's own
    // layout it keeps its place by a layout of its own.
    void placeRow(QVBoxLayout* layout, std::function<QWidget*()> make);
    // Runs once the rows placed so far are made.
    void afterRows(std::function<void()> action);
    void makeRows(int count) const;
    void makeAllRows() const;
    void scheduleRows();
    int firstScreenRows() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int m_filterModus;
    BescheidpruefungWizardData* m_data;
    bool m_alleAlsZeilen;
    std::unique_ptr<BescheidpruefungDefinition> m_definition;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QScrollArea* m_scrollArea;
    QVector<BescheidpruefungPrintLine> m_printLines;
    int m_rowsPerTurn = 0;
    mutable std::deque<std::function<void()>> m_pendingRows;
    bool m_rowsScheduled = false;
};

} // namespace KVO
