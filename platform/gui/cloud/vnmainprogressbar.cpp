/*
 * Keeps one progress window for the whole program in a function-local static that every method
 * reads. A run calls start, then setText, step or setValue, asks wasCancelled where it can stop,
 * and ends with close. The widgets are held by QPointer, so if the window goes away early the
 * calls find null and do nothing.
 */
#include "gui/cloud/vnmainprogressbar.h"

#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "kvoservices/progress/kvoprogressbar.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

struct ProgressWindow
{
    QPointer<QWidget> frame;
    QPointer<QLabel> label;
    QPointer<KvoServices::KvoProgressBar> bar;
    bool cancelled = false;
};

ProgressWindow& progressWindow()
{
    static ProgressWindow window;
    return window;
}

} // namespace

void vnMainProgressBar::start(const QString& text, int minimum, int maximum, bool cancel, bool modal)
{
    // Ends an earlier run first, which also resets cancelled; otherwise a new run could begin as
    // already cancelled.
    close();
    ProgressWindow& window = progressWindow();
    auto* frame = new QWidget(vnCommonApplication::commonMainWidget(), Qt::Tool | Qt::FramelessWindowHint);
    frame->setObjectName(QStringLiteral("vnMainProgressBar"));
    // Closing also deletes the window, and label, bar and button go with it as its children.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    if (modal)
        frame->setWindowModality(Qt::ApplicationModal);
    auto* label = new QLabel(text, frame);
    label->setTextFormat(Qt::PlainText);
    auto* bar = new KvoServices::KvoProgressBar(frame);
    bar->setRange(minimum, maximum);
    bar->setValue(minimum);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(label);
    layout->addWidget(bar);
    if (cancel) {
        auto* button = new QPushButton(QStringLiteral("Abbrechen"), frame);
        button->setObjectName(QStringLiteral("vnMainProgressBarCancel"));
        QObject::connect(button, &QPushButton::clicked, button, [button] {
            // Greyed out at once, so the user sees that the press was taken while the work goes on
            // to its next check.
            button->setEnabled(false);
            vnMainProgressBar::cancel();
        });
        layout->addWidget(button, 0, Qt::AlignRight);
    }
    frame->setMinimumWidth(360);
    window.frame = frame;
    window.label = label;
    window.bar = bar;
    // Over the window the user works in (the start centre may stand in for
    // the hidden main window), else in the middle of the screen.
    frame->adjustSize();
    // Subtracting the window's own centre turns a centre point into a top left corner. For a
    // centre of (960, 540) and a window of 360 x 100, whose centre is (179, 49), the corner is
    // (781, 491).
    QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : frame->parentWidget();
    if (over && over->isVisible())
        frame->move(over->frameGeometry().center() - frame->rect().center());
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        frame->move(screen->availableGeometry().center() - frame->rect().center());
    frame->show();
    // Lets the window paint before the caller's work blocks the event loop. Clicks and keys are
    // held back, so the user cannot start something else from inside start.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void vnMainProgressBar::setText(const QString& text)
{
    if (QLabel* label = progressWindow().label)
        label->setText(text);
}

void vnMainProgressBar::step(int amount)
{
    setValue(value() + amount);
}

void vnMainProgressBar::setValue(int value)
{
    // Capped at the top only: with a maximum of 10 and a value of 8, step(5) asks for 13 and sets
    // 10.
    if (KvoServices::KvoProgressBar* bar = progressWindow().bar)
        bar->setValue(qMin(value, bar->maximum()));
}

int vnMainProgressBar::value()
{
    KvoServices::KvoProgressBar* bar = progressWindow().bar;
    return bar ? bar->value() : 0;
}

void vnMainProgressBar::close()
{
    if (QWidget* frame = progressWindow().frame)
        frame->close();
    // Also clears cancelled, so a run must ask wasCancelled before it calls close.
    progressWindow() = ProgressWindow();
}

bool vnMainProgressBar::isVisible()
{
    QWidget* frame = progressWindow().frame;
    return frame && frame->isVisible();
}

bool vnMainProgressBar::wasCancelled()
{
    return progressWindow().cancelled;
}

void vnMainProgressBar::cancel()
{
    if (progressWindow().frame)
        progressWindow().cancelled = true;
}
