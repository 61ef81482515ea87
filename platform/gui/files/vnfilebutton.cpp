/*
 * Shows one case as a card, made from a recent-file entry, a case of the online storage or a
 * sample case. Each of these constructors stores its source and ends in setUp, which fills the
 * card. Only a card with a valid entry can carry a pin. Painting, hit test and mouse handling all
 * take the pin's place from pinRect, so they agree on it. A click on the pin is only reported by
 * togglePinn; the state changes when setPinned is called.
 */
#include "gui/files/vnfilebutton.h"

#include "core/files/vnfilepaths.h"
#include "core/macro/macrotext.h"
#include "gui/application/vncommonapplication.h"
#include "gui/style/vnstyle.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kPinSize = 20;
constexpr int kPadding = 10;
// Room the card leaves beside its texts: margins, the icon column and the
// spacing after it (as the overview button lays them out).
constexpr int kTextInset = 10 + 10 + 40 + 8;

QString cloudName()
{
    return vn_replaceMacroText(QStringLiteral("$TR(TOLM_WEB)"));
}

} // namespace

vnFileButton::vnFileButton(QWidget* parent) : KVO::OverviewButton(parent, KVO::OverviewButton::Card)
{
}

vnFileButton::vnFileButton(const kvoDateiXmlEntry& entry, QWidget* parent, int)
    : vnFileButton(parent)
{
    // Must come before textWidth is called below, which leaves room for the pin only when the
    // entry is valid.
    m_entry = entry;
    // The pin's room is kept whether or not the owner offers the pin.
    rowLayout()->addSpacing(kPinSize);
    // An id above 0 marks a case of the online storage: its place is the account, not a folder.
    const bool cloud = entry.getCloudFileId() > 0;
    const QString place = cloud ? cloudName() + QStringLiteral(": ") + entry.cloudAccountName()
                                : vn_getMaskedPath(QFileInfo(entry.getFilePath()).absolutePath());
    QString note = vnCommonApplication::getCurrentFileModiShortFileDescription(PROGRAM_MODE(entry.getProgrammMode()));
    const QString changed = cloudFile::lastChangeTextOf(entry.getLastModified());
    if (!changed.isEmpty())
        note += QStringLiteral(" · ") + changed;
    // A sample case by what it shows, not by its file's name.
    const QString sampleName = cloud ? QString() : vnMusterfaelle::shownName(entry.getFilePath());
    setUp(QLatin1String(cloud ? "ICON_TOLMWEBDATEIOEFFNEN" : "ICON_DATEI"),
          sampleName.isEmpty() ? entry.displayName() : sampleName,
          fontMetrics().elidedText(place, Qt::ElideMiddle, textWidth()), note);
    // The whole path as plain text, whatever it holds.
    const QString where = cloud ? place : QDir::toNativeSeparators(entry.getFilePath());
    // The markup makes the tooltip rich text, so the path is escaped to come out unchanged; the
    // style keeps double spaces and prevents wrapping.
    setToolTip(QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(where.toHtmlEscaped()));
}

vnFileButton::vnFileButton(const cloudFile& file, QWidget* parent, int)
    : vnFileButton(parent)
{
    m_cloudFile = file;
    // The text the storage supplies goes first; only when it is empty is one made from the time of
    // change.
    setUp(QStringLiteral("ICON_TOLMWEBDATEIOEFFNEN"), file.humanReadableFileName(),
          cloudName() + QStringLiteral(": ") + file.accountName,
          file.lastChangeText.isEmpty() ? cloudFile::lastChangeTextOf(file.modified) : file.lastChangeText);
}

vnFileButton::vnFileButton(const vnMusterfall& sample, QWidget* parent, int)
    : vnFileButton(parent)
{
    m_sample = sample;
    setUp(QStringLiteral("ICON_MUSTERFALL"), sample.title, sample.description, QString());
}

void vnFileButton::setUp(const QString& icon, const QString& title, const QString& description, const QString& note)
{
    setObjectName(QStringLiteral("vnFileButton"));
    setPlainTexts();
    setIcon(vn_getPixmap(icon));
    setTitle(title);
    setDescription(description);
    setNote(note);
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

int vnFileButton::textWidth() const
{
    // The inset is 68 pixels, so a card with an entry gives up 88 of its width and any other card
    // 68.
    return kWidth - kTextInset - (m_entry.isValid() ? kPinSize : 0);
}

void vnFileButton::setPinnable(bool pinnable)
{
    // Cards without a valid entry stay without a pin, whatever the caller asks.
    m_pinnable = pinnable && m_entry.isValid();
    update();
}

void vnFileButton::setPinned(bool pinned)
{
    // The signal below goes out even when the value is the same, so a receiver that answers with
    // setPinned would call itself without end.
    m_entry.setPinned(pinned);
    update();
    emit entryChanged(m_entry);
}

QRect vnFileButton::pinRect() const
{
    // Without a pin the rectangle is empty and contains no point, so the whole card acts as a
    // button. Otherwise it is 20 by 20 pixels, 10 from the right edge and 6 from the top.
    return m_pinnable ? QRect(width() - kPadding - kPinSize, kPadding - 4, kPinSize, kPinSize) : QRect();
}

QSize vnFileButton::sizeHint() const
{
    return QSize(kWidth, heightForWidth(kWidth));
}

bool vnFileButton::hitButton(const QPoint& pos) const
{
    // The base button asks this to decide whether a press or release counts; leaving the pin out
    // keeps it from emitting clicked there.
    return rect().contains(pos) && !pinRect().contains(pos);
}

void vnFileButton::mousePressEvent(QMouseEvent* event)
{
    // Remembers where the press began, so that the release goes to the same side.
    m_pinPressed = event->button() == Qt::LeftButton && pinRect().contains(event->pos());
    if (m_pinPressed)
        event->accept();
    else
        KVO::OverviewButton::mousePressEvent(event);
}

void vnFileButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pinPressed) {
        KVO::OverviewButton::mouseReleaseEvent(event);
        return;
    }
    m_pinPressed = false;
    event->accept();
    // Counts only when the button is let go on the pin too; moving off it cancels.
    if (pinRect().contains(event->pos()))
        emit togglePinn(this);
}

void vnFileButton::paintEvent(QPaintEvent* event)
{
    KVO::OverviewButton::paintEvent(event);
    // A fixed pin always shows, a loose one only under the mouse.
    if (!m_pinnable || !(m_entry.isPinned() || underMouse()))
        return;
    QPainter painter(this);
    const QString pin = QLatin1String(m_entry.isPinned() ? "ICON_REISSZWECKEGESTECKT" : "ICON_REISSZWECKELOSE");
    painter.drawPixmap(pinRect(), vn_getIcon(pin).pixmap(kPinSize, kPinSize));
}
