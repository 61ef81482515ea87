#pragma once

#include <QString>

#include <functional>

class QWidget;

// The previous-year data-takeover wizard ("Datenübernahme") for a file.
class DUWizzardDialog
{
public:
    // 1 the takeover was carried out; 4 with the help association's
    // connection up, a new case is to be made instead; 0 another wizard is
    // active; 2 cancelled. The wizard is not built yet: the user is told,
    // nothing changes, 2.
    static int start(QWidget* parent, const QString& path);

    // Replaces the wizard (tests); an empty function brings the built-in one back.
    using Wizard = std::function<int(QWidget* parent, const QString& path)>;
    static void replaceWizard(Wizard wizard);
};
