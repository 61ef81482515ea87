#pragma once

#include "core/model/vnpath.h"
#include "gui/tools/vntoolinterface.h"

#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;
class vnTaxCategorySliderWidget;

// The tax slider in the side panel. For a tips page it shows up to three
// sliders of the categories the page is about (its topic table); on a page
// without such a category, the tips text with the legend of the symbols.
// The side panel builds it once (the tool "vnTaxSliderWidget") and passes
// the path of every tips page that opens. It follows the open case: shown
// or painted after a switch to another case, a reload or a change of the
// case's data, it computes its sliders anew from the case now open.
class vnTaxSliderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit vnTaxSliderWidget(QWidget* parent = nullptr);
    ~vnTaxSliderWidget() override;

    // The variables of the categories a page is about; for the spouse's
    // pages (owner 2) with "[1]" in place of "[0]".
    static QStringList categoriesForPath(const vnPath& path);
    // The tips text of a page, macro text not yet expanded.
    static QString tipsText(const vnPath& path);

    const QList<vnTaxCategorySliderWidget*>& categoryWidgets() const { return m_categories; }
    QLabel* tipsLabel() const { return m_tips; }
    QScrollArea* sliderArea() const { return m_sliderArea; }
    QScrollArea* textArea() const { return m_textArea; }

    // Fits the areas, the inner widget and the category widgets to a size.
    void relayout(int width, int height);
    // Computes the sliders anew when the open case is not the one they were
    // computed from (another case, or its data changed); true when it did.
    bool followCase();

public slots:
    void setPath(const vnPath& path);
    void clearCategories();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QScrollArea* m_sliderArea;
    QScrollArea* m_textArea;
    QWidget* m_inner;
    QWidget* m_text;
    QList<vnTaxCategorySliderWidget*> m_categories;
    QLabel* m_tips;
    int m_lastCategory = 2;
    vnPath m_path;
    // The case the sliders were computed from: its tree and change stamp.
    quint64 m_caseTree = 0;
    quint64 m_caseStamp = 0;
    bool m_followQueued = false;
};

// The side panel's adapter of the tax slider.
class vnTaxSliderWidgetToolFrameInterface : public vnToolFrameInterface
{
    Q_OBJECT

public:
    explicit vnTaxSliderWidgetToolFrameInterface(QWidget* tool) : vnToolFrameInterface(tool) {}

    void open(bool opening) override;
    // The common main widget's height less 220, at least 100.
    int preferredHeight(int width) override;
};

// The side panel builds the tool through this (registered as
// "vnTaxSliderWidget"): a widget on an empty path that follows the frame's
// trickPath.
QWidget* buildTaxSliderWidget(QWidget* frame, int id);
vnToolFrameInterface* newTaxSliderToolFrameInterface(QWidget* widget);
