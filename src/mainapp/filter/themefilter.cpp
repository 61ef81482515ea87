#include "mainapp/filter/themefilter.h"

#include "core/case/steuer.h"

#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/help/fenuhelp.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/style/vnicons.h"
#include "gui/style/vnstyle.h"
#include "kvoservices/message/message.h"
#include "mainapp/filter/themefiltertexts.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/buttons/toggleswitch.h"
#include "widgets/containers/groupbox.h"
#include "widgets/label/kvolabel.h"
#include "widgets/scroll/scrollarea.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace KVO {

namespace {

const QString kHelpPage = QStringLiteral("tech/vorauswahl.html");
const QString kGeometryKey = QStringLiteral("ThemeFilterGeometry");
const QString kFocusStar = QStringLiteral("<font color=\"$COLOR(COLOR_FOCUS)\">*</font>");
// Rows farther apart than this are never "nearest".
constexpr int kMaxFocusDistance = 9999;

QRect availableScreenArea(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1400, 900);
}

QString hiddenCounterText(int hidden)
{
    return (hidden == 1 ? QStringLiteral("%d Thema ist ausgeblendet") : QStringLiteral("%d Themen sind ausgeblendet"))
        .replace(QLatin1String("%d"), QString::number(hidden));
}

} // namespace

ThemeFilterEntryView::ThemeFilterEntryView(const ThemeFilterEntry& entry, QWidget* parent)
    : QFrame(parent), m_entry(entry), m_toggle(new PixmapToggle(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* info = new QToolButton(this);
    info->setObjectName(QStringLiteral("infoButton"));
    info->setText(QStringLiteral("i"));
    info->setAutoRaise(true);
    info->setToolTip(QStringLiteral("<b>%1</b><br>%2").arg(m_entry.caption.toHtmlEscaped(), m_entry.tooltip.toHtmlEscaped()));
    layout->addWidget(info, 0, Qt::AlignLeft | Qt::AlignTop);

    QString text = m_entry.caption.toHtmlEscaped();
    if (isFixed())
        text += QStringLiteral(" ") + kFocusStar;
    auto* label = new QLabel(vn_replaceMacroText(text), this);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    layout->addWidget(label, 1);

    m_toggle->setChecked(m_entry.checked || isFixed());
    m_toggle->setEnabled(!isFixed());
    layout->addWidget(m_toggle, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_toggle, &QAbstractButton::clicked, this, &ThemeFilterEntryView::checkedChanged);
}

ThemeFilterEntry ThemeFilterEntryView::entry() const
{
    ThemeFilterEntry copy = m_entry;
    copy.checked = m_toggle->isChecked();
    return copy;
}

void ThemeFilterEntryView::setChecked(bool on)
{
    m_toggle->setChecked(isFixed() || on);
}

void ThemeFilterEntryView::setFocus()
{
    m_toggle->setFocus();
}

void ThemeFilterEntryView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QFrame::keyPressEvent(event);
        return;
    }
    m_toggle->click();
    // Then on to the next row, as Tab would.
    const bool back = event->modifiers() & Qt::ShiftModifier;
    QCoreApplication::postEvent(back ? static_cast<QObject*>(m_toggle) : this,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab,
                                              back ? Qt::ShiftModifier : Qt::NoModifier));
}

FilterGroupLegend::FilterGroupLegend(GroupBox* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("filterGroupLegend"));
}

ThemeFilter::ThemeFilter(QWidget* parent, bool logOnCancel) : Dialog(parent, Framed), m_logOnCancel(logOnCancel)
{
    const bool secondLine = GetGlobal()->isNUVVersion();
    const bool lowres = availableScreenArea(parent).height() < 900;
    const int reserved = 60 + 10 + 40;  // action bar, gap, title bar

    setProperty("lowresolutionApple", false);
    setProperty("lowresolution", lowres);
    setCloseButtonEnabled(true);
    setWindowTitle(QStringLiteral("Themen auswählen"));
    setButtons(DialogButton::Ok | DialogButton::Cancel, DialogButton::Ok, secondLine ? NoDialogFlags : ShowHelpButton);
    setWindowFilePath(kHelpPage);
    connect(this, &Dialog::helpClicked, this, &ThemeFilter::callHelp);

    auto* extra = new QWidget(this);
    auto* extraLayout = new QHBoxLayout(extra);
    extraLayout->setContentsMargins(0, 0, 0, 0);
    extraLayout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_counterLabel = new Label(QString(), extra);
    m_counterLabel->setObjectName(QStringLiteral("counterLabel"));
    extraLayout->addWidget(m_counterLabel);
    setExtraWidget(extra);

    auto* content = new QFrame;
    content->setObjectName(QStringLiteral("frameContent"));
    content->setProperty("lowresolution", lowres);
    auto* contentLayout = new QVBoxLayout(content);
    if (lowres)
        contentLayout->setContentsMargins(20, 3, 20, 9);
    else
        contentLayout->setContentsMargins(20, 17, 20, 16);
    contentLayout->setSpacing(10);
    auto* scroll = new LargerScrollArea(this, 0, reserved);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->verticalScrollBar()->setProperty("DRAWHINT_NOPAINT_DISABLED", 1);
    scroll->setWidget(content);
    setContent(scroll);

    const bool tax = vnOptionsGlobal::isProg(QStringLiteral("*XKT*"));
    auto* heading = new QLabel(tax ? QStringLiteral("Welche Themen gehören in die Steuererklärung?")
                                   : QStringLiteral("Welche Themen gehören in Ihre Steuererklärung?"),
                               content);
    heading->setObjectName(QStringLiteral("heading"));
    contentLayout->addWidget(heading);

    auto* buttonRow = new QHBoxLayout;
    m_anButton = new Button(secondLine ? QStringLiteral("Alles auswählen") : QStringLiteral("Alles einblenden"), content);
    m_anButton->setObjectName(QStringLiteral("anButton"));
    m_ausButton = new Button(secondLine ? QStringLiteral("Alles abwählen") : QStringLiteral("Alles ausblenden"), content);
    m_ausButton->setObjectName(QStringLiteral("ausButton"));
    m_anButton->setIcon(vn_iconForKey(QStringLiteral("ICON_CHECKAN")));
    m_ausButton->setIcon(vn_iconForKey(QStringLiteral("ICON_CHECKAUS")));
    m_ausButton->setContentsMargins(10, 0, 10, 0);
    connect(m_anButton, &QAbstractButton::clicked, this, &ThemeFilter::selectAll);
    connect(m_ausButton, &QAbstractButton::clicked, this, &ThemeFilter::deselectAll);
    buttonRow->addWidget(m_anButton, 0, Qt::AlignLeft);
    buttonRow->addWidget(m_ausButton, 0, Qt::AlignLeft);
    buttonRow->addStretch(10);
    contentLayout->addLayout(buttonRow);

    auto* themes = new QFrame(content);
    themes->setObjectName(QStringLiteral("frameThemen"));
    auto* themesLayout = new QHBoxLayout(themes);
    themesLayout->setContentsMargins(0, 0, 0, 0);
    themesLayout->setSpacing(secondLine ? 10 : 20);
    const QString order = vnNaviBaseNode::getOrderMode();
    const int columnSpacing = !lowres ? 15 : (order == QLatin1String("hq") || order == QLatin1String("tp") ? 10 : 25);
    QVBoxLayout* columns[2];
    for (QVBoxLayout*& column : columns) {
        auto* frame = new QFrame(themes);
        frame->setFixedWidth(460);
        frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
        column = new QVBoxLayout(frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(columnSpacing);
        themesLayout->addWidget(frame, 1);
    }
    contentLayout->addWidget(themes);

    bool anyFilled = false;
    bool anyCurrent = false;
    int group = 0;
    QVBoxLayout* boxLayout = nullptr;
    for (const ThemeFilterEntry& entry : buildThemeFilterEntries(ProjektIndex::activeIndex())) {
        const bool income = entry.group == Einkuenfte;
        if (entry.group != group || !boxLayout) {
            group = entry.group;
            auto* box = new GroupBox(themeFilterGroupCaption(group), themes, GroupBox::Framed);
            box->setAlignment(Qt::AlignLeft);
            box->setMinimumHeight(10);
            box->setLedgend(new FilterGroupLegend(box));
            boxLayout = new QVBoxLayout(box);
            boxLayout->setSpacing(5);
            boxLayout->setContentsMargins(15, lowres ? 5 : 10, 15, lowres ? 5 : 10);
            columns[income ? 0 : 1]->addWidget(box);
        }
        auto* view = new ThemeFilterEntryView(entry, boxLayout->parentWidget());
        boxLayout->addWidget(view);
        (income ? m_incomeViews : m_otherViews).append(view);
        connect(view, &ThemeFilterEntryView::checkedChanged, this, &ThemeFilter::filterChanged);
        view->toggle()->installEventFilter(this);
        anyFilled = anyFilled || entry.filled;
        anyCurrent = anyCurrent || entry.current;
    }
    for (QVBoxLayout* column : columns)
        column->addStretch(1);

    if (anyFilled || anyCurrent) {
        QString text = QStringLiteral("Die mit ") + kFocusStar + QStringLiteral(" markierten Themen");
        if (anyFilled)
            text += QStringLiteral(" enthalten Eingaben");
        if (anyFilled && anyCurrent)
            text += QStringLiteral(" oder");
        if (anyCurrent)
            text += QStringLiteral(" sind gerade geöffnet");
        text += QStringLiteral(". Sie können sie daher nicht abwählen.");
        auto* note = new QLabel(vn_replaceMacroText(text), content);
        note->setObjectName(QStringLiteral("filledNote"));
        note->setWordWrap(true);
        contentLayout->addWidget(note);
    }

    setWindowModality(Qt::WindowModal);
    applyStyleSheet();
    ensurePolished();
    filterChanged();
    content->adjustSize();
    resize(sizeHint().boundedTo(availableScreenArea(parent).size()));

    const QByteArray stored = QByteArray::fromBase64(
        vnOptionsGlobal::getOptionData(kGeometryKey, OptionSection::Private).toQString().toLatin1());
    if (!stored.isEmpty())
        restoreGeometry(stored);
}

ThemeFilter::~ThemeFilter()
{
    vnOptionsGlobal::updateOptionData(DatenTyp(QString::fromLatin1(saveGeometry().toBase64())), kGeometryKey,
                                      OptionSection::Private);
}

QList<ThemeFilterEntry> ThemeFilter::entries() const
{
    QList<ThemeFilterEntry> all;
    for (const auto* views : {&m_incomeViews, &m_otherViews}) {
        for (const ThemeFilterEntryView* view : *views)
            all.append(view->entry());
    }
    return all;
}

void ThemeFilter::filterChanged()
{
    int hidden = 0;
    int shown = 0;
    for (const ThemeFilterEntry& entry : entries()) {
        if (entry.filled || entry.current)
            continue;
        ++(entry.checked ? shown : hidden);
    }
    m_anButton->setEnabled(hidden > 0);
    m_ausButton->setEnabled(shown > 0);
    m_counterLabel->setText(hiddenCounterText(hidden));
    m_counterLabel->setVisible(hidden > 0);
}

void ThemeFilter::callHelp()
{
    FenuHelp::call(GetGlobal()->Getfenu_hlp(), 2, kHelpPage);
}

void ThemeFilter::setAll(bool on)
{
    for (const auto* views : {&m_incomeViews, &m_otherViews}) {
        for (ThemeFilterEntryView* view : *views)
            view->setChecked(on);
    }
    filterChanged();
}

void ThemeFilter::selectAll()
{
    setAll(true);
}

void ThemeFilter::deselectAll()
{
    setAll(false);
}

void ThemeFilter::accept()
{
    const QList<ThemeFilterEntry> chosen = entries();
    const bool anyIncome = std::any_of(chosen.cbegin(), chosen.cend(), [](const ThemeFilterEntry& e) {
        return e.group == Einkuenfte && (e.checked || e.filled || e.current);
    });
    if (!anyIncome) {
        KvoServices::Message::message(this, QStringLiteral("Hinweis"),
                                      KvoServices::MessageText(QStringLiteral("Wählen Sie bitte mindestens eine Einkunftsart aus.")));
        return;
    }
    applyThemeFilter(ProjektIndex::activeIndex(), chosen);
    vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("FallThemenfilterAufgerufen"),
                                      OptionSection::FileProperties);
    QDialog::accept();
}

void ThemeFilter::reject()
{
    if (m_logOnCancel) {
        // Noted in the protocol, yet no change of the case: a cancel leaves
        // an untouched case untouched.
        const ProjektIndex active = ProjektIndex::activeIndex();
        Steuer* steuer = GetSteuerPtr(active);
        const bool changed = steuer && steuer->SichernNoetig() != 0;
        logThemeFilter(active, entries());
        if (steuer && !changed)
            steuer->ClearSichernNoetig();
    }
    QDialog::reject();
}

void ThemeFilter::linkWasActivated(const QString& link)
{
    reject();
    vnLinkDispatcher::dispatch(link, LinkOrigin::Program);
}

bool ThemeFilter::moveFocus(const ThemeFilterEntryView* from, const QList<ThemeFilterEntryView*>& to)
{
    const int top = from->mapToGlobal(QPoint(0, 0)).y();
    ThemeFilterEntryView* nearest = nullptr;
    int best = std::numeric_limits<int>::max();
    for (ThemeFilterEntryView* view : to) {
        if (view->isFixed())
            continue;
        const int distance = std::abs(view->mapToGlobal(QPoint(0, 0)).y() - top);
        if (distance < kMaxFocusDistance && distance < best) {
            best = distance;
            nearest = view;
        }
    }
    if (nearest)
        nearest->setFocus();
    return nearest != nullptr;
}

bool ThemeFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const auto rowOf = [watched](const QList<ThemeFilterEntryView*>& views) -> ThemeFilterEntryView* {
            for (ThemeFilterEntryView* view : views) {
                if (view->toggle() == watched)
                    return view;
            }
            return nullptr;
        };
        if (key == Qt::Key_Left) {
            if (const ThemeFilterEntryView* row = rowOf(m_otherViews); row && moveFocus(row, m_incomeViews))
                return true;
        } else if (key == Qt::Key_Right) {
            if (const ThemeFilterEntryView* row = rowOf(m_incomeViews); row && moveFocus(row, m_otherViews))
                return true;
        }
    }
    return Dialog::eventFilter(watched, event);
}

void ThemeFilter::keyPressEvent(QKeyEvent* event)
{
    Dialog::keyPressEvent(event);
}

void ThemeFilter::showEvent(QShowEvent* event)
{
    applyStyleSheet();
    Dialog::showEvent(event);
}

void ThemeFilter::applyStyleSheet()
{
    setStyleSheet(ThemeFilterTexts::styleSheet(GetGlobal()->isNUVVersion()));
}

} // namespace KVO
