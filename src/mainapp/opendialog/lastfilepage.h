#pragma once

#include "core/project/programmode.h"
#include "core/recent/kvodateixml.h"
#include "gui/mainwindow/casepassage.h"

#include <QList>

#include <QWidget>

class QAbstractButton;
class vnCloudFileGridWidget;

// The open dialog's page "Zuletzt verwendete Dateien": the recent case files
// (or, in the takeover kind, the files a takeover may start from) as a grid
// of file buttons. A click hands the file to the main window and emits
// canClose(), which accepts the dialog.
class LastFilePage : public QWidget
{
    Q_OBJECT

public:
    LastFilePage(bool takeover, PROGRAM_MODE mode, const QList<kvoDateiXmlEntry>& entries, QWidget* parent);
    ~LastFilePage() override;

    vnCloudFileGridWidget* grid() const { return m_grid; }

signals:
    void canClose();

public slots:
    void buttonClickedFromXMLFiles(QAbstractButton* button);

private:
    // Hands a local file over: the option the mode selection opens, then
    // the open (1316), queued on the main window with the passage the page's
    // gate gave; or the takeover, queued, which passes the gate itself.
    void openFile(const CasePassage& passage, const QString& path);
    void takeOver(const QString& path);
    vnCloudFileGridWidget* m_grid;
    bool m_takeover;
    PROGRAM_MODE m_mode;
};
