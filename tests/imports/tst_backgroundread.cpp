// Work on a worker thread behind a progress window: a short work shows no
// window; a long one shows it, and "Abbrechen" stops the work; a work that
// cannot stop keeps its window until it is done; the window's title fits;
// exit() lets a work behind the window finish before the process ends.
#include "fenutest.h"

#include "gui/widgets/backgroundread.h"

#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

namespace {

// Runs a check on every progress window in the turn after it shows.
class ShowWatch : public QObject
{
public:
    explicit ShowWatch(std::function<void(QProgressDialog*)> check) : m_check(std::move(check)) {}
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            shown << dialog->labelText();
            QTimer::singleShot(0, dialog, [this, dialog] { m_check(dialog); });
        }
        return false;
    }

private:
    std::function<void(QProgressDialog*)> m_check;
};

// Clicks "Abbrechen" of every progress window as it shows.
void clickCancel(QProgressDialog* dialog)
{
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Abbrechen"));
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
}

} // namespace

class BackgroundReadTest : public QObject
{
    Q_OBJECT

private slots:
    void aShortWorkShowsNoWindow()
    {
        ShowWatch watcher(clickCancel);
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
        ShowWatch watcher(clickCancel);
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

    // A work that cannot stop keeps its window up until it is done: Escape
    // and the window's close leave it, so that the windows below stay shut.
    void aWorkThatCannotStopKeepsItsWindow()
    {
        std::atomic<bool> tried{false};
        bool stayed = false;
        ShowWatch watch([&](QProgressDialog* dialog) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            dialog->close();
            stayed = dialog->isVisible();
            tried = true;
        });
        qApp->installEventFilter(&watch);
        runInBackground(nullptr, QStringLiteral("lang"), [&tried] {
            while (!tried)
                QThread::yieldCurrentThread();
        });
        qApp->removeEventFilter(&watch);
        QCOMPARE(watch.shown, QStringList{QStringLiteral("lang")});
        QVERIFY(stayed);
    }

    // The window is as wide as its title needs, however short its label.
    // exit() (Qt's, when the display server is gone) while a work writes
    // behind the window: the work ends before the process goes on to end.
    void exitLetsTheWorkBehindTheWindowFinish()
    {
        QTemporaryDir folder;
        const QString written = folder.filePath(QStringLiteral("geschrieben"));
        QProcess program;
        program.start(QStringLiteral(FENU_EXIT_AT_WORK), {QStringLiteral("behind"), written});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 3);
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("fertig"));
    }

    void theTitleIsNeverCut()
    {
        const QString title = QStringLiteral("ELSTER-Steuerbescheid herunterladen");
        std::atomic<bool> seen{false};
        int width = 0;
        int needed = 0;
        ShowWatch watch([&](QProgressDialog* dialog) {
            width = dialog->width();
            needed = dialog->fontMetrics().horizontalAdvance(dialog->windowTitle());
            seen = true;
        });
        qApp->installEventFilter(&watch);
        runInBackground(nullptr, title, QStringLiteral("lesen …"), [&seen] {
            while (!seen)
                QThread::yieldCurrentThread();
        });
        qApp->removeEventFilter(&watch);
        QVERIFY(needed > 0);
        QVERIFY2(width > needed + 100, qPrintable(QStringLiteral("%1 / %2").arg(width).arg(needed)));
    }
};

FENU_TEST_MAIN(BackgroundReadTest)
#include "tst_backgroundread.moc"
