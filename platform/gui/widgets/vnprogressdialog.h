#pragma once

#include <QProgressDialog>

// The framework's progress window: a range of (0, 0) shows a busy bar.
class vnProgressDialog : public QProgressDialog
{
    Q_OBJECT

public:
    explicit vnProgressDialog(QWidget* parent = nullptr) : QProgressDialog(parent)
    {
        setWindowModality(Qt::ApplicationModal);
        setMinimumDuration(0);
        setAutoClose(false);
        setAutoReset(false);
    }
};
