#pragma once

#include <QHash>
#include <QString>
#include <functional>

class DatenBase;
class QObject;
class QWidget;
class vnNaviBaseNode;
class vnNaviNode;
class vnNaviDefinition;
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
    bool getDlgFrameWithStatusbar() const { return m_withStatusbar; }

    // Where buildDialogFromNode shows a dialog (WinModeType, dlgframe.h):
    // 3 in the work area (the default), 1 in a tool frame run modally, 5 in
    // a frame for printing and filing dialogs. Callers that change it give
    // it back afterwards.
    void setDefaultWinMode(int winMode) { m_winMode = winMode; }
    int getDefaultWinMode() const { return m_winMode; }

    // The navigation data of the tools (the definition's "tools"); null:
    // the program's definition.
    void setNaviDefinition(const vnNaviDefinition* definition) { m_navigation = definition; }
    // The root dialog of a tool id for the owner (1 taxpayer, 2 spouse); null
    // when no tool has the id. The parent is not read.
    const vnNaviBaseNode* naviRootNode(QWidget* parent, int rootId, int owner) const;
    // Builds the node's dialog and shows it as the default window mode says: in
    // the work area (where the open dialog stores first; refused: null), or in
    // a new frame of that mode whose dialog goes on the window stack of case
    // slot 1 (the frame is the caller's to run, see
    // Verwaltung::getTopDlgInfoFrame). Null when no dialog exists for the node.
    // The id is not read.
    zWinDialog* buildDialogFromNode(QWidget* parent, const vnNaviBaseNode* node, int id);

private:
    static QHash<QString, Builder>& builders();

    QString m_defaultDialogPath;
    bool m_withStatusbar = true;
    int m_winMode = 3;
    const vnNaviDefinition* m_navigation = nullptr;
};

// Opens a root dialog in the work area: the dialog of a node of the
// navigation tree, or the tool of the root id for the owner (nothing when
// no tool has it). False when nothing was opened.
bool vn_buildRootDialog(const vnNaviNode* node);
bool vn_buildRootDialog(int rootId, int owner);

// Registers a dialog builder before main runs.
struct vnDialogRegistration
{
    vnDialogRegistration(const QString& key, const vnDialogFactory::Builder& builder)
    {
        vnDialogFactory::registerDialog(key, builder);
    }
};
