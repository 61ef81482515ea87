#include "base/window/kvotitlebar.h"

#include "base/window/kvologoframe.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace KvoPlatformApi {

namespace {

const int titleBarHeight = 36;

QString colorName(const QColor& color)
{
    return color.name(QColor::HexArgb);
}

// How much of the icon a disabled action shows: the style's own disabled
// form keeps a light icon light, so it would look enabled on a dark bar.
const qreal disabledOpacity = 0.35;

QIcon withFadedDisabledMode(const QIcon& icon, const QSize& size)
{
    if (icon.isNull())
        return icon;
    QIcon result;
    for (const int scale : {1, 2}) {
        const QPixmap normal = icon.pixmap(size * scale);
        QPixmap faded(normal.size());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(disabledOpacity);
        painter.drawPixmap(0, 0, normal);
        painter.end();
        result.addPixmap(normal, QIcon::Normal);
        result.addPixmap(faded, QIcon::Disabled);
    }
    return result;
}

} // namespace

KvoTitleBar::KvoTitleBar(QWidget* window)
    : QFrame(window),
      m_window(window),
      m_logoFrame(new KvoLogoFrame(this)),
      m_actionBar(new QToolBar(this)),
      m_caption(new QLabel(this)),
      m_background(QStringLiteral("#23415a")),
      m_titleColor(Qt::white),
      m_disabledColor(QStringLiteral("#9fb0c0"))
{
    setObjectName(QStringLiteral("kvoTitleBar"));
    setFixedHeight(titleBarHeight);
    setAutoFillBackground(true);

    m_actionBar->setObjectName(QStringLiteral("kvoTitleBarActions"));
    m_actionBar->setIconSize(QSize(20, 20));
    m_actionBar->setFocusPolicy(Qt::NoFocus);
    m_caption->setObjectName(QStringLiteral("kvoTitleBarCaption"));
    m_caption->setTextFormat(Qt::RichText);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_minimize = makeWindowButton(QStringLiteral("window_minimize"), tr("Minimieren"));
    m_maximize = makeWindowButton(QStringLiteral("window_maximize"), tr("Maximieren"));
    m_close = makeWindowButton(QStringLiteral("window_close"), tr("Schließen"));
    connect(m_minimize, &QToolButton::clicked, m_window, &QWidget::showMinimized);
    connect(m_maximize, &QToolButton::clicked, this, &KvoTitleBar::toggleMaximized);
    connect(m_close, &QToolButton::clicked, m_window, &QWidget::close);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_logoFrame);
    layout->addWidget(m_actionBar);
    layout->addWidget(m_caption, 1);
    layout->addWidget(m_minimize);
    layout->addWidget(m_maximize);
    layout->addWidget(m_close);
    applyColors();
}

QToolButton* KvoTitleBar::makeWindowButton(const QString& name, const QString& toolTip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setFixedSize(titleBarHeight + 8, titleBarHeight);
    // Drawn glyphs until icons are set: the title bar works without resources.
    static const QMap<QString, QString> glyphs{{QStringLiteral("window_minimize"), QStringLiteral("\u2013")},
                                               {QStringLiteral("window_maximize"), QStringLiteral("\u25a1")},
                                               {QStringLiteral("window_close"), QStringLiteral("\u2715")}};
    button->setText(glyphs.value(name));
    return button;
}

void KvoTitleBar::setActionIcon(const QIcon& icon, int type)
{
    QAction* action = m_actions.value(type);
    if (!action) {
        action = new QAction(this);
        action->setEnabled(type != Separator);
        m_actions.insert(type, action);
        rebuildActionBar();
    }
    action->setIcon(withFadedDisabledMode(icon, m_actionBar->iconSize()));
}

void KvoTitleBar::rebuildActionBar()
{
    m_actionBar->clear();
    for (QAction* action : qAsConst(m_actions))
        m_actionBar->addAction(action);
}

void KvoTitleBar::setUndoRedoVisible(bool visible)
{
    for (int type : {Undo, Redo}) {
        if (QAction* a = m_actions.value(type))
            a->setVisible(visible);
    }
}

void KvoTitleBar::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    m_caption->setFont(font);
    applyColors();
}

void KvoTitleBar::setBackgroundColor(const QColor& color)
{
    m_background = color;
    applyColors();
}

void KvoTitleBar::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    applyColors();
}

void KvoTitleBar::setTitleDisabledColor(const QColor& color)
{
    m_disabledColor = color;
    applyColors();
}

void KvoTitleBar::setButtonIcons(const QIcon& minimize, const QIcon& maximize, const QIcon& close)
{
    const QList<QPair<QToolButton*, QIcon>> buttons{{m_minimize, minimize}, {m_maximize, maximize}, {m_close, close}};
    for (const auto& entry : buttons) {
        if (entry.second.isNull())
            continue;
        entry.first->setIcon(entry.second);
        entry.first->setText(QString());
    }
}

void KvoTitleBar::setText(const QString& text)
{
    m_text = text;
    updateCaption();
}

void KvoTitleBar::setProgramName(const QString& programName)
{
    m_programName = programName;
    updateCaption();
}

void KvoTitleBar::setActive(bool active)
{
    m_active = active;
    applyColors();
}

void KvoTitleBar::updateCaption()
{
    m_caption->setText(m_text + m_programName);
}

void KvoTitleBar::applyColors()
{
    const QColor caption = m_active ? m_titleColor : m_disabledColor;
    // A local style sheet wins over the program's style sheet for these parts.
    // The buttons' glyphs grow with the caption (12 pt beside an 11 pt one).
    const int captionSize = m_titleFont.pointSize() > 0 ? m_titleFont.pointSize() : 11;
    const QString weight = m_titleFont.weight() > QFont::Normal ? QStringLiteral(" font-weight: 600;") : QString();
    // A light title bar darkens what is hovered, a dark one lightens it.
    const QString hover = m_background.lightness() > 160 ? QStringLiteral("rgba(0, 0, 0, 30)")
                                                         : QStringLiteral("rgba(255, 255, 255, 40)");
    setStyleSheet(QStringLiteral("#kvoTitleBar { background: %1; border: none; }"
                                 "#kvoTitleBarCaption { color: %2; background: transparent; font-size: %3pt;%4 }"
                                 "#kvoTitleBarActions { background: transparent; border: none; }"
                                 "QToolButton { color: %2; background: transparent; border: none; font-size: %5pt; }"
                                 "QToolButton:hover { background: %6; }"
                                 "QToolButton#window_close:hover { background: #c42b1c; }")
                      .arg(colorName(m_background), colorName(caption))
                      .arg(captionSize)
                      .arg(weight)
                      .arg(captionSize + 1)
                      .arg(hover));
}

void KvoTitleBar::toggleMaximized()
{
    if (m_window->isMaximized())
        m_window->showNormal();
    else
        m_window->showMaximized();
}

void KvoTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    // Let the window system move the window where it can; drag by hand otherwise.
    QWindow* handle = m_window->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    m_dragging = true;
    m_dragOffset = event->globalPos() - m_window->frameGeometry().topLeft();
}

void KvoTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && !m_window->isMaximized())
        m_window->move(event->globalPos() - m_dragOffset);
    QFrame::mouseMoveEvent(event);
}

void KvoTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QFrame::mouseReleaseEvent(event);
}

void KvoTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        toggleMaximized();
    QFrame::mouseDoubleClickEvent(event);
}

} // namespace KvoPlatformApi
