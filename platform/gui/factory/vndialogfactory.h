#pragma once

#include <QHash>
#include <QString>
#include <functional>

class DatenBase;
class QObject;
class QWidget;
class zWinDialog;

// Builds the input dialogs of the program by dialog path. A dialog path is
// module, person in brackets, backslash, dialog name ("AA[M]\AA0001"); the
// builders are registered per module and name without the person
// ("AA\AA0001"), usually by static registration objects before main.
class vnDialogFactory
{
public:
    using Builder = std::function<zWinDialog*(const QString& dlgPath, QWidget* parent)>;

    static vnDialogFactory* getDialogFactory();

    static void registerDialog(const QString& key, const Builder& builder);
    // "AA[M]\AA0001" -> "AA\AA0001".
    static QString registrationKey(const QString& dlgPath);

    // The dialog for the path; a plain page for a navigation node that no
    // builder knows; null when neither knows the path.
    zWinDialog* buildDialog(const QString& dlgPath, QWidget* parent) const;
    bool hasDialog(const QString& dlgPath) const;

    // A data object of the class (vnAddDatenBaseBuildList) that lives as
    // long as owner; an overlay wizard takes it as the data object its
    // pages edit. Null for a class nobody registered.
    static DatenBase* buildDatenBasePtr(QObject* owner, const QString& className);

    // The edition's default dialog, opened for "DEFAULTDLG": the path set
    // here, else the navigation's default dialog of the current mode.
    void setDefaultDialogPath(const QString& dlgPath) { m_defaultDialogPath = dlgPath; }
    QString defaultDialogPath() const;

    // Whether dialog frames carry a status bar.
    void setDlgFrameWithStatusbar(bool withStatusbar) { m_withStatusbar = withStatusbar; }
    bool dlgFrameWithStatusbar() const { return m_withStatusbar; }

private:
    static QHash<QString, Builder>& builders();

    QString m_defaultDialogPath;
    bool m_withStatusbar = true;
};

// Registers a dialog builder before main runs.
struct vnDialogRegistration
{
    vnDialogRegistration(const QString& key, const vnDialogFactory::Builder& builder)
    {
        vnDialogFactory::registerDialog(key, builder);
    }
};
