#include "gui/dialogs/vnfiledialog.h"

#include "kvoservices/interaction/userinteraction.h"

using KvoServices::askFiles;

QString vnFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString*, QFileDialog::Options)
{
    return askFiles(KvoServices::AskKind::OpenFile, parent, caption, dir, filter).value(0);
}

QStringList vnFileDialog::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                           const QString& filter, QString*, QFileDialog::Options)
{
    return askFiles(KvoServices::AskKind::OpenFiles, parent, caption, dir, filter);
}

QString vnFileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString*, QFileDialog::Options)
{
    return askFiles(KvoServices::AskKind::SaveFile, parent, caption, dir, filter).value(0);
}

QString vnFileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                           QFileDialog::Options)
{
    return askFiles(KvoServices::AskKind::Directory, parent, caption, dir, QString()).value(0);
}
