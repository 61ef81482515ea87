#pragma once

#include <QObject>

// Announces changes of the options, so that views showing option values
// (recent files, settings) can refresh. Lives as long as the process.
class vnOptionObserver : public QObject
{
    Q_OBJECT

public:
    static vnOptionObserver* instance();
    void notifyChanged() { emit optionsDataChanged(); }

signals:
    void optionsDataChanged();

private:
    vnOptionObserver() = default;
};
