#include "imports/wizard/backgroundread.h"

#include "gui/widgets/vnprogressdialog.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

void runInBackground(QWidget* parent, const QString& label, const std::function<void()>& work)
{
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    vnProgressDialog progress(parent);
    progress.setWindowTitle(QStringLiteral("Import"));
    progress.setLabelText(label);
    progress.setRange(0, 0);
    progress.setCancelButton(nullptr);
    progress.hide();
    QTimer showLater;
    showLater.setSingleShot(true);
    QObject::connect(&showLater, &QTimer::timeout, &progress, &QWidget::show);
    watcher.setFuture(QtConcurrent::run(work));
    if (!watcher.isFinished()) {
        showLater.start(300);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    watcher.waitForFinished();
}
