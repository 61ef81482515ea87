// Work on a worker thread behind a progress window: a short work shows no
// window; a long one shows it, and "Abbrechen" stops the work.
#include "fenutest.h"

#include "gui/widgets/backgroundread.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

// Clicks "Abbrechen" of every progress window as it shows.
class CancelWhenShown : public QObject
{
public:
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            shown << dialog->labelText();
            QTimer::singleShot(0, dialog, [dialog] {
                const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
                QCOMPARE(buttons.size(), 1);
                QCOMPARE(buttons.first()->text(), QStringLiteral("Abbrechen"));
                QTest::mouseClick(buttons.first(), Qt::LeftButton);
            });
        }
        return false;
    }
};

} // namespace

class BackgroundReadTest : public QObject
{
    Q_OBJECT

private slots:
    void aShortWorkShowsNoWindow()
    {
        CancelWhenShown watcher;
        qApp->installEventFilter(&watcher);
        bool ran = false;
        QVERIFY(runInBackground(nullptr, QStringLiteral("kurz"), [&ran](const BackgroundProgress& progress) {
            ran = progress(1, 1);
        }));
        QVERIFY(ran);
        QVERIFY(watcher.shown.isEmpty());
        qApp->removeEventFilter(&watcher);
    }

    // The work runs until it is told to stop: only the button ends it.
    void cancelStopsTheWork()
    {
        CancelWhenShown watcher;
        qApp->installEventFilter(&watcher);
        std::atomic<qint64> reports{0};
        const bool finished = runInBackground(nullptr, QStringLiteral("lang"), [&reports](const BackgroundProgress& progress) {
            while (progress(qMin<qint64>(reports++, 999), 1000))
                QThread::yieldCurrentThread();
        });
        qApp->removeEventFilter(&watcher);
        QVERIFY(!finished);
        QCOMPARE(watcher.shown, QStringList{QStringLiteral("lang")});
    }
};

FENU_TEST_MAIN(BackgroundReadTest)
#include "tst_backgroundread.moc"
