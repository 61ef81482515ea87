#pragma once

#include <QString>

// The page the work area shows for a navigation node that has no input form
// of its own: a topic, or the guide's own page "PILOT[M]"
// (vnMainWidgetFactory::getHelpPage).
class vnHelpPage
{
public:
    explicit vnHelpPage(const QString& dlgPath) : m_dlgPath(dlgPath) {}
    QString getDlgPath() const { return m_dlgPath; }

private:
    QString m_dlgPath;
};
