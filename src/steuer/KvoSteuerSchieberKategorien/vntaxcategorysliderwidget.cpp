#include "steuer/KvoSteuerSchieberKategorien/vntaxcategorysliderwidget.h"

#include "gui/style/vnstyle.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxcategorydata.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxslider.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxtable.h"
#include "widgets/label/kvolabel.h"

#include <QResizeEvent>
#include <QVBoxLayout>

vnTaxCategorySliderWidget::vnTaxCategorySliderWidget(QWidget* parent, bool first)
    : QWidget(parent),
      m_caption(new KVO::Label(this)),
      m_hint(new KVO::Label(QStringLiteral("Sparen Sie los: Der Steuerschieber zeigt sofort, wie viel Ihnen eine Änderung bringt..."), this)),
      m_data(new vnTaxCategoryData(this)),
      m_table(new vnTaxTable(this)),
      m_slider(new vnTaxSlider(Qt::Horizontal, this, QStringLiteral("TaxCategorySlider")))
{
    setObjectName(QStringLiteral("TaxCategorySliderWidget"));
    m_caption->setObjectName(QStringLiteral("kategorieLabel"));
    m_hint->setObjectName(QStringLiteral("hintLabel"));
    m_data->setObjectName(QStringLiteral("TaxCategoryData"));

    m_caption->setWordWrap(true);
    QFont captionFont = m_caption->font();
    const QFont headline = vn_getFont(9);
    captionFont.setFamily(headline.family());
    captionFont.setWeight(headline.weight());
    m_caption->setFont(captionFont);
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, vn_getColor(QStringLiteral("COLOR_HEADLINE")));
    m_caption->setPalette(palette);
    m_hint->setWordWrap(true);
    m_hint->setVisible(first);
    m_slider->show();

    connect(m_data, &vnTaxCategoryData::textChanged, this, &vnTaxCategorySliderWidget::setTaxTableData);
    connect(m_data, &vnTaxCategoryData::categoryChanged, m_slider, &vnTaxSlider::init);
    connect(m_data, &vnTaxCategoryData::setVisible, m_slider, &QWidget::setVisible);
    connect(m_data, &vnTaxCategoryData::setEnabled, m_slider, &QWidget::setEnabled);
    connect(m_slider, &vnTaxSlider::scaledValueChanged, m_data, &vnTaxCategoryData::valueChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_caption);
    layout->addSpacing(4);
    layout->addWidget(m_hint);
    layout->addSpacing(10);
    layout->addWidget(m_slider);
    layout->addWidget(m_table, 1);
}

vnTaxCategorySliderWidget::~vnTaxCategorySliderWidget() = default;

void vnTaxCategorySliderWidget::setCategory(const QString& variable, BesitzerType owner)
{
    m_data->setCategory(variable, owner);
    m_caption->setText(m_data->caption());
    m_hasCategory = true;
}

void vnTaxCategorySliderWidget::setTaxTableData(KVO::SteuerSchieberKategorie* category)
{
    if (!m_data || !m_data->map())
        return;
    m_table->setCategory(category, m_data->map()->find(QStringLiteral("ZahlungErstattungAbschlusszahlung")));
}

void vnTaxCategorySliderWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QMargins margins = layout()->contentsMargins();
    const int width = event->size().width() - margins.left() - margins.right();
    m_slider->setFixedWidth(width);
    m_table->setFixedWidth(width);
}
