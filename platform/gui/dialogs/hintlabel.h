#pragma once

#include <QLabel>
#include <QString>

// The hint of a failed check under an entry. Its place is two lines of its
// font high whether it shows text or not, so a hint coming or going moves no
// field below; a hint longer than two lines at the label's width shows its
// first two lines, the second ending in "…", and the whole text as tooltip.
class HintLabel : public QLabel
{
public:
    static constexpr int kLines = 2;

    explicit HintLabel(QWidget* parent = nullptr);

    void setHint(const QString& hint);
    const QString& hint() const { return m_hint; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Two lines of the font high, whatever the font size setting.
    void keepHeight();
    void fit();

    QString m_hint;
};
