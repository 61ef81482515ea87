#pragma once

#include "core/project/programmode.h"

#include <QAbstractButton>

// A mode button of the start centre's left column: the mode's title at the
// left and its year at the right, on the dark colours of the start centre
// (pressed, chosen, under the mouse, normal).
class KVO_ModiButton : public QAbstractButton
{
    Q_OBJECT

public:
    // The mode's title and year; in cash-book editions "Kasse" and "2018".
    KVO_ModiButton(PROGRAM_MODE mode, QWidget* parent);
    // A button with the text and no year.
    KVO_ModiButton(const QString& text, QWidget* parent);

    QString sideText() const { return m_sideText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUp(const QString& text, const QString& sideText);

    QString m_sideText;
};
