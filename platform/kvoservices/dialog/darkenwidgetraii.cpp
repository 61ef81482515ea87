#include "kvoservices/dialog/darkenwidgetraii.h"

#include "kvoservices/dialog/dialoghelper.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace KvoServices {

namespace {

// A half-transparent layer over the whole window that follows its size and
// lets no mouse click through to the window.
class Shade : public QWidget
{
public:
    explicit Shade(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("kvoDarkenShade"));
        setGeometry(window->rect());
        window->installEventFilter(this);
        show();
        raise();
    }

    int users = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 90));
    }
};

QPointer<Shade>& currentShade()
{
    static QPointer<Shade> shade;
    return shade;
}

} // namespace

DarkenWidgetRAII::DarkenWidgetRAII()
{
    QWidget* window = DialogHelper::mainWidget();
    if (!window)
        return;
    QPointer<Shade>& shade = currentShade();
    if (!shade || shade->parentWidget() != window)
        shade = new Shade(window);
    ++shade->users;
    m_shade = shade.data();
}

DarkenWidgetRAII::~DarkenWidgetRAII()
{
    auto* shade = static_cast<Shade*>(m_shade.data());
    if (shade && --shade->users == 0)
        delete shade;
}

QWidget* DarkenWidgetRAII::shade()
{
    return currentShade().data();
}

} // namespace KvoServices
