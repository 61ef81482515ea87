#include "gui/dialogs/vnfiledialog.h"

#include "kvoservices/interaction/userinteraction.h"

namespace {

QStringList askFiles(KvoServices::AskKind kind, QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter)
{
    KvoServices::UserRequest request;
    request.kind = kind;
    request.parent = parent;
    request.title = caption;
    request.text = caption;
    request.directory = dir;
    request.filter = filter;
    const KvoServices::UserAnswer answer = KvoServices::UserInteraction::current().ask(request);
    return answer.given ? answer.files : QStringList();
}

} // namespace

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
