#pragma once

#include <QTabWidget>

class QPalette;

// The framework's tab widget; the side panel shows its tools in one. Its
// tab bar hides while it holds a single page.
class vnTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit vnTabWidget(QWidget* parent = nullptr);

    // Paints the background of a tool in a tab over the whole widget: the
    // palette's base colour with a line of its mid colour at the left edge,
    // which parts the tool from the work area. Call from the widget's
    // paintEvent before its own painting.
    static void paintTabToolBackground(QWidget* widget, const QPalette& palette);
};
