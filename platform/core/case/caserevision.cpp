#include "core/case/caserevision.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"

#include <QCoreApplication>

#include <atomic>

namespace {

std::atomic<bool> s_pending{false};
quint64 s_told = 0;

} // namespace

CaseRevision& CaseRevision::notifier()
{
    static CaseRevision* const instance = [] {
        auto* made = new CaseRevision;
        if (QCoreApplication* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *instance;
}

quint64 CaseRevision::current()
{
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    return steuer ? steuer->changeStamp() : 0;
}

void CaseRevision::announce()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || s_pending.exchange(true))
        return;
    QMetaObject::invokeMethod(app, [] { notifier().tell(); }, Qt::QueuedConnection);
}

void CaseRevision::tell()
{
    s_pending = false;
    const quint64 now = current();
    if (now == s_told)
        return;
    s_told = now;
    emit moved();
}
