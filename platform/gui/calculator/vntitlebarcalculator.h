#pragma once

#include "gui/calculator/taschenrechner.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QStringListModel;
class zWinDialog;

// The title bar's calculator: one window beside the main window (not
// modal), keys by mouse and keyboard, a tape of what was computed.
// "Übernehmen" writes the result into the amount field of a form that had
// the focus last, as if typed there (the field's check runs); without such
// a field it is disabled.
class vnTitlebarCalculator : public QWidget
{
    Q_OBJECT

public:
    explicit vnTitlebarCalculator(QWidget* parent);

    // One key as the engine takes it (Taschenrechner::press).
    void press(QChar key);
    QString display() const;
    QStringList tape() const;
    // The amount field "Übernehmen" writes to; null for none.
    QLineEdit* targetField() const { return m_target; }
    // Writes the result into the target field; false without one or while
    // the display shows "Fehler".
    bool takeOver();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void focusMoved(QWidget* now);
    void refresh();

    Taschenrechner m_engine;
    QLineEdit* m_display;
    QStringListModel* m_tape;
    QPushButton* m_takeOver;
    QPointer<QLineEdit> m_target;
    QPointer<zWinDialog> m_targetForm;
};
