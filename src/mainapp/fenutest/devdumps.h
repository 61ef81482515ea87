#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class vnFhoMainWindow;
class vnNaviBaseNode;
class vnNaviNode;

// The developer menu's dumps of internal structures (navigation trees, the
// case's data tree, the catalogue's form ids) and its forms opened from the
// clipboard.
class DevDumps
{
public:
    explicit DevDumps(vnFhoMainWindow& window);

    // The form whose dialog path, or whose catalogue id, the clipboard
    // holds, after asking.
    void openDialogFromClipboardByPath();
    void openDialogFromClipboardByResourceId();
    // The data tree of the active case into "steuerptr_list.txt".
    void printSteuerPtrListe();
    // The definition's navigation tree; detailed adds ids, data paths and
    // mode conditions.
    void printBaseNaviTree(bool detailed);
    // The tools of the navigation definition, each with its forms.
    void printToolsBaseNaviTree();
    // The open case's navigation tree, hidden nodes marked.
    void printNaviTree();
    // "formulare.csv": one line per number from the smallest to the
    // largest form id of the catalogue, "<id>;<dialog path>" or
    // "<id>;___LEER___"; over a range wider than maxFormIdRange only the
    // ids in use, and a warning in the log.
    void writeFormIdList();

    static constexpr int maxFormIdRange = 100000;
    static QStringList baseTreeLines(const vnNaviBaseNode& root, bool detailed);
    static QStringList naviTreeLines(const vnNaviNode& root);
    static QStringList formIdLines(const QMap<uint, QString>& pathsById);

private:
    bool askToOpen(const QString& clipboard);
    // The lines written whole into the file; false (logged) when they were not.
    static bool writeLines(const QString& path, const QStringList& lines);
    void showFile(const QString& path);

    vnFhoMainWindow& m_window;
};
