/*
 * Builds the panel beside the check: a scroll area with the marked points and an info box, the
 * deadline box fixed below it and, in the NUV version, one more box with a link for an objection.
 * The boxes do not act themselves: a press on the hide button or on a point leaves as a signal,
 * which the panel handles or passes on. The deadline text is derived from the check data, and an
 * option of the case file decides whether that box shows. The list of points is replaced as a
 * whole when the points change.
 */
#include "services/bescheidpruefung/steps/bescheidpruefunginfocenter.h"

#include "base/dirs/devdirectories.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "gui/links/vnlinkaction.h"
#include "gui/style/styleresource.h"
#include "gui/style/vnicons.h"
#include "gui/style/vnstyle.h"
#include "kvoservices/context/appcontext.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/label/kvolabel.h"
#include "widgets/lines/hairline.h"
#include "widgets/overview/overviewbutton.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace KVO {

namespace {

// The constructor reads this option and setEinspruchEingelegt writes it. Both have to use the same
// name and section, or a closed deadline box would come back.
const QString kFristVersteckenOption = QStringLiteral("FallEinspruchsfristanzeigeVerstecken");
// With this developer test flag the boxes and the list read their sheet from
// the working copy, so that a change shows without a build.
constexpr quint32 kDeveloperStyleFlag = 4194304;

// Appends the info centre's style sheet to the widget's own.
void appendStyleSheet(QWidget* widget, bool developerFile)
{
    // Both conditions are needed for the working copy: the caller has to allow it and the test
    // flag has to be set. Otherwise the built-in sheet is used.
    const QString addition =
        developerFile && (vn_getTestFlags() & kDeveloperStyleFlag)
            ? kvo_styleSheetFile(KVO_DevDirectories::getFilenameInWDir(
                  QStringLiteral("services/bescheidpruefung/steps/bescheidpruefunginfocenter.css")))
            : kvo_styleSheet(QStringLiteral("kvo://fstyle118/TXT/BESCHEIDPRUEFUNGINFOCENTER_CSS"));
    // The addition goes behind the widget's own rules, because in a Qt style sheet the later of
    // two equally specific rules wins. Setting it alone would drop what the widget already had.
    const QString own = widget->styleSheet();
    widget->setStyleSheet(own.isEmpty() ? addition : own + QStringLiteral(" \n") + addition);
}

// Makes a line one pixel wide that belongs to the parent. The caller still has to put it into a
// layout, and the object name lets the style sheet address it.
HairLine* separator(QWidget* parent)
{
    auto* line = new HairLine(Qt::Horizontal, vn_getColor(QStringLiteral("COLOR_BESCHEIDPRUEFUNG_INFOWIDGETSEPARATOR")),
                              1, parent);
    line->setObjectName(QStringLiteral("BescheidpruefungInfocenterInfoWidgetSeparator"));
    return line;
}

// Title and text of a box use the same side margins, so they line up. The row has no parent yet:
// the layout it is added to takes ownership.
QHBoxLayout* boxRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(15, 0, 10, 0);
    return row;
}

bool isNuv()
{
    return KvoServices::AppContext::instance()->isNuvVersion();
}

} // namespace

// The lines above and below come from the one number: 0 gives none, 1 the top, 2 the bottom, 3
// both. They are created first but placed only when the layout is built further down.
BescheidpruefungInfocenterInfoWidget::BescheidpruefungInfocenterInfoWidget(bool bigTitle, int separators,
                                                                           QWidget* parent)
    : QFrame(parent), m_title(new Label(this)), m_text(new Label(this)), m_hideButton(new Button(this, Button::Dismiss))
{
    setObjectName(QStringLiteral("BescheidpruefungInfocenterInfoWidget"));
    HairLine* top = separators == 1 || separators == 3 ? separator(this) : nullptr;
    HairLine* bottom = separators == 2 || separators == 3 ? separator(this) : nullptr;

    m_title->setObjectName(bigTitle ? QStringLiteral("BescheidpruefungInfocenterInfoWidgetBigtitle")
                                    : QStringLiteral("BescheidpruefungInfocenterInfoWidgetTitle"));
    m_title->setWordWrap(true);
    m_hideButton->setObjectName(QStringLiteral("BescheidpruefungInfocenterInfoWidgetHideButton"));
    m_hideButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The click is only passed on as a signal, the box stays visible. Whoever owns the box decides
    // what closing means; the panel also stores it for the deadline box.
    connect(m_hideButton, &QAbstractButton::clicked, this, &BescheidpruefungInfocenterInfoWidget::hideWidget);
    QHBoxLayout* titleRow = boxRow();
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_hideButton, 0, Qt::AlignTop);

    m_text->setObjectName(QStringLiteral("BescheidpruefungInfocenterInfoWidgetText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::RichText);
    // The box is the context object of the connection, so the lambda is no longer called once the
    // box is gone.
    connect(m_text, &QLabel::linkActivated, this,
            [](const QString& link) { vnLinkAction::getSingleInstanz()->doLinkAction(link); });
    QHBoxLayout* textRow = boxRow();
    textRow->addWidget(m_text);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 5);
    layout->setSpacing(5);
    // Without a line above, ten pixels of space keep the title off the upper edge.
    if (top)
        layout->addWidget(top);
    else
        layout->addSpacing(10);
    layout->addLayout(titleRow);
    layout->addLayout(textRow, 1);
    if (bottom)
        layout->addWidget(bottom);
    appendStyleSheet(this, true);
}

void BescheidpruefungInfocenterInfoWidget::setTitle(const QString& title)
{
    m_title->setText(title);
}

// The label is fixed to rich text, so the string is read as HTML even if it looks plain. Callers
// have to escape characters that are meant literally.
void BescheidpruefungInfocenterInfoWidget::setText(const QString& html)
{
    m_text->setText(html);
}

void BescheidpruefungInfocenterInfoWidget::setHideButtonVisible(bool visible)
{
    m_hideButton->setVisible(visible);
}

void BescheidpruefungInfocenterInfoWidget::setTitleHidden(bool hidden)
{
    m_title->setHidden(hidden);
}

// Builds the buttons once from the points and does not keep the points. A changed selection
// therefore needs a new widget, which BescheidpruefungInfocenter::setEinsprueche creates.
BescheidpruefungInfocenterEinspruecheWidget::BescheidpruefungInfocenterEinspruecheWidget(
    const BescheidpruefungPunkte& points, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BescheidpruefungInfocenterEinspruecheWidget"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("BescheidpruefungInfocenterEinspruecheWidgetContent"));
    outer->addWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* title = new Label(QStringLiteral("Ihre vorgemerkten Punkte"), content);
    title->setObjectName(QStringLiteral("BescheidpruefungInfocenterEinspruecheWidgetTitle"));
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(15, 10, 15, 10);
    titleRow->addWidget(title);
    layout->addLayout(titleRow);

    // The NUV version shows flat buttons without an arrow, the other one list buttons with an
    // arrow. It is asked once, as it is the same for the whole list.
    const bool nuv = isNuv();
    for (const auto& point : points) {
        auto* button = new OverviewButton(content, nuv ? OverviewButton::Flat : OverviewButton::List);
        button->setObjectName(QStringLiteral("BescheidpruefungInfocenterEinspruecheWidgetButton"));
        button->setTitle(point.second);
        if (!nuv)
            button->setAccessory(kvo_getPixmap(QStringLiteral("ICON_BIGBUTTONARROW_RIGHT_HELL"), 16, 0));
        // The button carries its variable with it, so that one slot can serve the whole list.
        // buttonclicked reads the property under exactly this name.
        button->setProperty("varname", point.first);
        connect(button, &QAbstractButton::clicked, this, &BescheidpruefungInfocenterEinspruecheWidget::buttonclicked);
        layout->addWidget(button);
    }
    appendStyleSheet(this, true);
}

// Finds the point through the button that sent the signal. Called directly, without a sender, it
// emits nothing.
void BescheidpruefungInfocenterEinspruecheWidget::buttonclicked()
{
    if (const QObject* button = sender())
        emit einspruchClicked(button->property("varname").toString());
}

// m_info gets m_content as its parent, so m_content has to stay declared before m_info in the
// class: members are initialised in the order of declaration. m_content itself starts without a
// parent and passes to the scroll area with setWidget.
BescheidpruefungInfocenter::BescheidpruefungInfocenter(BescheidpruefungWizardData* data, QWidget* parent)
    : QWidget(parent), m_data(data), m_content(new QWidget), m_scrollArea(new QScrollArea(this)),
      m_info(new BescheidpruefungInfocenterInfoWidget(true, 0, m_content)),
      m_frist(new BescheidpruefungInfocenterInfoWidget(false, 1, this))
{
    setObjectName(QStringLiteral("BescheidpruefungInfocenter"));
    setMinimumWidth(250);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setObjectName(QStringLiteral("BescheidpruefungInfocenterContent"));
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_info);
    // The stretch takes the spare height and so keeps the boxes at the top. The list of points is
    // later inserted in front of m_info, at index 0.
    contentLayout->addStretch(1);
    contentLayout->addSpacing(10);
    m_scrollArea->setWidget(m_content);
    layout->addWidget(m_scrollArea, 1);

    m_info->setHideButtonVisible(false);

    // Closing the deadline box goes through the panel's slot, which hides it and also remembers
    // that it was closed.
    connect(m_frist, &BescheidpruefungInfocenterInfoWidget::hideWidget, this,
            &BescheidpruefungInfocenter::setEinspruchEingelegt);
    layout->addWidget(m_frist);
    updateEinspruchsfristText();
    // The text is set before this check, so a hidden box holds the current deadline too and would
    // be right if it were shown again.
    if (vnOptionsGlobal::getBoolOption(kFristVersteckenOption, OptionSection::FileProperties))
        m_frist->hide();

    // This box consists of its link alone: the title and the hide button are switched off, so it
    // cannot be closed.
    if (isNuv()) {
        auto* letter = new BescheidpruefungInfocenterInfoWidget(true, 1, this);
        letter->setHideButtonVisible(false);
        letter->setTitleHidden(true);
        letter->setText(QStringLiteral(
            "<a href=\"slot:///main/specialAction(QString=openpatternletter)\">Einspruch einlegen</a>"));
        layout->addWidget(letter);
    }
    // The panel itself takes the built-in sheet even with the developer flag set; only the boxes
    // and the list may read the working copy.
    appendStyleSheet(this, false);
}

void BescheidpruefungInfocenter::setInfoText(const QString& title, const QString& text)
{
    m_info->setTitle(title);
    m_info->setText(text);
}

void BescheidpruefungInfocenter::setEinspruchsfristText(const QString& title, const QString& text)
{
    m_frist->setTitle(title);
    m_frist->setText(text);
}

// The validity of the date is checked first, then the sign of the day count alone picks the text;
// the date is only printed. So both have to belong together: 15 March 2024 with -3 gives "endete
// am 15.03.2024", with 5 "noch 5 Tage", with 0 "läuft heute ab".
QPair<QString, QString> BescheidpruefungInfocenter::einspruchsfristTexte(const QDate& frist, int tage)
{
    // Without a deadline there is no day count either: say so instead of
    // claiming that it ends today.
    if (!frist.isValid())
        return {QStringLiteral("Einspruchsfrist unbekannt"),
                QStringLiteral("<p>Das Ende der Einspruchsfrist ist nicht bekannt. Der Einspruch ist innerhalb eines "
                               "Monats nach Bekanntgabe des Bescheides einzulegen (§ 355 Abs. 1 AO).</p>")};
    const QString date = frist.toString(QStringLiteral("dd.MM.yyyy"));
    if (tage < 0)
        return {QStringLiteral("Einspruchsfrist abgelaufen"), QStringLiteral("<p>Die Einspruchsfrist endete am %1</p>").arg(date)};
    if (tage > 0)
        return {QStringLiteral("Einspruchsfrist noch %1 Tage").arg(tage),
                QStringLiteral("<p>Die Einspruchsfrist endet am %1</p><p><a href=\"mbrbrowser:///20001\">Einspruch zum "
                               "Einhalten der Frist einlegen (ohne Begründung)</a></p>")
                    .arg(date)};
    return {QStringLiteral("Einspruchsfrist läuft heute ab"), QStringLiteral("<p>Die Einspruchsfrist endet heute am %1</p>").arg(date)};
}

// Without check data an invalid date is passed on, which leads to the text for an unknown
// deadline. The 0 beside it is then not looked at.
void BescheidpruefungInfocenter::updateEinspruchsfristText()
{
    const auto texts = m_data ? einspruchsfristTexte(m_data->getEinspruchsfrist(), m_data->getTageBisEinspruchsfrist())
                              : einspruchsfristTexte(QDate(), 0);
    setEinspruchsfristText(texts.first, texts.second);
}

// Swaps the old list for a new one. With no points the old list goes and m_einsprueche stays null,
// which callers of einspruecheWidget have to expect.
void BescheidpruefungInfocenter::setEinsprueche(const BescheidpruefungPunkte& points)
{
    auto* contentLayout = qobject_cast<QVBoxLayout*>(m_content->layout());
    if (m_einsprueche) {
        if (contentLayout)
            contentLayout->removeWidget(m_einsprueche);
        // Later: the list may be the sender of the signal that led here.
        m_einsprueche->hide();
        // The old list lives on until control is back in the event loop. Hiding it before and
        // clearing the pointer after keep it from being seen or used in that time.
        m_einsprueche->deleteLater();
        m_einsprueche = nullptr;
    }
    if (points.isEmpty() || !contentLayout)
        return;
    m_einsprueche = new BescheidpruefungInfocenterEinspruecheWidget(points, this);
    connect(m_einsprueche, &BescheidpruefungInfocenterEinspruecheWidget::einspruchClicked, this,
            &BescheidpruefungInfocenter::einspruchClicked);
    // Inserting at index 0 puts the points above the info box. The layout also makes the list a
    // child of m_content, although it was created with the panel as parent.
    contentLayout->insertWidget(0, m_einsprueche);
}

// Despite its name this records no objection: it only puts the deadline box away. The check data
// is told if there is any, the box disappears at once, and the option keeps it hidden the next
// time a panel is built for the case.
void BescheidpruefungInfocenter::setEinspruchEingelegt()
{
    if (m_data)
        m_data->setEinspruchsfristanzeigeVerstecken(true);
    m_frist->hide();
    vnOptionsGlobal::updateOptionData(DatenTyp(1), kFristVersteckenOption, OptionSection::FileProperties);
}

} // namespace KVO
