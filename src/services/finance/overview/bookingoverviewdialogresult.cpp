/*
 * Builds the list of input forms for a booking as buttons in a scroll area. buildUi looks up each
 * dialog path in the navigation tree, sorts the visible ones into forms that use the booking and
 * further ones, and groups instances of the same form under one key; addButtons then makes one
 * button per group. A click brings the chosen path to slotClicked, which asks for the pop-up to be
 * closed and posts a link to the form.
 */
#include "services/finance/overview/bookingoverviewdialogresult.h"

#include "core/macro/macrotext.h"
#include "core/params/testmode.h"
#include "core/script/parsestruct.h"
#include "gui/links/vnlinkaction.h"
#include "gui/navigation/vnnavitree.h"
#include "widgets/scroll/scrollarea.h"
#include "widgets/style/css.h"
#include "widgets/style/font.h"

#include <QLabel>
#include <QVBoxLayout>

namespace KVO {

namespace {

constexpr quint32 kShowFragmentsFlag = 0x4;

QString headingStyle()
{
    return Css::instance().replaceCss(Font::instance().pixelSize(14) + QStringLiteral(" font-color: BASECOLOR_DARK_GRAY;")
                                      + Font::instance().semibold());
}

// Turns "A > B" into {"A", "B"}; the trimming removes the blanks that makeEntry's separator puts
// around each '>'.
QStringList partsOf(const QString& titlePath)
{
    QStringList parts = titlePath.split(QLatin1Char('>'));
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

} // namespace

BookingOverviewDialogResult::BookingOverviewDialogResult(const QList<vnPath>& fragments, QWidget* parent)
    : QWidget(parent), m_fragments(fragments), m_scrollArea(new ScrollArea(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    auto* heading = new QLabel(QStringLiteral("Passende Eingabemasken"), this);
    heading->setStyleSheet(headingStyle());
    heading->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(heading);

    m_scrollArea->setFixedWidth(580);
    m_scrollArea->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Has no parent here; setWidget hands it to the scroll area, which then owns it and the
    // buttons laid out in it.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(10);
    m_scrollArea->setWidget(content);
    m_scrollArea->setWidgetResizable(true);
    outer->addWidget(m_scrollArea);
}

// Clears index, row and owner of the last segment, so that instances of a form that differ only in
// these give the same string and land in one group. Invalid paths share the empty key.
QString BookingOverviewDialogResult::groupKey(const vnPath& path)
{
    if (!path.isValid())
        return QString();
    DatenPathSegment last = path.last();
    last.indexKind = DatenPathSegment::NoIndex;
    last.index = -1;
    last.row = -1;
    last.besitzer = BesitzerKeiner;
    return last.toString();
}

// Looks for the person in the title in three spellings, two of them macros filled in at run time,
// and gives no mark when one is found. An owner other than the two persons has no mark either.
QString BookingOverviewDialogResult::personMark(const QString& title, int owner)
{
    if (title.contains(vn_replaceMacroText(QStringLiteral("$STEUERPFLICHTIGER")))
        || title.contains(vn_replaceMacroText(QStringLiteral("$EHEPARTNER")))
        || title.contains(QStringLiteral("Steuerpflichtiger")))
        return QString();
    // The mark is plain text: the name as written, not escaped for HTML.
    parseStruct plain(QString(), nullptr, nullptr, parseStruct::DecoPlain);
    if (owner == BesitzerMann)
        return vn_replaceMacroText(QStringLiteral("$PERSON(0)"), &plain);
    if (owner == BesitzerFrau)
        return vn_replaceMacroText(QStringLiteral("$PERSON(1)"), &plain);
    return QString();
}

// Both icons stay null here, and addButtons sets only icons that are not null.
BookingOverviewDialogResult::Entry BookingOverviewDialogResult::makeEntry(const vnNaviNode* node, const vnPath& path) const
{
    Entry entry;
    entry.title = node->getTitle();
    entry.titlePath = node->getTitlePath(QStringLiteral(" > "));
    entry.path = path;
    entry.owner = path.getBesitzer();
    // Person and editing-status pictures need a navigation that knows
    // persons and editing states; ours shows neither yet.
    return entry;
}

// Appends to m_list without clearing it, so a second call would add its forms below the first
// ones. Without a tree nothing is added, not even the closing stretch.
void BookingOverviewDialogResult::buildUi(const QStringList& dialogPaths, const vnNaviTreeBase_* tree,
                                          const QString& bookingDataPath)
{
    if (!tree)
        return;
    Groups used;
    Groups further;
    const vnPath bookingPath(bookingDataPath);
    for (const QString& dialogPath : dialogPaths) {
        const vnNaviNode* node = tree->getNode(dialogPath);
        if (!node || !node->isVisible())
            continue;
        const vnPath path(dialogPath);
        // With no valid booking path every form counts as further.
        Groups& target = bookingPath.isValid() && bookingPath == node->getDatapath() ? used : further;
        target[groupKey(path)].append(makeEntry(node, path));
    }
    // No listed form uses the booking, so the tree is asked for the form that holds its data; that
    // one is added even when dialogPaths lacks it.
    if (used.isEmpty() && bookingPath.isValid()) {
        if (const vnNaviNode* node = tree->getNodeByDataPath(bookingPath))
            used[groupKey(vnPath(node->getDlgPath()))].append(makeEntry(node, vnPath(node->getDlgPath())));
    }
    if (vn_getTestFlags() & kShowFragmentsFlag) {
        QStringList texts;
        for (const vnPath& fragment : m_fragments)
            texts << fragment.toString();
        auto* label = new QLabel(QStringLiteral("Fragments:\n") + texts.join(QLatin1Char('\n')));
        label->setTextFormat(Qt::PlainText);
        m_list->addWidget(label);
    }
    // The headings tell two sections apart; with one section empty the buttons stand alone.
    if (!used.isEmpty() && !further.isEmpty()) {
        addHeading(QStringLiteral("Buchung wird in dieser Eingabemaske verwendet:"));
        addButtons(used);
        addHeading(QStringLiteral("Weitere passende Eingabemasken:"));
        addButtons(further);
    } else {
        addButtons(used);
        addButtons(further);
    }
    // Takes up the height left over, so the buttons stay together at the top.
    m_list->addStretch();
}

QLabel* BookingOverviewDialogResult::addHeading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("DialogResultHeading"));
    label->setStyleSheet(headingStyle());
    m_list->addWidget(label);
    return label;
}

void BookingOverviewDialogResult::addButtons(const Groups& groups)
{
    for (const QList<Entry>& group : groups) {
        // A group is never empty: buildUi creates one only by appending an entry to it.
        const Entry& first = group.first();
        auto* button = new ExpandingOverviewButton(nullptr, 2);
        // Titles and person marks are shown as written.
        button->setPlainTexts();
        button->setTextHidden(true);
        button->setTitle(first.title);
        if (group.size() == 1) {
            button->setPath({QVariant::fromValue(first.path), partsOf(first.titlePath)});
        } else {
            // Several instances get one lower button each under the shared title, and the last
            // part of their path names the person when m_personQuery is set and a mark exists.
            QList<QPair<QString, ExpandingOverviewButton::Path>> paths;
            for (const Entry& entry : group) {
                QStringList parts = partsOf(entry.titlePath);
                // Instances are told apart by the person; our navigation has
                // no instance nodes of their own whose topic would name them.
                const QString& title = entry.title;
                if (m_personQuery) {
                    const QString mark = personMark(title, entry.owner);
                    if (!mark.isEmpty())
                        parts.append(mark);
                }
                paths.append({title, {QVariant::fromValue(entry.path), parts}});
            }
            const QList<ExpandingOverviewBottomButton*> bottoms = button->setPaths(paths);
            // The lower buttons are matched to the group by position; the double bound keeps the
            // loop inside both lists.
            for (int i = 0; i < bottoms.size() && i < group.size(); ++i) {
                bottoms.at(i)->setPlainTexts();
                if (!group.at(i).ownerIcon.isNull())
                    bottoms.at(i)->setLeftIcon(group.at(i).ownerIcon);
                if (!group.at(i).statusIcon.isNull())
                    bottoms.at(i)->setStateIcon(group.at(i).statusIcon);
            }
        }
        if (!first.ownerIcon.isNull())
            button->setIcon(first.ownerIcon);
        if (!first.statusIcon.isNull())
            button->setStateIcon(first.statusIcon);
        connect(button, &ExpandingOverviewButton::clicked, this, &BookingOverviewDialogResult::slotClicked);
        m_list->addWidget(button);
    }
}

void BookingOverviewDialogResult::slotClicked(const ExpandingOverviewButton::Path& path)
{
    // Read before the overview closes: the path belongs to its button.
    const vnPath dialogPath = path.data.value<vnPath>();
    emit onClose();
    vnLinkAction::getSingleInstanz()->postLinkAction(QStringLiteral("vndlg://") + dialogPath.toString());
}

} // namespace KVO
