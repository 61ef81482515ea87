#pragma once

#include "widgets/buttons/iconbutton.h"

// The framework's flat button with an icon and its text beside it (help
// links, the start centre's online-service bar): the widget kit's icon
// button, its text shown as written ("&" marks no shortcut). iconSize -1
// keeps the style's icon size. With the asset shown, a
// small arrow after the text says that the button opens a menu.
class vnIconButton : public KVO::IconButton
{
    Q_OBJECT

public:
    vnIconButton(const QString& text, QWidget* parent, int iconSize = -1);

    void setShowAsset(bool show);
    bool showsAsset() const { return m_showAsset; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_showAsset = false;
};
