#include "mainapp/fenutest/casefilecycle.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "core/text/stringlistcompare.h"
#include "gui/application/vncommonapplication.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/harnesstools.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>

using KvoPlatformApi::UserFile;

namespace {

// While saving for a conversion or a 64/32-bit run.
constexpr quint32 kSavingTestFlags = 0x4000;
constexpr int kMaxNameTries = 49;

bool exists(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

QString tryLine(const QString& step)
{
    return QStringLiteral("try %1").arg(step);
}

} // namespace

namespace CaseFileCycleRules {

QString conversionTarget(const QString& path, const QString& extension)
{
    if (path.endsWith(extension))
        return path;
    QString target = path;
    const int dot = target.lastIndexOf(QLatin1Char('.'));
    const int separator = std::max(target.lastIndexOf(QLatin1Char('/')), target.lastIndexOf(QLatin1Char('\\')));
    if (dot > separator && target.size() - dot <= 4)
        target.truncate(dot);
    return target + extension;
}

QString treeName(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.endsWith(QLatin1Char(' ')))
        name += QLatin1Char('_');
    return name;
}

QString freeName(const QString& target, const std::function<bool(const QString&)>& taken, QString* last)
{
    QString candidate = target;
    for (int number = 1; taken(candidate); ++number) {
        if (number > kMaxNameTries) {
            *last = candidate;
            return QString();
        }
        candidate += QString::number(number);
    }
    return candidate;
}

QString testFolder(const QString& writableHome, const QString& testMode)
{
    QString first = testMode.section(QLatin1Char('.'), 0, 0);
    if (first.isEmpty())
        first = QStringLiteral("Testlauf");
    return QDir(writableHome).filePath(first) + QLatin1Char('/');
}

} // namespace CaseFileCycleRules

QStringList sortedCaseDump()
{
    QStringList lines;
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex())) {
        steuer->sortLBAll();
        steuer->dump(&lines);
    }
    return lines;
}

CaseFileCycle::CaseFileCycle(vnFhoMainWindow& window, const CasePassage& passage, const HortelParameter& parameters)
    : m_window(window), m_passage(passage), m_parameters(parameters)
{
}

void CaseFileCycle::convert(const QString& casePath)
{
    vn_setTestFlags(kSavingTestFlags);
    const QString target = CaseFileCycleRules::conversionTarget(
        casePath, vnCommonApplication::getCurrentFileExtensionWithPoint(nullptr, true));
    // Another file of that name is never written over.
    if (target != casePath && exists(target)) {
        vn_logError(QStringLiteral("! save       \"%1\" (die Datei gibt es schon)").arg(target));
    } else if (m_window.saveProjectToFile(target)) {
        vn_logInfo(QStringLiteral("  save       \"%1\"").arg(target));
    } else {
        vn_logError(QStringLiteral("! save       \"%1\"").arg(target));
    }
    vn_setTestFlags(0);
}

void CaseFileCycle::exportProtocol(const QString& casePath)
{
    vn_logInfo(m_parameters.getTestSubMode());
    vn_setTestFlags(0);
    const QString file = QFileInfo(casePath).absoluteFilePath() + QStringLiteral(".proto");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    buffer.write("<!DOCTYPE Protokoll><Protokoll>");
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.writeTextElement(QStringLiteral("Fall"), QFileInfo(casePath).fileName());
    xml.writeStartElement(QStringLiteral("Protokolleintraege"));
    if (const Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll()) {
        // Entries of older files have no session and number: empty.
        const auto counter = [](int value) { return value > 0 ? QString::number(value) : QString(); };
        for (const ProtokollNode& node : protocol->entries()) {
            xml.writeTextElement(QStringLiteral("Timestamp"), node.time.toString(Qt::ISODate));
            xml.writeTextElement(QStringLiteral("Session"), counter(node.session));
            xml.writeTextElement(QStringLiteral("Number"), counter(node.number));
            xml.writeTextElement(QStringLiteral("Action"), ProtokollNode::ActionStr(node.action));
            xml.writeTextElement(QStringLiteral("IdWo"), QString::number(node.idWo));
            xml.writeTextElement(QStringLiteral("Data"), QString::number(node.data));
            xml.writeTextElement(QStringLiteral("Data2"), node.text);
        }
    }
    xml.writeEndElement();
    buffer.write("</Protokoll>\n");
    if (!UserFile::write(file, buffer.data()))
        vn_logWarning(QStringLiteral("Protokolldatei %1 nicht geschrieben").arg(file));
}

bool CaseFileCycle::saveAndReload(const QString& casePath, const QStringList& dumpBefore)
{
    vn_setTestFlags(0);
    const QString folder = CaseFileCycleRules::testFolder(GetGlobal()->GetWriteableHomeDir(), m_parameters.getTestMode());
    UserFile::makeFolder(folder);
    const bool run64 = vn_isSubTest(QStringLiteral("64Bit"));
    const bool run32 = !run64 && vn_isSubTest(QStringLiteral("32Bit"));
    QString target;
    QString treeName;
    if (run64 || run32) {
        vn_setTestFlags(kSavingTestFlags);
        target = casePath + (run64 ? QStringLiteral("-64") : QStringLiteral("-32"));
        if (UserFile::inspect(target, 0) != UserFile::State::Missing)
            QFile::remove(target);
        treeName = QFileInfo(target).baseName();
    } else {
        treeName = CaseFileCycleRules::treeName(casePath);
        target = folder + treeName;
    }
    QString lastTried;
    target = CaseFileCycleRules::freeName(target, exists, &lastTried);
    if (target.isEmpty()) {
        vn_logFatalError(QStringLiteral("Datei existiert schon %1").arg(lastTried));
        return false;
    }
    vn_logInfo(QStringLiteral("Speichern von %1").arg(target));
    vn_logInfo(tryLine(QStringLiteral("Speichern")));
    // The save derives values of its own (the remaining church tax): the
    // reload is compared with the tree as it was written.
    QStringList saved = dumpBefore;
    if (m_window.saveProjectToFile(target))
        saved = sortedCaseDump();
    else
        vn_logError(QStringLiteral("Fehler beim Speichern von %1").arg(target));
    vn_logInfo(tryLine(QStringLiteral("Laden(2)")));
    const bool loaded = m_window.LoadProject(m_passage, target, 1, m_parameters.isIOConvert()) == 1;
    vn_logInfo(tryLine(QStringLiteral("DB-Baum Konsistent(2)")));
    const QStringList dumpAfter = dumpAfterReload();
    if (!vn_isAnyError() && !run64 && !run32) {
        if (!QFile::remove(target))
            vn_logWarning(QStringLiteral("Löschen der Datei (%1) schlägt fehl!").arg(target));
    } else if (run32) {
        compareSizes(casePath, target);
    }
    compareDumps(folder, treeName, saved, dumpAfter);
    return loaded;
}

QStringList CaseFileCycle::dumpAfterReload() const
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer)
        return QStringList();
    steuer->invariantAll();
    steuer->killAllEmpty();
    return sortedCaseDump();
}

void CaseFileCycle::compareSizes(const QString& casePath, const QString& target) const
{
    const QFileInfo file64(casePath + QStringLiteral("-64"));
    const QFileInfo file32(target);
    if (!file64.exists() || !file32.exists() || file64.size() == file32.size())
        return;
    vn_logError(QStringLiteral("Größe der 64-Bit- und 32-Bit-Datei unterscheidet sich um %1 Byte(s) ! %2 = %3 zu %4 = %5")
                    .arg(QString::number(file64.size() - file32.size()), file64.filePath(),
                         QString::number(file64.size()), target, QString::number(file32.size())));
}

void CaseFileCycle::compareDumps(const QString& folder, const QString& treeName, const QStringList& before,
                                 const QStringList& after) const
{
    const int compared = cmpStringSlist(before, after);
    if (compared == 0)
        return;
    const QString folderA = folder + QStringLiteral("_TREE_A");
    const QString folderB = folder + QStringLiteral("_TREE_B");
    UserFile::makeFolder(folderA);
    UserFile::makeFolder(folderB);
    const QString fileA = QDir(folderA).filePath(treeName);
    const QString fileB = QDir(folderB).filePath(treeName);
    const QString text = QStringLiteral("Nach Speichern-Laden unterschiedlicher Datenbaum siehe (%1,%2))\n%3 ")
                             .arg(fileA, fileB, diffStringSlist(before, after).join(QLatin1Char('\n')));
    if (compared == -1)
        vn_logWarning(text);
    else
        vn_logError(text);
    for (const auto& tree : {qMakePair(fileA, &before), qMakePair(fileB, &after)}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        writeStringList(buffer, *tree.second);
        if (!UserFile::write(tree.first, buffer.data()))
            vn_logWarning(QStringLiteral("Baumdatei %1 nicht geschrieben").arg(tree.first));
    }
}
