#pragma once

#include <QWidget>

// The help centre: a panel of the work area (object name "HelpCenter") that
// is shown while the bool option "ShowInfoCenter" of the default section is
// on.
class vnHelpCenter : public QWidget
{
    Q_OBJECT

public:
    explicit vnHelpCenter(QWidget* parent = nullptr);

    // Follows the option again after it changed.
    virtual void updateFromOption();
};
