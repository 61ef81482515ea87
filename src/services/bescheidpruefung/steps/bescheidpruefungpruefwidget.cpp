/*
 * Turns the XML check definition into a scrolling page of rows and, in step with it, a list of
 * print lines. The constructor runs the whole definition once: the print lines are complete when
 * it returns, while rows beyond the first screen wait as closures in a queue. The first paint of
 * the content starts a timer that works the queue off in batches; methods that need the widgets
 * themselves empty it at once. Queries about deviations read the print lines and ask the wizard
 * data for the current state, so they can run without forcing the remaining rows.
 */
#include "services/bescheidpruefung/steps/bescheidpruefungpruefwidget.h"

#include "core/params/testmode.h"
#include "elster/notices/bds003.h"
#include "gui/style/styleresource.h"
#include "services/bescheidpruefung/steps/bescheidpruefungdefinition.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefaccordion.h"
#include "services/bescheidpruefung/steps/bescheidpruefungvergleichdruck.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace KVO {

namespace {

const QString kStyleSheet = QStringLiteral("kvo://%1/TXT/BESCHEIDPRUEFUNGPRUEFWIDGET_CSS");

// A line of the page: the label (definition HTML, expanded once), three
// value columns (plain values, escaped here) and the last column (HTML).
QString rowHtml(const QString& text, const BescheidpruefungLineValues& values, bool bold, const QString& last)
{
    const auto cell = [bold](const QString& html) { return bold ? QStringLiteral("<b>%1</b>").arg(html) : html; };
    const QString amount = QString::number(BescheidpruefungPruefAccordion::amountColumnWidth());
    const QString gap = QStringLiteral("<td width=\"%1\"></td>").arg(BescheidpruefungPruefAccordion::gapColumnWidth());
    QString html = QStringLiteral("<table width=\"100%\"><tr><td>") + cell(text) + QStringLiteral("</td>");
    // Values are appended after arg() has filled in the width, so a "%1" inside a value is not
    // taken for a placeholder.
    for (const QString& value : {values.finanzamt, values.programm, values.differenz})
        html += gap + QStringLiteral("<td width=\"%1\" align=\"right\">").arg(amount) + cell(value.toHtmlEscaped())
                + QStringLiteral("</td>");
    // Each row is a table of its own, so the last column keeps its 36 pixels even when empty;
    // otherwise the amounts would not line up from row to row.
    html += gap + QStringLiteral("<td width=\"36\" align=\"center\">") + last + QStringLiteral("</td></tr></table>");
    return html;
}

} // namespace

// A widget deleted meanwhile reads as null and counts as not shown, and a title without widgets
// hides itself. The test is isHidden() because isVisible() is false for every row as long as the
// page itself is not on screen.
void BescheidpruefungPruefwidgetTitlegroupTitle::updateVisibility()
{
    bool visible = false;
    for (const QPointer<QWidget>& widget : m_widgets)
        visible = visible || (widget && !widget->isHidden());
    setVisible(visible);
}

BescheidpruefungPruefwidget::BescheidpruefungPruefwidget(int filterModus, BescheidpruefungWizardData* data,
                                                         bool alleAlsZeilen, QWidget* parent)
    : QWidget(parent), m_filterModus(filterModus), m_data(data), m_alleAlsZeilen(alleAlsZeilen),
      m_scrollArea(new QScrollArea(this))
{
    setObjectName(QStringLiteral("BescheidpruefungPruefwidget"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    // A permanent bar keeps the viewport's width, and with it the columns, from shifting when
    // queued rows lengthen the page.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->verticalScrollBar()->setProperty("DRAWHINT_NOPAINT_DISABLED", true);
    auto* layout = new QVBoxLayout(this);
#ifdef Q_OS_MACOS
    layout->setContentsMargins(20, 0, 20, 0);
#else
    layout->setContentsMargins(20, 0, 0, 0);
#endif
    layout->addWidget(m_scrollArea, 1);

    // The sheet is set before the rows are built, so they take it up as they are made; a sheet
    // already on the widget is kept in front of it.
    const QString addition = kvo_styleSheet(kStyleSheet.arg(QStringLiteral("fstyle118")));
    setStyleSheet(styleSheet().isEmpty() ? addition : styleSheet() + QStringLiteral(" \n") + addition);
    buildFromXml();
}

BescheidpruefungPruefwidget::~BescheidpruefungPruefwidget() = default;

void BescheidpruefungPruefwidget::buildFromXml()
{
    // takeWidget() hands ownership back to the caller, hence the delete. The queue is cleared with
    // it, because its closures hold pointers to layouts of the old content.
    if (m_content)
        delete m_scrollArea->takeWidget();
    m_pendingRows.clear();
    m_rowsPerTurn = firstScreenRows();
    // In its scroll area before it is filled: its widgets are styled once,
    // where they are made, not again when the content moves in.
    m_content = new QWidget;
    m_content->installEventFilter(this);
    m_scrollArea->setWidget(m_content);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    // placeRow() counts these lines to decide whether a row is made now or queued, so the list
    // must be empty before the first row.
    m_printLines.clear();
    QDomDocument document;
    const QDomElement root = BescheidpruefungDefinition::readRoot(document);
    m_definition = std::make_unique<BescheidpruefungDefinition>(m_data);
    // Children are handled in document order, so a condition group is read before the elements
    // that follow it. Queued rows keep copies of the line values and do not refer back to this
    // local document.
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("maintitlegroup")) {
            createMainTitleGroup(child);
        } else if (tag == QLatin1String("titlegroup")) {
            createTitleGroup(child);
        } else if (tag == QLatin1String("line")) {
            createLine(child);
        } else if (tag == QLatin1String("conditiongroups")) {
            const QDomNodeList groups = child.elementsByTagName(QStringLiteral("conditiongroup"));
            for (int i = 0; i < groups.size(); ++i)
                m_definition->readConditionGroups(groups.item(i).toElement());
        }
    }
    // Must follow the loop, as the note depends on the collected print lines. Queued rows count as
    // well, since their print lines are added at once.
    if (const QString why = emptyNote(); !why.isEmpty()) {
        auto* note = new Label(why, m_content);
        note->setWordWrap(true);
        note->setObjectName(QStringLiteral("bescheidpruefwidgetEmpty"));
        m_contentLayout->addWidget(note);
    }
    m_contentLayout->addSpacing(10);
    m_contentLayout->addStretch(1);
}

int BescheidpruefungPruefwidget::firstScreenRows() const
{
    // A row is at least a line of text and the header's margins high.
    const QScreen* shownOn = screen();
    // With a screen 1080 high and a font height of 16, this gives 1080 / 28 + 1 = 39 rows. The
    // window's height counts if it is larger, or if there is no screen. The added 1 keeps the
    // result above zero, without which makeRows() would never shorten the queue.
    const int height = qMax(shownOn ? shownOn->availableGeometry().height() : 0, window()->height());
    return height / (fontMetrics().height() + 12) + 1;
}

void BescheidpruefungPruefwidget::placeRow(QVBoxLayout* layout, std::function<QWidget*()> make)
{
    // The print lines stand in for the number of rows so far: with 39 rows per turn, a row is made
    // directly while at most 38 lines are listed. Once one row is queued, the later ones are
    // queued too, so they cannot overtake it.
    if (m_pendingRows.empty() && m_printLines.size() < m_rowsPerTurn) {
        layout->addWidget(make());
        return;
    }
    // addWidget() appends at the end, so a late row put straight into the page's layout would land
    // below the closing stretch. The empty layout holds its place. A group's layout needs none,
    // because its rows are queued in the order they are shown.
    if (layout == m_contentLayout) {
        auto* place = new QVBoxLayout;
        place->setContentsMargins(0, 0, 0, 0);
        m_contentLayout->addLayout(place);
        layout = place;
    }
    m_pendingRows.push_back([layout, make = std::move(make)] { layout->addWidget(make()); });
}

// The queue is worked off from the front, so an action put at its end runs after the rows placed
// before it. With nothing queued those rows exist already and the action runs immediately.
void BescheidpruefungPruefwidget::afterRows(std::function<void()> action)
{
    if (m_pendingRows.empty())
        action();
    else
        m_pendingRows.push_back(std::move(action));
}

// Const because read-only queries must be able to finish the page; the queue is mutable for that
// reason. Actions from afterRows() use up the count like rows.
void BescheidpruefungPruefwidget::makeRows(int count) const
{
    for (; count > 0 && !m_pendingRows.empty(); --count) {
        // Taken off the queue before it runs, so that a nested call cannot run the same entry
        // again.
        const std::function<void()> make = std::move(m_pendingRows.front());
        m_pendingRows.pop_front();
        make();
    }
}

void BescheidpruefungPruefwidget::makeAllRows() const
{
    makeRows(int(m_pendingRows.size()));
}

void BescheidpruefungPruefwidget::scheduleRows()
{
    // The flag allows one outstanding timer, however often the content is repainted.
    if (m_rowsScheduled || m_pendingRows.empty())
        return;
    m_rowsScheduled = true;
    // A zero timer returns to the event loop between batches, so the page stays responsive. The
    // chain ends when the queue is empty, including when makeAllRows() has emptied it in the
    // meantime. With this as context object, the timer does nothing once the widget is gone.
    QTimer::singleShot(0, this, [this] {
        m_rowsScheduled = false;
        makeRows(m_rowsPerTurn);
        scheduleRows();
    });
}

bool BescheidpruefungPruefwidget::eventFilter(QObject* watched, QEvent* event)
{
    // The first screen is painted before the rows below it are made.
    if (watched == m_content && event->type() == QEvent::Paint)
        scheduleRows();
    return QWidget::eventFilter(watched, event);
}

// Main titles and group titles alone do not count as content; one line of another kind is enough
// for an empty result, which means that no note is shown.
QString BescheidpruefungPruefwidget::emptyNote() const
{
    for (const BescheidpruefungPrintLine& line : m_printLines) {
        if (line.kind != BescheidpruefungPrintLine::MainTitle && line.kind != BescheidpruefungPrintLine::GroupTitle
            && line.kind != BescheidpruefungPrintLine::None)
            return QString();
    }
    const Bds003_* record = m_data ? m_data->getBescheidDatenBase() : nullptr;
    const QList<BescheidVariable*> entries = record ? record->entries() : QList<BescheidVariable*>();
    // A notice without any value is reported as such whatever the filter is. The texts per filter
    // below therefore imply that the notice does hold values.
    const bool anyValue = std::any_of(entries.begin(), entries.end(),
                                      [](const BescheidVariable* entry) { return entry->isVorhanden(); });
    if (!anyValue)
        return QStringLiteral("Der Bescheid enthält keinen Wert, den das Programm mit seiner Berechnung vergleichen "
                              "kann.");
    switch (m_filterModus) {
    case Relevant: return QStringLiteral("Der Bescheid weicht in keinem Wert relevant von der Berechnung des Programms ab.");
    case Ungeprueft: return QStringLiteral("Es gibt keine Abweichung, die Sie noch nicht geprüft haben.");
    case Geprueft: return QStringLiteral("Sie haben noch keine Abweichung als geprüft markiert.");
    default: return QStringLiteral("Der Bescheid enthält keinen Wert, den das Programm mit seiner Berechnung "
                                   "vergleichen kann.");
    }
}

void BescheidpruefungPruefwidget::setTestTip(QWidget* widget, const QString& variable) const
{
    // Tests one bit: flags of 4 or 6 show the tip, flags of 3 do not.
    if (vn_getTestFlags() & 4)
        widget->setToolTip(QStringLiteral("TF4: ") + variable);
}

void BescheidpruefungPruefwidget::addPrintLine(int kind, const BescheidpruefungLineValues& values)
{
    BescheidpruefungPrintLine line;
    line.kind = kind;
    // Only deviations carry their variable; pointsWhere() uses it to ask for their state.
    if (kind == BescheidpruefungPrintLine::GroupDeviation || kind == BescheidpruefungPrintLine::Deviation)
        line.variable = values.variable;
    line.text = values.text;
    // A group title is printed without amounts, like its row on screen. The group's amounts go
    // into the sum line instead.
    if (kind != BescheidpruefungPrintLine::GroupTitle) {
        line.finanzamt = values.finanzamt;
        line.programm = values.programm;
        line.differenz = values.differenz;
    }
    m_printLines.append(line);
}

void BescheidpruefungPruefwidget::createMainTitleGroup(const QDomElement& element)
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A line of another style is passed over. These rows do not go through placeRow(); they are
    // made at once.
    for (QDomElement line = element.firstChildElement(QStringLiteral("line")); !line.isNull();
         line = line.nextSiblingElement(QStringLiteral("line"))) {
        const QString style = line.attribute(QStringLiteral("style"));
        if (style == QLatin1String("maintitle"))
            createMainTitle(line, layout);
        else if (style == QLatin1String("title"))
            createTitle(line, layout);
    }
    m_contentLayout->addLayout(layout);
}

void BescheidpruefungPruefwidget::createMainTitle(const QDomElement& element, QVBoxLayout* layout)
{
    // Starts as false, so the title is left out unless the condition check turns it on.
    bool shown = false;
    m_definition->readAndCheckCondition(element, shown);
    if (!shown)
        return;
    BescheidpruefungLineValues values;
    m_definition->readTextElem(element, QStringLiteral("text"), values.text, true);
    // The column headers are the definition's own, plain texts in the columns.
    QString finanzamt;
    QString programm;
    QString differenz;
    m_definition->readTextElem(element, QStringLiteral("finanzamt"), finanzamt, true);
    m_definition->readTextElem(element, QStringLiteral("programm"), programm, true);
    m_definition->readTextElem(element, QStringLiteral("differenz"), differenz, true);
    values.finanzamt = finanzamt;
    values.programm = programm;
    values.differenz = differenz;
    QLabel* label = columnRow(values);
    label->setObjectName(QStringLiteral("bescheidpruefwidgetMaintitle"));
    layout->addWidget(label);
    addPrintLine(BescheidpruefungPrintLine::MainTitle, values);
}

QLabel* BescheidpruefungPruefwidget::columnRow(const BescheidpruefungLineValues& values)
{
    // Markup in the text needs a text document: then the row is the table
    // the painted row stands for.
    if (isMarkup(values.text)) {
        auto* label = new Label(rowHtml(values.text, values, true, values.icon), m_content);
        label->setWordWrap(true);
        return label;
    }
    return new BescheidpruefungPruefZeile(values.text, {values.finanzamt, values.programm, values.differenz},
                                          evaluationPicture(values.iconName), m_content);
}

void BescheidpruefungPruefwidget::createTitle(const QDomElement& element, QVBoxLayout* layout)
{
    BescheidpruefungLineValues values;
    if (!m_definition->getTitleValues(element, values))
        return;
    QLabel* label = columnRow(values);
    label->setObjectName(QStringLiteral("bescheidpruefwidgetTitle"));
    setTestTip(label, values.variable);
    layout->addWidget(label);
    // Done after the label is made: runs of white space and line breaks collapse to single blanks
    // in the printed text, while the screen keeps the definition's text.
    values.text = values.text.simplified();
    addPrintLine(BescheidpruefungPrintLine::Title, values);
}

// Decides between accordion and label line. A line that deviates but has finanzamtFehlt set is no
// deviation here, so it can appear only under the filter Alles.
bool BescheidpruefungPruefwidget::isDeviation(const BescheidpruefungLineValues& values) const
{
    return values.abweichend && !values.finanzamtFehlt && !m_alleAlsZeilen;
}

BescheidpruefungPruefAccordion* BescheidpruefungPruefwidget::createAccordion(const BescheidpruefungLineValues& values)
{
    auto* accordion = new BescheidpruefungPruefAccordion(values.variable, m_data, values.text, values.finanzamt,
                                                         values.programm, values.differenz, values.iconName, values.gelesen,
                                                         m_content);
    setTestTip(accordion, values.variable);
    // An accordion that does not match the filter is hidden rather than left out, so
    // applyFilterModus() can bring it back when its read state changes. Relevant and Alles hide
    // none.
    if ((m_filterModus == Geprueft && !values.gelesen) || (m_filterModus == Ungeprueft && values.gelesen))
        accordion->hide();
    connect(accordion, &BescheidpruefungPruefAccordion::stateChanged, this, &BescheidpruefungPruefwidget::closeOtherAccordions);
    connect(accordion, &BescheidpruefungPruefAccordion::einspruchChanged, this, &BescheidpruefungPruefwidget::einspruchChanged);
    return accordion;
}

Label* BescheidpruefungPruefwidget::createLabelLine(const BescheidpruefungLineValues& values, bool bold, QWidget* parent)
{
    // Label lines never show the icon.
    auto* label = new Label(rowHtml(values.text, values, bold, bold ? QStringLiteral("<b></b>") : QString()), parent);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("bescheidpruefwidgetTitlegroupLabel"));
    setTestTip(label, values.variable);
    bool read = false;
    // A deviation shown as a label line has no variable in its print line. These properties let
    // getGeaenderteProgrammwerte() find it again, provided it is marked as read.
    if (m_data && m_data->isProgrammwertAbweichend(values.variable, read) && read) {
        label->setProperty("bescheidvar", values.variable);
        label->setProperty("bescheidvartext", values.text);
    }
    return label;
}

void BescheidpruefungPruefwidget::createLine(const QDomElement& element)
{
    BescheidpruefungLineValues values;
    if (!m_definition->getLineValues(element, values))
        return;
    if (isDeviation(values)) {
        // The closure copies the values because it may run long after this method has returned.
        // The print line is added now in either case, which keeps the printout independent of the
        // rows made so far.
        placeRow(m_contentLayout, [this, values] { return createAccordion(values); });
        addPrintLine(BescheidpruefungPrintLine::Deviation, values);
        return;
    }
    // Under the other filters a line that is no deviation leaves neither a row nor a print line.
    if (m_filterModus != Alles)
        return;
    const bool bold = element.attribute(QStringLiteral("style")) == QLatin1String("title");
    placeRow(m_contentLayout, [this, values, bold] { return createLabelLine(values, bold, m_content); });
    addPrintLine(bold ? BescheidpruefungPrintLine::Title : BescheidpruefungPrintLine::Line, values);
}

void BescheidpruefungPruefwidget::createTitleGroup(const QDomElement& element)
{
    BescheidpruefungLineValues group;
    if (!m_definition->getLineValues(element, group))
        return;
    QString sumText;
    m_definition->readTextElem(element, QStringLiteral("sumtext"), sumText, true);
    const QDomElement lines = element.firstChildElement(QStringLiteral("lines"));
    if (lines.isNull())
        return;
    // The conditions inside the group are read first, because the lines are evaluated against the
    // definition further down.
    const QDomNodeList groups = lines.elementsByTagName(QStringLiteral("conditiongroup"));
    for (int i = 0; i < groups.size(); ++i)
        m_definition->readConditionGroups(groups.item(i).toElement());

    // The group's title is made with its first row, which may be later.
    QVBoxLayout* layout = nullptr;
    // A shared slot for the title label, empty until the title's row is made. The accordion
    // closures read it later; the title is placed before them, so the slot is filled by then.
    const auto title = std::make_shared<BescheidpruefungPruefwidgetTitlegroupTitle*>(nullptr);
    // Creates the group with its first shown line, so a group without one leaves no trace. That
    // line also settles the wrapping: if a deviation comes first the title does not wrap, and a
    // later call with true returns at once.
    const auto ensureGroup = [&](bool wrap) {
        if (layout)
            return;
        layout = new QVBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        placeRow(layout, [this, title, text = group.text, wrap] {
            // Bold by the page's sheet; the margins stand for the cell spacing
            // of the table rows around it, so that its text lines up with
            // theirs. A title without markup or entities is plain text: no
            // document to lay out.
            auto* label = new BescheidpruefungPruefwidgetTitlegroupTitle(m_content);
            setLineText(*label, text);
            label->setContentsMargins(2, 2, 2, 2);
            label->setObjectName(QStringLiteral("bescheidpruefwidgetTitlegroupTitle"));
            label->setWordWrap(wrap);
            *title = label;
            return label;
        });
        addPrintLine(BescheidpruefungPrintLine::GroupTitle, group);
    };
    const QDomNodeList lineElements = lines.elementsByTagName(QStringLiteral("line"));
    for (int i = 0; i < lineElements.size(); ++i) {
        BescheidpruefungLineValues values;
        if (!m_definition->getLineValues(lineElements.item(i).toElement(), values))
            continue;
        if (isDeviation(values)) {
            ensureGroup(false);
            placeRow(layout, [this, title, values] {
                BescheidpruefungPruefAccordion* accordion = createAccordion(values);
                (*title)->addGroupWidget(accordion);
                return accordion;
            });
            addPrintLine(BescheidpruefungPrintLine::GroupDeviation, values);
        } else if (m_filterModus == Alles) {
            ensureGroup(true);
            placeRow(layout, [this, values] { return createLabelLine(values, false, m_content); });
            addPrintLine(BescheidpruefungPrintLine::GroupLine, values);
        }
    }
    if (!layout)
        return;
    // Has to wait behind the group's rows: they fill the title slot and register the accordions
    // whose state is examined.
    if (m_filterModus == Ungeprueft || m_filterModus == Geprueft)
        afterRows([title] { (*title)->updateVisibility(); });
    if (m_filterModus == Alles) {
        // The sum row takes the group's own amounts and replaces just the text; nothing is added
        // up here.
        BescheidpruefungLineValues sum = group;
        sum.text = sumText;
        placeRow(layout, [this, sum] {
            auto* label = new Label(rowHtml(sum.text, sum, true, QString()), m_content);
            label->setObjectName(QStringLiteral("bescheidpruefwidgetTitlegroupTitle"));
            label->setWordWrap(true);
            return label;
        });
        addPrintLine(BescheidpruefungPrintLine::GroupSum, sum);
    }
    // The layout joins the page now, even if its rows are still queued, and so reserves the
    // group's place among the others.
    m_contentLayout->addLayout(layout);
}

// Makes the outstanding rows first, since findChildren() would miss accordions that are still
// queued.
QList<BescheidpruefungPruefAccordion*> BescheidpruefungPruefwidget::accordions() const
{
    makeAllRows();
    return m_content ? m_content->findChildren<BescheidpruefungPruefAccordion*>() : QList<BescheidpruefungPruefAccordion*>();
}

void BescheidpruefungPruefwidget::applyFilterModus()
{
    if (m_filterModus != Ungeprueft && m_filterModus != Geprueft)
        return;
    // Under Geprueft a read accordion gives true == true and is shown; under Ungeprueft it gives
    // true == false and is hidden. The titles follow afterwards, because they depend on the
    // accordions' new state.
    for (BescheidpruefungPruefAccordion* accordion : accordions())
        accordion->setVisible(accordion->isRead() == (m_filterModus == Geprueft));
    for (auto* title : m_content->findChildren<BescheidpruefungPruefwidgetTitlegroupTitle*>())
        title->updateVisibility();
}

BescheidpruefungPunkte BescheidpruefungPruefwidget::pointsWhere(bool (*holds)(const BescheidpruefungWizardData*,
                                                                                const QString&)) const
{
    BescheidpruefungPunkte points;
    // Goes through the print lines instead of the widgets, so the page may ask for points right
    // after construction without making the queued rows. The state is asked of the data on each
    // call, not remembered.
    for (const BescheidpruefungPrintLine& line : m_printLines) {
        const bool deviation = line.kind == BescheidpruefungPrintLine::Deviation
                               || line.kind == BescheidpruefungPrintLine::GroupDeviation;
        if (deviation && holds(m_data, line.variable))
            points.append({line.variable, line.text});
    }
    return points;
}

BescheidpruefungPunkte BescheidpruefungPruefwidget::getEinspruchPunkte() const
{
    return pointsWhere(&isAbweichungVorgemerkt);
}

BescheidpruefungPunkte BescheidpruefungPruefwidget::getUngepruefteAbweichungen() const
{
    return pointsWhere(&isAbweichungUngelesen);
}

BescheidpruefungPunkte BescheidpruefungPruefwidget::getGeaenderteProgrammwerte() const
{
    BescheidpruefungPunkte points = pointsWhere(&isProgrammwertAbweichend);
    // The label lines are known by their properties alone, so the rows must exist; contentWidget()
    // sees to that. Their points come after those of the deviations, not in page order.
    for (Label* label : contentWidget()->findChildren<Label*>()) {
        const QString variable = label->property("bescheidvar").toString();
        if (!variable.isEmpty())
            points.append({variable, label->property("bescheidvartext").toString()});
    }
    return points;
}

// Works as a slot of stateChanged: sender() is the accordion just opened and stays open. A report
// of closing returns at once, so closing the others does not start another round.
void BescheidpruefungPruefwidget::closeOtherAccordions(bool opened)
{
    if (!opened)
        return;
    for (BescheidpruefungPruefAccordion* accordion : accordions()) {
        if (accordion != sender() && accordion->state() == AccordionOpen)
            accordion->setStateAnimated(AccordionClosed);
    }
}

void BescheidpruefungPruefwidget::showAccordion(const QString& variable)
{
    for (BescheidpruefungPruefAccordion* accordion : accordions()) {
        // Accordions that are hidden, for instance by the filter, are passed over, so a click on
        // their point changes nothing here.
        if (accordion->isHidden() || accordion->getVariable() != variable)
            continue;
        // Read before the change: an accordion that was open already would show no reaction to the
        // click, so its frame is animated instead.
        const AccordionState before = accordion->state();
        accordion->setStateAnimated(AccordionOpen);
        m_scrollArea->ensureWidgetVisible(accordion, 50, 50);
        if (before == AccordionOpen)
            accordion->showFrameAnimation();
    }
}

void BescheidpruefungPruefwidget::print()
{
    BescheidpruefungVergleichDruck::showPreview(*this);
}

} // namespace KVO
