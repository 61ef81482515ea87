#include "gui/mainwindow/vnprojectmainwindow.h"

vnProjectMainWindow::vnProjectMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : vnCommonMainWindow(parent, flags)
{
}

QString vnProjectMainWindow::getFName(int) const
{
    return m_fileName;
}

void vnProjectMainWindow::setFName(const QString& path)
{
    m_fileName = path;
}

void vnProjectMainWindow::updateLastProject(const QString&)
{
}

void vnProjectMainWindow::doAfterShowMainWindow()
{
}
