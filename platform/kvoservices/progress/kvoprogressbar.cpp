#include "kvoservices/progress/kvoprogressbar.h"

#include <QPointer>

namespace KvoServices {

namespace {

QList<KvoProgressBar*>& liveBars()
{
    static QList<KvoProgressBar*> bars;
    return bars;
}

QList<QPointer<KvoProgressBar>>& pausedBars()
{
    static QList<QPointer<KvoProgressBar>> bars;
    return bars;
}

} // namespace

KvoProgressBar::KvoProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    liveBars().append(this);
}

KvoProgressBar::~KvoProgressBar()
{
    liveBars().removeOne(this);
}

bool KvoProgressBar::pauseProgressBar()
{
    bool paused = false;
    for (KvoProgressBar* bar : qAsConst(liveBars())) {
        if (bar->isVisible()) {
            bar->hide();
            pausedBars().append(bar);
            paused = true;
        }
    }
    return paused;
}

void KvoProgressBar::resumeProgressBar()
{
    for (const QPointer<KvoProgressBar>& bar : qAsConst(pausedBars())) {
        if (bar)
            bar->show();
    }
    pausedBars().clear();
}

} // namespace KvoServices
