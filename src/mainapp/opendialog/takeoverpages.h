#pragma once

#include "core/project/programmode.h"

#include <QWidget>

// The open dialog's takeover sources besides files and folders. Each page
// explains its source and offers one start button; starting closes the case
// windows and hands the start to the main window, which runs the takeover.

// "ElsterFormular": sets the main window's property "DidoStart" and starts
// the mode with the takeover from ElsterFormular (1335); with the component
// "COMPONENTSDB_OPTION_COMP_WORKSHOP_DIDO" also a workshop link.
class DidoPage : public QWidget
{
    Q_OBJECT

public:
    DidoPage(PROGRAM_MODE mode, QWidget* parent);
    ~DidoPage() override;

signals:
    void canClose();

public slots:
    void dueDidoStart();
    void showWorkshopDido();

private:
    PROGRAM_MODE m_mode;
};

// "Quindor": sets "QuindorStart" and starts the takeover from Quindor (1334).
class QuindorPage : public QWidget
{
    Q_OBJECT

public:
    QuindorPage(PROGRAM_MODE mode, QWidget* parent);
    ~QuindorPage() override;

signals:
    void canClose();

public slots:
    void dueQuindorStart();

private:
    PROGRAM_MODE m_mode;
};

// "Stapeldatenübernahme": its button only emits canClose(); the dialog then
// sends "Backstage.Modi(<mode>).Stapel".
class StapelPage : public QWidget
{
    Q_OBJECT

public:
    explicit StapelPage(QWidget* parent);
    ~StapelPage() override;

signals:
    void canClose();
};
