#pragma once

#include <QProgressBar>

namespace KvoServices {

// The progress bar of long tasks. A question that comes up during the task
// pauses the running bars (they hide) and resumes them when it is answered.
class KvoProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit KvoProgressBar(QWidget* parent = nullptr);
    ~KvoProgressBar() override;

    // Hides every shown progress bar; true when there was one.
    static bool pauseProgressBar();
    // Shows the bars that the last pause hid.
    static void resumeProgressBar();
};

} // namespace KvoServices
