#include "gui/application/readaheadline.h"

#include "base/log/vnlog.h"
#include "core/case/casepreloader.h"
#include "gui/application/vncommonapplication.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

namespace {

// How often the wait looks whether the read is in: the case comes this
// late at most after its read.
const int pollMs = 5;

// The window the user sees now: the main window, else a window standing in
// for it.
QWidget* shownWindow()
{
    if (QWidget* main = vnCommonApplication::appMainWidget(true))
        return main;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qobject_cast<QMainWindow*>(widget))
            return widget;
    }
    return nullptr;
}

// The line along the foot of its window, over what is there: it must be
// seen whether or not the window has a status bar shown. "Abbrechen" gives
// the read up.
class ReadingLine : public QFrame
{
public:
    explicit ReadingLine(const std::function<void()>& cancel)
    {
        setFrameShape(QFrame::StyledPanel);
        setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 2, 8, 2);
        layout->addWidget(new QLabel(QStringLiteral("Der Fall wird gelesen …"), this), 1);
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setMaximumWidth(160);
        layout->addWidget(bar);
        auto* stop = new QPushButton(QStringLiteral("Abbrechen"), this);
        stop->setObjectName(QStringLiteral("cancelReading"));
        QObject::connect(stop, &QPushButton::clicked, this, cancel);
        layout->addWidget(stop);
    }

    void follow(QWidget* window)
    {
        if (window == parentWidget()) {
            if (window)
                setVisible(true);
            return;
        }
        if (QWidget* old = parentWidget())
            old->removeEventFilter(this);
        setParent(window);
        if (!window)
            return;
        window->installEventFilter(this);
        place();
        show();
        raise();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place()
    {
        const QWidget* window = parentWidget();
        const int height = sizeHint().height();
        setGeometry(0, window->height() - height, window->width(), height);
    }
};

class ReadAheadWait;

// The wait of the moment; one at a time.
QPointer<ReadAheadWait>& runningWait()
{
    static QPointer<ReadAheadWait> wait;
    return wait;
}

class ReadAheadWait : public QObject
{
public:
    ReadAheadWait(QObject* context, std::function<void()> work) : QObject(context), m_work(std::move(work))
    {
        runningWait() = this;
        connect(&m_poll, &QTimer::timeout, this, &ReadAheadWait::look);
        m_poll.start(pollMs);
        look();
    }

    ~ReadAheadWait() override { delete m_line.data(); }

    // The read is given up and its work dropped; the window stays as it is.
    void cancel()
    {
        if (!m_work)
            return;
        m_poll.stop();
        CasePreloader::abandon(std::chrono::milliseconds(0));
        const QString text = QStringLiteral("Das Lesen des Falls wurde abgebrochen; er ist nicht geöffnet.");
        vn_logInfo(text);
        if (auto* window = qobject_cast<QMainWindow*>(shownWindow()))
            window->statusBar()->showMessage(text);
        // Asked from the line's own button.
        if (m_line)
            m_line->deleteLater();
        m_work = {};
        deleteLater();
    }

private:
    void look()
    {
        if (CasePreloader::isReading()) {
            if (!m_line)
                m_line = new ReadingLine([this] { cancel(); });
            m_line->follow(shownWindow());
            return;
        }
        m_poll.stop();
        delete m_line.data();
        // The work comes in a later turn, as it would without a read.
        QMetaObject::invokeMethod(parent(), std::exchange(m_work, {}), Qt::QueuedConnection);
        deleteLater();
    }

    std::function<void()> m_work;
    QTimer m_poll;
    QPointer<ReadingLine> m_line;
};

class ReleaseWhenShown : public QObject
{
public:
    ReleaseWhenShown(int waitMs, std::function<void()> meanwhile) : QObject(qApp), m_meanwhile(std::move(meanwhile))
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(waitMs, this, &ReleaseWhenShown::release);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Seen before the window paints: the release comes after.
        if (event->type() == QEvent::Expose && watched->isWindowType()
            && static_cast<QWindow*>(watched)->isExposed()) {
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(this, &ReleaseWhenShown::release, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void release()
    {
        CasePreloader::release();
        if (m_meanwhile && CasePreloader::isReading())
            QMetaObject::invokeMethod(qApp, std::move(m_meanwhile), Qt::QueuedConnection);
        deleteLater();
    }

    std::function<void()> m_meanwhile;
};

} // namespace

void releaseReadAheadWhenShown(int waitMs, std::function<void()> meanwhile)
{
    new ReleaseWhenShown(waitMs, std::move(meanwhile));
}

void runWhenReadAheadIsIn(QObject* context, std::function<void()> work)
{
    new ReadAheadWait(context, std::move(work));
}

bool cancelReadAhead()
{
    ReadAheadWait* wait = runningWait();
    if (!wait || !CasePreloader::isReading())
        return false;
    wait->cancel();
    return true;
}
