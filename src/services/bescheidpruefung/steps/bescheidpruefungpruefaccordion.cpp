/*
 * Shows the deviations of a notice as accordions and lines with aligned amounts, and carries the
 * user's decisions back into the notice record. An accordion has a header with title, amounts and
 * picture; its content with reasons and buttons is built on first opening. From there the user
 * reaches the entry form, the office's comments or the objection editor, whose sections
 * writeEinspruchAbsaetze stores. The widgets keep only the variable's name and look up its entry
 * in the check data on each use, so read mark and objection status live in the record alone. The
 * amounts are painted directly, with shared column helpers.
 */
#include "services/bescheidpruefung/steps/bescheidpruefungpruefaccordion.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "elster/notices/bds003.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/links/vnlinkaction.h"
#include "gui/navigation/vnnavinode.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/style/vnstyle.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/userinteraction.h"
#include "services/bescheidpruefung/steps/findformularpreview.h"
#include "services/bescheidpruefung/steps/kvobescheideinspruchdialog.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"
#include "widgets/accordion/accordionpart.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/label/kvolabel.h"
#include "widgets/overview/overviewbutton.h"
#include "widgets/style/pictures.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace KVO {

namespace {

// Renders the named icon for a square of the given size. QIcon may return a smaller pixmap than
// asked for, and a larger one in device pixels on a high-resolution display.
QPixmap picture(const QString& name, int size)
{
    return QIcon(picturePath(name)).pixmap(size, size);
}

// The form page of the office's comments on a person's notice.
constexpr int kKommentarSeite = 2567;

Label* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new Label(text, parent);
    label->setWordWrap(true);
    return label;
}

// An objection text that shows nothing (markup only) is no objection.
QString visibleOrEmpty(const QString& html)
{
    // Judges by the text that remains without markup: "<p> </p>" leaves only white space and
    // becomes an empty string, while "<p>Hallo</p>" comes back unchanged, markup included.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified().isEmpty() ? QString() : html;
}

} // namespace

// The common way from a variable's name to its entry. The result is null without check data,
// without a record, and for a name the record does not know. Only the last case is logged, since a
// missing notice is a normal state. Callers have to check for null.
BescheidVariable* bescheidEntry(const BescheidpruefungWizardData* data, const QString& variable)
{
    Bds003_* record = data ? data->getBescheidDatenBase() : nullptr;
    if (!record)
        return nullptr;
    BescheidVariable* entry = record->entry(variable);
    if (!entry)
        kvo_logAssert(__FILE__, __LINE__, QStringLiteral("Variable nicht gefunden: %1").arg(variable));
    return entry;
}

// A variable without an entry does not count as unread here, so it cannot keep an unread mark
// alive. BescheidpruefungPruefAccordion::isRead answers differently and treats it as not read.
bool isAbweichungUngelesen(const BescheidpruefungWizardData* data, const QString& variable)
{
    const BescheidVariable* found = bescheidEntry(data, variable);
    return found && !found->isGelesen();
}

bool isAbweichungVorgemerkt(const BescheidpruefungWizardData* data, const QString& variable)
{
    const BescheidVariable* found = bescheidEntry(data, variable);
    return found && found->getStatus() == BescheidVariable::EinspruchVorgemerkt;
}

bool isProgrammwertAbweichend(const BescheidpruefungWizardData* data, const QString& variable)
{
    // The check also reports a read state through this reference. It is of no interest here and is
    // dropped.
    bool read = false;
    return data && data->isProgrammwertAbweichend(variable, read);
}

// Stores the editor's sections as the complete new state of the objection. The reset comes first,
// and after it only points that occur among the sections are written. A caller therefore has to
// pass the sections of all points that are to stay marked, not just those of the one it changed.
void writeEinspruchAbsaetze(BescheidpruefungWizardData& data, const QVector<BescheidpruefungEinspruchAbsatz>& sections)
{
    data.resetEinspruchVariablen();
    Bds003_* record = data.getBescheidDatenBase();
    if (!record)
        return;
    // One point may have several sections: they are joined in order, the
    // point's place is that of its first section.
    struct Point
    {
        // The position among the text sections, -1 until the point's first section has been seen.
        QStringList texts;
        int index = -1;
    };
    // QHash keeps no order, so the sequence in which the points first appear is remembered
    // separately.
    QStringList order;
    QHash<QString, Point> points;
    int counter = 0;
    for (const BescheidpruefungEinspruchAbsatz& section : sections) {
        if (section.type == BescheidpruefungEinspruchAbsatz::Textbaustein && !section.key.isEmpty()) {
            // Creates the point on first sight. The reference stays good for this pass because
            // nothing else is inserted into the hash before it ends.
            Point& point = points[section.key];
            if (!order.contains(section.key)) {
                order.append(section.key);
                point.index = counter;
            }
            const QString text = visibleOrEmpty(section.text);
            if (!text.isEmpty())
                point.texts.append(text);
            // Counts text sections, not points, and includes empty ones. For the keys A, A, B the
            // point A gets index 0 and B gets 2: the numbers may have gaps but still rise in the
            // order of the text.
            ++counter;
        } else if (section.type == BescheidpruefungEinspruchAbsatz::Abschnitt) {
            // Opening and closing of the letter belong to no point and go straight into the
            // record. Other keys of this type are passed over.
            if (section.key == QLatin1String("Begin"))
                record->setBegin(section.text);
            else if (section.key == QLatin1String("End"))
                record->setEnd(section.text);
        }
    }
    for (const QString& variable : order) {
        BescheidVariable* entry = bescheidEntry(&data, variable);
        // A key the record does not know has already been logged by bescheidEntry; the remaining
        // points are still written.
        if (!entry)
            continue;
        const Point& point = points.value(variable);
        const QString text = point.texts.join(BescheidpruefungWizardData::kEinspruchSeparator);
        // Text, index and status are set together so that they agree. If nothing visible is left,
        // the text is empty, the index -1 and the point no longer marked: emptying a point's text
        // in the editor is a way to remove its mark.
        entry->setEinspruchText(text);
        entry->setEinspruchTextIndex(text.isEmpty() ? -1 : point.index);
        entry->setStatus(text.isEmpty() ? BescheidVariable::NichtVorgemerkt : BescheidVariable::EinspruchVorgemerkt);
    }
}

BescheidpruefungPruefAccordionHeader::BescheidpruefungPruefAccordionHeader(AccordionPart* part, QWidget* parent)
    : AccordionSimpleHeader(part, parent)
{
    // The title takes the width the amounts leave over and wraps within it.
    leftLabel()->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    leftLabel()->setWordWrap(true);
}

// Replaces the amounts instead of changing them, so it can be called again at any time. The base
// class's right label is hidden because the painted widget takes its place. The alignment can only
// be set once the widget is in the layout.
void BescheidpruefungPruefAccordionHeader::setValues(const QStringList& amounts, const QString& iconName)
{
    rightLabel()->hide();
    delete m_values;
    m_values = new BescheidpruefungPruefWerte(amounts, evaluationPicture(iconName), this);
    layout()->addWidget(m_values);
    layout()->setAlignment(m_values, Qt::AlignVCenter);
}

// Returns a reference, so there has to be an object even before the first setValues: the static
// empty list. A reference to real amounts ends with the next setValues, which deletes their
// widget.
const QStringList& BescheidpruefungPruefAccordionHeader::values() const
{
    static const QStringList none;
    return m_values ? m_values->amounts() : none;
}

namespace {
// The spacing of the table rows above: cells 2 pixels apart and from the
// edges, a gap cell between two columns; the picture's column.
constexpr int kCellSpacing = 2;
// Wider than the 16-pixel picture, which is centred in it. The column is reserved even in a row
// without a picture, so that the amounts stay aligned.
constexpr int kPictureColumn = 36;

// The gap cell plus the cell spacing on both of its sides. A gap of 8 pixels gives 12.
int columnSpacing()
{
    return BescheidpruefungPruefAccordion::gapColumnWidth() + 2 * kCellSpacing;
}

// What a plain one-line label needs for the text, as QLabel measures it.
QRect textBounds(const QFontMetrics& metrics, const QString& text)
{
    // The 2000 pixels are only a generous frame: without a wrap flag the text breaks at its own
    // line breaks alone.
    return metrics.boundingRect(0, 0, 2000, 2000, Qt::AlignLeft | Qt::AlignTop, text);
}

// Each amount's column: the amount width, wider for a longer text.
QVector<int> amountColumns(const QFontMetrics& metrics, const QStringList& amounts)
{
    // With a usual width of 80, a text of 95 pixels gets a column of 95 and is not cut off. This
    // widens only the row concerned, not the same column in other rows.
    QVector<int> widths;
    for (const QString& amount : amounts)
        widths.append(qMax(BescheidpruefungPruefAccordion::amountColumnWidth(), textBounds(metrics, amount).width()));
    return widths;
}

// The amounts right-aligned in their columns from x on, each column followed
// by the spacing to the next; returns where the picture's column begins.
int paintAmounts(QPainter& painter, const QWidget& widget, const QStringList& amounts, const QVector<int>& widths,
                 int x, int top, int height, Qt::Alignment vertical)
{
    // There has to be a width for each amount. With three widths of 80, a spacing of 12 and x = 0
    // the columns begin at 0, 92 and 184, and 276 is returned: the spacing after the last amount
    // is already included.
    for (int column = 0; column < amounts.size(); ++column) {
        widget.style()->drawItemText(&painter, QRect(x, top, widths.at(column), height), Qt::AlignRight | vertical,
                                     widget.palette(), widget.isEnabled(), amounts.at(column),
                                     widget.foregroundRole());
        x += widths.at(column) + columnSpacing();
    }
    return x;
}
} // namespace

// A single "<" or "&" is enough, no real tag is looked for. Text that has to appear literally and
// contains one of these must therefore arrive escaped.
bool isMarkup(const QString& text)
{
    return text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('&'));
}

QPixmap evaluationPicture(const QString& iconName)
{
    // A pixmap, not an HTML picture: no text document to lay out per line.
    // Cached: the page shows the same few pictures many times.
    QPixmap pixmap;
    // A line without an evaluation gets a null pixmap. The widgets test for that and then draw no
    // picture and count no height for it.
    if (iconName.isEmpty())
        return pixmap;
    // The size is part of the key, so that the same icon in another size would not be mistaken for
    // this one.
    const QString key = QStringLiteral("bescheidpruefung/%1@16").arg(iconName);
    // The cache may drop entries when it is full, so a miss can also happen later and the picture
    // is then simply loaded again.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = picture(iconName, 16);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

// The format is set explicitly so that QLabel does not guess it from the text. Only markup gets
// the bold tag; in plain text the tag would be visible, so there the weight depends on the label's
// font.
void setLineText(QLabel& label, const QString& text)
{
    const bool markup = isMarkup(text);
    label.setTextFormat(markup ? Qt::RichText : Qt::PlainText);
    label.setText(markup ? QStringLiteral("<b>%1</b>").arg(text) : text);
}

BescheidpruefungPruefWerte::BescheidpruefungPruefWerte(const QStringList& amounts, const QPixmap& picture,
                                                       QWidget* parent)
    : QWidget(parent), m_amounts(amounts), m_picture(picture)
{
    setObjectName(QStringLiteral("bescheidpruefwidgetValues"));
    // The amounts are painted and not held by labels, so assistive technology would find nothing
    // without this name.
    setAccessibleName(amounts.join(QLatin1Char(' ')));
}

// Measures on first use and keeps the result. The cache counts as valid while it has as many
// entries as there are amounts; changeEvent empties it when the font may have changed.
QVector<int> BescheidpruefungPruefWerte::columnWidths() const
{
    if (m_widths.size() != m_amounts.size())
        m_widths = amountColumns(fontMetrics(), m_amounts);
    return m_widths;
}

// Has to reserve exactly what paintEvent uses: 4 pixels on the left, 2 on the right, 36 for the
// picture and each column with its spacing. Three columns of 80 with a spacing of 12 make 42 + 3 *
// 92 = 318 pixels.
QSize BescheidpruefungPruefWerte::sizeHint() const
{
    int width = 2 * kCellSpacing + kCellSpacing + kPictureColumn;
    for (int column : columnWidths())
        width += column + columnSpacing();
    // Layouts count in logical pixels: a pixmap 32 pixels high with a ratio of 2 takes 16.
    int height = m_picture.isNull() ? 0 : qRound(m_picture.height() / m_picture.devicePixelRatio());
    const QFontMetrics metrics = fontMetrics();
    for (const QString& amount : m_amounts)
        height = qMax(height, textBounds(metrics, amount).height());
    return {width, height + 2 * kCellSpacing};
}

void BescheidpruefungPruefWerte::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The margins mirror sizeHint. If one of the two changes, the other has to follow, or the
    // picture's column is cut off or shifted.
    const QRect row = rect().adjusted(2 * kCellSpacing, kCellSpacing, -kCellSpacing, -kCellSpacing);
    const int x = paintAmounts(painter, *this, m_amounts, columnWidths(), row.left(), row.top(), row.height(),
                               Qt::AlignVCenter);
    if (!m_picture.isNull())
        style()->drawItemPixmap(&painter, QRect(x, row.top(), kPictureColumn, row.height()), Qt::AlignCenter, m_picture);
}

void BescheidpruefungPruefWerte::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The column widths come from the font. Without clearing them the old ones would stay in
        // use, and without updateGeometry the layout would keep the old size.
        m_widths.clear();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

// Derives from QLabel for its frame, indent and style, but does not hand it the text: text,
// amounts and picture are painted here. For the same reason the accessible name and the dependence
// of height on width have to be set by hand.
BescheidpruefungPruefZeile::BescheidpruefungPruefZeile(const QString& text, const QStringList& amounts,
                                                       const QPixmap& picture, QWidget* parent)
    : QLabel(parent), m_text(text), m_amounts(amounts), m_picture(picture)
{
    setAccessibleName((QStringList(text) + amounts).join(QLatin1Char(' ')));
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void BescheidpruefungPruefZeile::updateColumns() const
{
    // A positive width marks the columns as measured. The sum is never 0 because the picture's
    // column is always part of it, so 0 can serve as the mark for "measure again".
    if (m_valuesWidth > 0)
        return;
    const QFontMetrics metrics = fontMetrics();
    m_columns = amountColumns(metrics, m_amounts);
    // After the text's cell: a gap and an amount per column, a gap and the
    // picture's column.
    m_valuesWidth = columnSpacing() + kPictureColumn;
    // One spacing stands before each amount and one before the picture. With a spacing of 12 and
    // three columns of 80 this gives 12 + 36 + 3 * 92 = 324 pixels.
    for (int width : qAsConst(m_columns))
        m_valuesWidth += columnSpacing() + width;
    // A cell of a picture alone is a line as high as the picture.
    m_cellHeight = qMax(metrics.height(), pictureHeight());
}

int BescheidpruefungPruefZeile::pictureHeight() const
{
    return m_picture.isNull() ? 0 : qRound(m_picture.height() / m_picture.devicePixelRatio());
}

int BescheidpruefungPruefZeile::textIndent(bool measuring) const
{
    // As QLabel indents a left-aligned text: by its indent or, unset, in a
    // frame by half an "x" where it paints and a whole one where it measures.
    if (indent() >= 0)
        return indent();
    if (frameWidth() <= 0)
        return 0;
    // For an "x" of 7 pixels and no margin the text is painted 3 pixels in but measured with 7.
    const int x = fontMetrics().horizontalAdvance(QLatin1Char('x'));
    return measuring ? x - 2 * margin() : qMax(0, x / 2 - margin());
}

// The area left for the text when painting. The columns have to be measured first, since their
// total width is taken off on the right.
QRect BescheidpruefungPruefZeile::textRect() const
{
    updateColumns();
    return contentsRect().adjusted(textIndent(false) + kCellSpacing, kCellSpacing, -kCellSpacing - m_valuesWidth,
                                   -kCellSpacing);
}

QSize BescheidpruefungPruefZeile::sizeForWidth(int width) const
{
    // As QLabel measures a wrapped plain text, beside the columns, the
    // cells' spacing around.
    ensurePolished();
    // This has to follow the polishing, which can still change the font the columns are measured
    // with.
    updateColumns();
    const QFontMetrics metrics = fontMetrics();
    const QRect inner = contentsRect();
    // Everything in the width that is not text: frame and margins, the indent, the cell spacing
    // and the columns. It is taken off before the text is measured and added again to the result.
    const int horizontal = this->width() - inner.width() + textIndent(true) + 2 * kCellSpacing + m_valuesWidth;
    const int vertical = height() - inner.height() + 2 * kCellSpacing;
    // A negative width means that none is given and a good one is to be found. The search starts
    // at about 80 characters, limited by the maximum width, and narrows the text if it would be
    // short and wide.
    const bool tryWidth = width < 0;
    if (tryWidth)
        width = qMin(metrics.averageCharWidth() * 80, maximumWidth());
    width -= horizontal;
    // If 400 pixels are left for the text and it fills one line of 300, it is measured again at
    // 200, which gives a more compact hint. A text that already needs four lines or more keeps the
    // full width.
    QRect text = metrics.boundingRect(0, 0, width, 2000, kTextFlags, m_text);
    if (tryWidth && text.height() < 4 * metrics.lineSpacing() && text.width() > width / 2)
        text = metrics.boundingRect(0, 0, width / 2, 2000, kTextFlags, m_text);
    if (tryWidth && text.height() < 2 * metrics.lineSpacing() && text.width() > width / 4)
        text = metrics.boundingRect(0, 0, width / 4, 2000, kTextFlags, m_text);
    // A text of one line may be lower than the picture, so the row is at least as high as its
    // cells.
    return {text.width() + horizontal, qMax(text.height(), m_cellHeight) + vertical};
}

int BescheidpruefungPruefZeile::heightForWidth(int width) const
{
    return sizeForWidth(width).height();
}

QSize BescheidpruefungPruefZeile::sizeHint() const
{
    return sizeForWidth(-1);
}

// A width of 0 makes the text break wherever it can, so the widest word remains. QWIDGETSIZE_MAX
// on the other hand prevents wrapping and so yields the height of a single line.
QSize BescheidpruefungPruefZeile::minimumSizeHint() const
{
    // Its longest word beside the columns, one line high.
    return {sizeForWidth(0).width(), qMin(sizeForWidth(QWIDGETSIZE_MAX).height(), sizeHint().height())};
}

void BescheidpruefungPruefZeile::paintEvent(QPaintEvent* event)
{
    // The base class draws the frame and background first. It has no text of its own, so nothing
    // appears twice.
    QLabel::paintEvent(event);
    QPainter painter(this);
    const QRect text = textRect();
    style()->drawItemText(&painter, text, kTextFlags, palette(), isEnabled(), m_text, foregroundRole());
    // textRect has just brought m_columns up to date, so they can be used directly. QRect::right
    // is one less than left plus width, hence the + 1. The amounts get the height of one line and
    // so stand beside the first line of a wrapped text.
    const int x = paintAmounts(painter, *this, m_amounts, m_columns, text.right() + 1 + columnSpacing(), text.top(),
                               fontMetrics().height(), Qt::AlignTop);
    if (!m_picture.isNull())
        style()->drawItemPixmap(&painter, QRect(x, text.top(), kPictureColumn, pictureHeight()), Qt::AlignCenter,
                                m_picture);
}

void BescheidpruefungPruefZeile::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Marks the columns as not measured; the next call of updateColumns computes them with the
        // new font.
        m_valuesWidth = 0;
        updateGeometry();
    }
}

// Collects the reason and keyword for the variable first and builds the widgets from them
// afterwards. m_begruendung and m_schlagwort are kept because doEinspruch passes them to the
// editor later.
BescheidpruefungPruefAccordionContent::BescheidpruefungPruefAccordionContent(const QString& variable,
                                                                             BescheidpruefungWizardData* data,
                                                                             const QString& title, QWidget* parent)
    : QFrame(parent), m_variable(variable), m_data(data)
{
    Q_UNUSED(title)
    setObjectName(QStringLiteral("bescheidpruefwidgetAccordionContent"));
    setContentsMargins(0, 0, 0, 0);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(2);
    // The frame starts in the window's own colour, so it takes its space but does not stand out.
    // Only the animation makes it visible, and it returns to this remembered colour.
    m_frameColor = palette().color(QPalette::Window);
    setFrameBrush(m_frameColor);

    int kind = 0;
    if (const BescheidVariable* found = bescheidEntry(m_data, m_variable)) {
        kind = found->getBewertung();
        // There may be several program variables separated by "|"; the first one leads to the
        // entry form, so "a|b" gives "a".
        m_programmVariable = found->getProgrammVariable().section(QLatin1Char('|'), 0, 0);
    }
    // The evaluation is the index into this table. Place 0 holds no name, so the range check below
    // has to exclude 0 as well as values above 4.
    static const char* const defaults[] = {nullptr, "Default_ZuGunsten", "Default_ZuUnGunsten", "Default_ZuGunstenGering",
                                           "Default_ZuUnGunstenGering"};
    QString defaultReason;
    QString fallbackKeyword;
    QStringList ids;
    if (m_data) {
        QString unused;
        if (kind >= 1 && kind <= 4)
            defaultReason = m_data->getBescheidpruefungstext(QString::fromLatin1(defaults[kind]), unused, ids, true);
        // The general keyword is fetched separately from the reason, because each of the two may
        // be missing for a variable on its own.
        m_data->getBescheidpruefungstext(QStringLiteral("Default_Musterbriefe"), fallbackKeyword, ids, true);
        m_begruendung = m_data->getBescheidpruefungstext(m_variable, m_schlagwort, ids, true);
    }
    // The variable's own text comes first; the general one for the kind of deviation only fills
    // the gap. With no evaluation and no own text the reason stays empty.
    if (m_begruendung.isEmpty())
        m_begruendung = defaultReason;
    if (m_schlagwort.isEmpty())
        m_schlagwort = fallbackKeyword;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(new Label(QStringLiteral("<b>Mögliche Gründe für die Abweichung</b>"), this));
    // The reason text is the program's (expanded once): its links go through
    // the dispatcher as program text.
    Label* reason = wrappedLabel(QStringLiteral("<table><tr><td>&bull;</td><td>") + m_begruendung
                                     + QStringLiteral("</td></tr></table>"),
                                 this);
    reason->setObjectName(QStringLiteral("bescheidpruefwidgetReason"));
    connect(reason, &QLabel::linkActivated, this, &BescheidpruefungPruefAccordionContent::linkActivated);
    layout->addWidget(reason);
    auto* commentsRow = new QHBoxLayout;
    commentsRow->addWidget(wrappedLabel(QStringLiteral("<table><tr><td>&bull;</td><td>Schauen Sie in die Kommentare des "
                                                       "Finanzamtes. Vielleicht wurde zu diesem Punkt eine Anmerkung "
                                                       "verfasst.</td></tr></table>"),
                                        this),
                           1);
    auto* comments = new Button(QStringLiteral("Erläuterungen anzeigen"), this);
    comments->setObjectName(QStringLiteral("bescheidpruefwidgetKommentare"));
    connect(comments, &QAbstractButton::clicked, this, &BescheidpruefungPruefAccordionContent::showFinanzamtKommentare);
    commentsRow->addWidget(comments);
    layout->addLayout(commentsRow);
    layout->addWidget(new Label(QStringLiteral("<b>Das können Sie tun</b>"), this));

    const bool withArrow = !GetGlobal()->isNUVVersion();
    const BescheidpruefungDialogEinsprung jump =
        m_data ? m_data->getDialogEinsprung(m_programmVariable) : BescheidpruefungDialogEinsprung();
    // The button for the entry form exists only if the variable has a target. The one for the
    // objection is always there.
    if (!jump.isEmpty()) {
        auto* form = new OverviewButton(this);
        form->setObjectName(QStringLiteral("bescheidpruefwidgetEingabemaske"));
        form->setIcon(picture(QStringLiteral("ICON_EINGABEMASKE"), 24));
        form->setTitle(QStringLiteral("Zur Eingabemaske \"%1\"").arg(vn_replaceMacroText(jump.getTitel())));
        form->setDescription(QStringLiteral("Sehen Sie sich Ihre Eingaben an, um die Abweichung genau zu analysieren. "
                                            "Wenn nötig korrigieren Sie Ihre Werte für die Übernahme der "
                                            "Steuererklärung ins nächste Jahr."));
        if (withArrow)
            form->setAccessory(picture(QStringLiteral("ICON_BIGBUTTONARROW_RIGHT"), 24));
        connect(form, &QAbstractButton::clicked, this, &BescheidpruefungPruefAccordionContent::openDialog);
        layout->addWidget(form);
    }
    m_einspruchButton = new OverviewButton(this);
    m_einspruchButton->setObjectName(QStringLiteral("bescheidpruefwidgetEinspruch"));
    m_einspruchButton->setIcon(picture(QStringLiteral("ICON_EINSPRUCH"), 24));
    if (withArrow)
        m_einspruchButton->setAccessory(picture(QStringLiteral("ICON_BIGBUTTONARROW_RIGHT"), 24));
    // Needs the button to exist, so it cannot move further up.
    updateEinspruchButtonText();
    connect(m_einspruchButton, &QAbstractButton::clicked, this, &BescheidpruefungPruefAccordionContent::doEinspruch);
    layout->addWidget(m_einspruchButton);
}

BescheidVariable* BescheidpruefungPruefAccordionContent::entry() const
{
    return bescheidEntry(m_data, m_variable);
}

// A plain box frame is drawn in the palette's WindowText colour, so the frame is coloured by
// changing that role.
void BescheidpruefungPruefAccordionContent::setFrameBrush(const QColor& color)
{
    QPalette colours = palette();
    colours.setBrush(QPalette::WindowText, color);
    setPalette(colours);
}

// The status in the record decides the wording, so this has to be called again after each change
// to it.
void BescheidpruefungPruefAccordionContent::updateEinspruchButtonText()
{
    const BescheidVariable* found = entry();
    if (found && found->getStatus() == BescheidVariable::EinspruchVorgemerkt) {
        m_einspruchButton->setTitle(QStringLiteral("Einspruch bearbeiten"));
        m_einspruchButton->setDescription(QString());
        return;
    }
    m_einspruchButton->setTitle(QStringLiteral("Für Einspruch vormerken"));
    m_einspruchButton->setDescription(QStringLiteral("Ihre Eingaben sind korrekt? Dann teilen Sie es dem Finanzamt mit. "
                                                     "Stellen Sie Ihren Brief einfach aus passenden Vorlagen zusammen."));
}

// Opens the objection editor with the sections built for this point and stores its result only if
// it was accepted. A cancelled dialog leaves the record as it was.
void BescheidpruefungPruefAccordionContent::doEinspruch()
{
    if (!m_data)
        return;
    BescheidVariable* found = nullptr;
    const QVector<BescheidpruefungEinspruchAbsatz> sections = m_data->buildEinspruchText(m_variable, m_schlagwort, &found);
    {
        // The darkening lasts as long as this object, so the block ends it together with the
        // dialog, before the button is updated.
        KvoServices::DarkenWidgetRAII darken;
        kvoBescheidEinspruchDialog editor(this);
        editor.setModus(1);
        editor.setFrage(m_schlagwort, m_begruendung);
        editor.setAbsaetze(sections);
        editor.setVorgemerkt(found && found->getStatus() == BescheidVariable::EinspruchVorgemerkt);
        if (KvoServices::runModalDialog(editor) == QDialog::Accepted) {
            // The record is written before the signal, so that listeners already read the new
            // state. Then the case is marked as needing to be saved, if there is an active one.
            writeEinspruchAbsaetze(*m_data, editor.getAbsaetze());
            emit einspruchChanged();
            if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
                steuer->SetSichernNoetig();
        }
    }
    updateEinspruchButtonText();
}

// The target is looked up twice if need be: first as a dialog path, then as a data path. If
// neither leads to a node, nothing opens.
void BescheidpruefungPruefAccordionContent::openDialog()
{
    const BescheidpruefungDialogEinsprung jump = m_data ? m_data->getDialogEinsprung(m_programmVariable)
                                                        : BescheidpruefungDialogEinsprung();
    vnNaviTreeBase_* tree = vn_getNaviTree();
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    if (jump.isEmpty() || !tree || !factory)
        return;
    // The target is a form's dialog path or a data path; a value's data
    // path leads to the form of its record.
    const vnNaviNode* node = tree->getNode(jump.getPfad());
    if (!node) {
        vnPath path(jump.getPfad());
        // A trailing "_" marks a record. With the segments "A_" and "b" the last one is a value,
        // so "A_" is searched instead; a path that ends in a record stays as it is.
        if (path.count() > 1 && path.segments().first().name.endsWith(QLatin1Char('_'))
            && !path.last().name.endsWith(QLatin1Char('_')))
            path = path.parentPath();
        node = path.isValid() ? tree->getNodeByDataPath(path) : nullptr;
    }
    if (!node)
        return;
    // Noted before the form opens, so that the variable is already known by then. The value is not
    // persistent and does not reach the case file.
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(m_variable), QStringLiteral("BescheidpruefungOpenDialogVariable"),
                                                   QStringLiteral("Private"));
    factory->openDialogSubByDlgPath(node->getDlgPath());
}

// The owner of the check data selects whose comments are shown.
void BescheidpruefungPruefAccordionContent::showFinanzamtKommentare()
{
    if (m_data)
        showBescheidVorschau(kKommentarSeite, m_data->getBesitzer(), QStringLiteral("Kommentare des Finanzamtes"));
}

void BescheidpruefungPruefAccordionContent::linkActivated(const QString& link)
{
    if (link.isEmpty())
        return;
    QString target = link;
    // "help:tech/a.html#x:y": only the scheme's colon becomes "://".
    if (!target.contains(QLatin1String("://"))) {
        const int colon = target.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            target.replace(colon, 1, QStringLiteral("://"));
    }
    vnLinkAction::getSingleInstanz()->doLinkActionMethod(target, this);
}

void BescheidpruefungPruefAccordionContent::showFrameAnimation()
{
    m_animationStep = 0;
    doAnimation();
}

void BescheidpruefungPruefAccordionContent::doAnimation()
{
    // Steps 0 to 7 last 100 ms each, and the odd ones show the focus colour: four flashes in 800
    // ms. Step 8 restores the normal colour and ends the chain.
    if (m_animationStep >= 8) {
        setFrameBrush(m_frameColor);
        return;
    }
    setFrameBrush(m_animationStep % 2 == 1 ? vn_getColor(QStringLiteral("COLOR_FOCUS")) : m_frameColor);
    ++m_animationStep;
    // With this as context the pending call is dropped if the widget is deleted during the
    // animation.
    QTimer::singleShot(100, this, &BescheidpruefungPruefAccordionContent::doAnimation);
}

BescheidpruefungPruefAccordion::BescheidpruefungPruefAccordion(const QString& variable, BescheidpruefungWizardData* data,
                                                               const QString& title, const QString& finanzamt,
                                                               const QString& programm, const QString& differenz,
                                                               const QString& iconName, bool read, QWidget* parent)
    : Accordion(parent, Normal), m_part(new AccordionPart(this)), m_header(new BescheidpruefungPruefAccordionHeader(m_part)),
      m_variable(variable), m_title(title), m_data(data)
{
    setObjectName(QStringLiteral("bescheidpruefwidgetAccordion"));
    m_part->setObjectName(QStringLiteral("bescheidpruefwidgetAccordionPart"));
    m_header->setObjectName(QStringLiteral("bescheidpruefwidgetAccordionSimpleHeader"));
    m_header->setLeftText(title);
    m_header->setValues({finanzamt, programm, differenz}, iconName);
    m_header->setColoredIndicatorVisible(true);
    m_header->setIndicatorVisible(true);
    // A highlighted indicator means unread, hence the negation here and wherever it is set.
    m_header->setColoredIndicatorHighlighted(!read);
    m_header->setLeftTextHighlighted(false);
    m_part->setHeader(m_header);
    // A page holds an accordion for each deviation, all closed: each one's
    // content (reason texts, buttons) is built when it is first opened.
    m_part->setContentFactory([this] {
        // Until the factory has run, m_content is null. The signal can only be connected here for
        // that reason, not with the other connections below.
        m_content = new BescheidpruefungPruefAccordionContent(m_variable, m_data, m_title);
        connect(m_content, &BescheidpruefungPruefAccordionContent::einspruchChanged, this,
                &BescheidpruefungPruefAccordion::einspruchChanged);
        return m_content;
    });
    addPart(m_part);
    connect(m_part, &AccordionPart::stateChanged, this, &BescheidpruefungPruefAccordion::markAsRead);
    connect(m_header, &AccordionSimpleHeader::coloredIndicatorPressed, this, &BescheidpruefungPruefAccordion::toggleMarkAsRead);
    // With this test flag the tooltip names the variable, so that a row can be matched to its
    // entry in the record.
    if (vn_getTestFlags() & 4)
        setToolTip(variable);
}

BescheidVariable* BescheidpruefungPruefAccordion::entry() const
{
    return bescheidEntry(m_data, m_variable);
}

AccordionState BescheidpruefungPruefAccordion::state() const
{
    return m_part->state();
}

// Also brings the indicator in line with the record, so calling it after a change from outside
// refreshes the header.
bool BescheidpruefungPruefAccordion::isRead()
{
    const BescheidVariable* found = entry();
    const bool read = found && found->isGelesen();
    m_header->setColoredIndicatorHighlighted(!read);
    return read;
}

void BescheidpruefungPruefAccordion::setStateAnimated(AccordionState state)
{
    m_part->setStateAnimated(state);
}

// Builds the content if the accordion was not opened yet. Asking for it is therefore not free, and
// a loop over all accordions would undo the saving of building them late.
BescheidpruefungPruefAccordionContent* BescheidpruefungPruefAccordion::content() const
{
    m_part->ensureContent();
    return m_content;
}

void BescheidpruefungPruefAccordion::showFrameAnimation()
{
    content()->showFrameAnimation();
}

// Opening marks the deviation as read; closing changes nothing about that. The mark is set before
// the signal, so that receivers which count unread points get the new state. The signal is sent
// for both directions.
void BescheidpruefungPruefAccordion::markAsRead(AccordionState state)
{
    if (state == AccordionOpen) {
        BescheidVariable* found = entry();
        if (found && !found->isGelesen()) {
            found->setGelesen(true);
            m_header->setColoredIndicatorHighlighted(false);
        }
    }
    emit stateChanged(state == AccordionOpen);
}

// Lets the user set a deviation back to unread through the indicator, whether it is open or
// closed. Without an entry the press has no effect.
void BescheidpruefungPruefAccordion::toggleMarkAsRead()
{
    BescheidVariable* found = entry();
    if (!found)
        return;
    found->setGelesen(!found->isGelesen());
    m_header->setColoredIndicatorHighlighted(!found->isGelesen());
}

} // namespace KVO
