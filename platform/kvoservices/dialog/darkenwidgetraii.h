#pragma once

#include <QPointer>

class QWidget;

namespace KvoServices {

// Darkens the program's main widget (DialogHelper::mainWidget) while it
// lives, so that a modal dialog stands out. Guards nest: the window stays
// dark until the last one ends. Nothing happens without a main widget.
class DarkenWidgetRAII
{
public:
    DarkenWidgetRAII();
    ~DarkenWidgetRAII();
    DarkenWidgetRAII(const DarkenWidgetRAII&) = delete;
    DarkenWidgetRAII& operator=(const DarkenWidgetRAII&) = delete;

    // The shade over the main widget; null while nothing is darkened.
    static QWidget* shade();

private:
    QPointer<QWidget> m_shade;
};

} // namespace KvoServices
