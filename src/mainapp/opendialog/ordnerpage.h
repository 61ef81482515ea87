#pragma once

#include "core/recent/kvodateixml.h"

#include <QDir>
#include <QList>
#include <QWidget>

class OrdnerButton;

// The open dialog's page "Computer": a browse button, the folder of the open
// case and the recently used folders (OfferedFolders). A folder button leaves
// its folder in the main widget's property "PathFromOpenDialog"; every
// button emits canClose(), on which the dialog sends the main window to its
// file selection.
class OrdnerPage : public QWidget
{
    Q_OBJECT

public:
    OrdnerPage(const QList<kvoDateiXmlEntry>& entries, QList<QDir> folders, bool takeover, QWidget* parent);
    ~OrdnerPage() override;

signals:
    void canClose();

public slots:
    void buttonClicked();

private:
    void buildPage(const QString& currentFolder, const QList<QDir>& folders);
    OrdnerButton* createOrdnerButton(const QDir& folder);
};
