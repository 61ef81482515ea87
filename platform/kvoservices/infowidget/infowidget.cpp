#include "kvoservices/infowidget/infowidget.h"

#include "widgets/label/kvolabel.h"

#include <QStyle>
#include <QVariant>
#include <QVBoxLayout>

namespace KvoServices {

InfoWidget::InfoWidget(QWidget* parent, int titleStyle) : QFrame(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 10);
    layout->setSpacing(10);
    m_title = new KVO::Label(this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    m_text = new KVO::Label(this);
    m_text->setObjectName(QStringLiteral("textLabel"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_text->setTextFormat(Qt::RichText);
    m_text->setOpenExternalLinks(false);
    connect(m_text, &QLabel::linkActivated, this, &InfoWidget::linkActivated);
    layout->addWidget(m_text);
    layout->addStretch(1);
    setTitleStyle(titleStyle);
}

void InfoWidget::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString InfoWidget::title() const
{
    return m_title->text();
}

void InfoWidget::setText(const QString& html)
{
    m_text->setText(html);
}

QString InfoWidget::text() const
{
    return m_text->text();
}

void InfoWidget::setTitleStyle(int value)
{
    m_titleStyle = value >= NoTitle && value <= Large ? value : Large;
    setProperty("titleStyle", QVariant(m_titleStyle));
    m_title->setVisible(m_titleStyle != NoTitle);
    // The style sheet reads the property anew.
    style()->unpolish(this);
    style()->polish(this);
}

} // namespace KvoServices
