#pragma once

#include "core/model/besitzertype.h"

#include <QWidget>

namespace KVO {
class Label;
class SteuerSchieberKategorie;
} // namespace KVO
class vnTaxCategoryData;
class vnTaxSlider;
class vnTaxTable;

// One category in the side panel: its caption, the slider and the savings
// table, over a data object of its own that holds the what-if copy.
class vnTaxCategorySliderWidget : public QWidget
{
    Q_OBJECT

public:
    // The first widget shows the panel's invitation below its caption.
    vnTaxCategorySliderWidget(QWidget* parent, bool first);
    ~vnTaxCategorySliderWidget() override;

    bool hasCategory() const { return m_hasCategory; }
    void clearCategory() { m_hasCategory = false; }
    vnTaxCategoryData* data() const { return m_data; }
    vnTaxSlider* slider() const { return m_slider; }
    vnTaxTable* table() const { return m_table; }
    KVO::Label* captionLabel() const { return m_caption; }

public slots:
    void setCategory(const QString& variable, BesitzerType owner);
    void setTaxTableData(KVO::SteuerSchieberKategorie* category);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    KVO::Label* m_caption;
    KVO::Label* m_hint;
    vnTaxCategoryData* m_data;
    vnTaxTable* m_table;
    vnTaxSlider* m_slider;
    bool m_hasCategory = false;
};
