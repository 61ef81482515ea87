#pragma once

#include <QProgressDialog>

// The framework's progress window: a range of (0, 0) shows a busy bar. It
// is as wide as its title needs in the window's frame, so the title is
// never cut however short its label is.
class vnProgressDialog : public QProgressDialog
{
    Q_OBJECT

public:
    explicit vnProgressDialog(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
};
