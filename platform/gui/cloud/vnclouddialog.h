#pragma once

#include <QDialog>

// The base of the online storage's dialogs: exec() runs the dialog through
// the user-interaction seam, so a test answers it from its script.
class vnCloudDialog : public QDialog
{
    Q_OBJECT

public:
    explicit vnCloudDialog(QWidget* parent);

    int exec() override;

private:
    // The seam's own run of the dialog calls exec() again: then it is the
    // plain modal loop.
    bool m_inSeam = false;
};
