#pragma once

#include <QToolButton>

namespace KVO {

// A flat button with an icon and its text beside it, for actions that sit
// in a bar or beside content ("Hilfe", "Synchronisieren / Aktualisieren").
// The icon-button style chooses the text colour; the style sheet reads it
// from the property "iconButtonStyle" (KVO--IconButton[...]):
//   0 Dark    dark text on a light background   "dark"
//   1 Accent  text in the link colour           "accent"
//   2 Light   light text on a dark bar          "light"
// Any other value looks like Dark. Without an icon only the text shows.
class IconButton : public QToolButton
{
    Q_OBJECT

public:
    enum IconButtonStyle {
        Dark = 0,
        Accent = 1,
        Light = 2,
    };

    explicit IconButton(QWidget* parent = nullptr, int style = Dark);
    explicit IconButton(const QString& text, QWidget* parent = nullptr, int style = Dark);

    void setIconButtonStyle(int value);
    int iconButtonStyle() const { return m_style; }

private:
    int m_style = Dark;
};

// A text link that acts as a button: link colour, underlined under the mouse.
class Link : public IconButton
{
    Q_OBJECT

public:
    explicit Link(const QString& text = QString(), QWidget* parent = nullptr);
};

} // namespace KVO
