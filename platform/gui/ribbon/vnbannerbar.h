#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// A numbered banner bar above the toolbar: the program's caption at the
// left, then what the program places on it (history of visited dialogs,
// search line, tax-meter button) as its children. updatePos arranges the
// children: the history after the caption, the search line and the buttons
// at the right, hidden children left out.
class vnBannerBar : public QWidget
{
    Q_OBJECT

public:
    // Registers the bar under its number for vn_getBannerBar.
    vnBannerBar(int number, QWidget* parent = nullptr);
    ~vnBannerBar() override;

    int number() const { return m_number; }
    void setCaption(const QString& text);
    void updatePos();

private:
    int m_number;
    QLabel* m_caption;
    QHBoxLayout* m_layout;
};

// The banner bar with the number; null when absent.
vnBannerBar* vn_getBannerBar(int number);
