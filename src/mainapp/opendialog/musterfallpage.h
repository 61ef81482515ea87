#pragma once

#include "core/project/programmode.h"

#include <QWidget>

class QAbstractButton;
class vnCloudFileGridWidget;

// The open dialog's page "Musterfälle": the sample cases whose configurator
// the installation holds. A click names the configurator to the main window
// (handed over as the last case, CaseHandOver, and the window's property
// "MusterfallType"), marks the sample-case generator as
// active for this run and lets the window open it in the mode (1316); then
// canClose() accepts the dialog.
class MusterFallPage : public QWidget
{
    Q_OBJECT

public:
    MusterFallPage(PROGRAM_MODE mode, QWidget* parent);
    ~MusterFallPage() override;

    vnCloudFileGridWidget* grid() const { return m_grid; }

signals:
    void canClose();

public slots:
    void buttonClicked(QAbstractButton* button);

private:
    PROGRAM_MODE m_mode;
    vnCloudFileGridWidget* m_grid;
};
