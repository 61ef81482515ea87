/*
 * Gives the test runs free functions for settings, log texts, small text files and viewer windows.
 * They share no state of their own; settings and the home folder are read anew on each call.
 * mapDevPath builds on harnessSetting for its share prefixes, and writeUsedDialogsByName picks the
 * mode with which writeUsedDialogs walks the case tree.
 */
#include "mainapp/fenutest/harnesstools.h"

#include "base/log/vnlog.h"
#include "base/window/osversioninfo.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/model/datenbase.h"
#include "core/options/vnoptionsglobal.h"
#include "interview/formcatalog.h"

#include <QDir>
#include <QIODevice>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextStream>
#include <QUrl>

#include <cstdlib>

namespace {

const QString kSettingsSection = QStringLiteral("Entwickler");

} // namespace

QString harnessSetting(const QString& key, const QString& fallback)
{
    const QString value = vnOptionsGlobal::getOptionData(key, kSettingsSection).toQString();
    return value.isEmpty() ? fallback : value;
}

QString mapDevPath(const QString& path)
{
    // The share prefixes are searched in this native form, so a prefix setting has to be written
    // with native separators to match.
    const QString native = QDir::toNativeSeparators(path);
    using KvoPlatformApi::OSVersionInfo;
    if (!OSVersionInfo::isPlatform(OSVersionInfo::CustomFrameDesktop))
        return path;
    QString second = native;
    for (const auto& share : {qMakePair(QStringLiteral("WebShare"), QStringLiteral("WebShareLokal")),
                              qMakePair(QStringLiteral("DevShare"), QStringLiteral("DevShareLokal"))}) {
        const QString prefix = harnessSetting(share.first);
        // An empty prefix must be skipped: QString::replace with an empty search text would insert
        // the replacement between all characters. DevShare is looked for in the result of the
        // WebShare step.
        if (!prefix.isEmpty())
            second.replace(prefix, harnessSetting(share.second));
    }
    // Backslashes become slashes first, so that one replacement by the entity then covers both
    // kinds. With no shares set, C:\a\b gives "C:\a\b<br>C:&#47;a&#47;b".
    second.replace(QLatin1Char('\\'), QLatin1Char('/'));
    second.replace(QLatin1Char('/'), QLatin1String("&#47;"));
    return native + QStringLiteral("<br>") + second;
}

void writeStringList(QIODevice& device, const QStringList& lines)
{
    if (!device.isWritable())
        return;
    // The stream buffers its text and hands the rest to the device when it is destroyed at the end
    // of this function.
    QTextStream stream(&device);
    for (const QString& line : lines)
        stream << line << '\n';
}

void writeUsedDialogs(const DatenBase& node, QTextStream& stream, int mode)
{
    if (mode != 1) {
        kvo_logAssert("mainapp\\fenutest", 341, QStringLiteral("Modus %1 nicht impl.").arg(mode));
        return;
    }
    // This test decides only about the node's own line; the walk below goes on into the children
    // of an empty or higher node too. A parent's line comes before those of its children.
    if (node.getLevel() >= 2 && !node.isEmpty(false, true)) {
        const QString dataPath = node.GetPath(2);
        stream << FormCatalog::instance().editPathOfRecord(dataPath) << '#' << dataPath << '\n';
    }
    for (const DatenBase* child : node.children())
        writeUsedDialogs(*child, stream, 1);
}

void writeUsedDialogsByName(const DatenBase& node, QTextStream& stream, const QString& name)
{
    writeUsedDialogs(node, stream, name.contains(QLatin1String("_useddlg")) ? 1 : 0);
}

QMap<QString, QString> parseKeyValueLines(const QStringList& lines)
{
    const QString separator = QStringLiteral(" = ");
    QMap<QString, QString> values;
    for (const QString& line : lines) {
        const int at = line.indexOf(separator);
        // Greater than 0 rules out both a missing separator (-1) and an empty key (0). "a = b = c"
        // gives key "a" with value "b = c".
        if (at > 0)
            values.insert(line.left(at), line.mid(at + separator.size()));
    }
    return values;
}

void vn_openInEditor(const QString& text, const QString& title)
{
    auto* editor = new QPlainTextEdit;
    // The window has no parent and no pointer to it is kept, so this attribute is what frees it.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setObjectName(QStringLiteral("vnTextEditor"));
    editor->setReadOnly(true);
    editor->setWindowTitle(title);
    editor->setPlainText(text);
    editor->resize(900, 600);
    editor->show();
}

void showFileWindow(const QString& path, const QString& objectName, const QString& titlePrefix)
{
    auto* browser = new QTextBrowser;
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setObjectName(objectName);
    browser->setGeometry(20, 20, 1024, 600);
    browser->setWindowTitle(titlePrefix + path);
    browser->setSource(QUrl::fromLocalFile(path));
    browser->show();
}

QString homeFile(const QString& name)
{
    // The name is appended as it is, so the folder text has to bring its own closing separator.
    return GetGlobal()->GetWriteableHomeDir() + name;
}

void provokeCrash()
{
    // abort runs no destructors and no exit handlers, so buffered data is not flushed on the way
    // out.
    std::abort();
}

void logTry(const QString& step)
{
    vn_logInfo(QStringLiteral("try %1").arg(step));
}
