// The DOM-tree files of a computation for the regression run.
#include "taxobjects/tsteuer.h"

#include "base/dirs/devdirectories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "taxobjects/computationtree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using KvoPlatformApi::UserFile;

namespace {

const qint64 kMaxTreeBytes = ComputationTree::kMaxXmlBytes;

QString referenceFolder(const QFileInfo& caseFile)
{
    return QDir(caseFile.absolutePath()).filePath(QStringLiteral("Referenz"));
}

QString generationFolder(const QFileInfo& caseFile)
{
    return QDir(caseFile.absolutePath()).filePath(KVO_DevDirectories::getTestGenerationSubDir());
}

bool writeTree(const QString& folder, const QString& path, const ComputationTree::Values& values,
               const ComputationTreeShape& shape, const QString& failure, KvoPlatformApi::WriteError* error = nullptr)
{
    if (UserFile::makeFolder(folder, error) && UserFile::write(path, ComputationTree::toXml(values, shape), error))
        return true;
    vn_logWarning(failure.arg(QDir::toNativeSeparators(path)));
    return false;
}

// Puts a file back as it was before a set was written: its bytes, or none.
void putBack(const QString& path, const UserFile::Content& before)
{
    const bool restored = before.state == UserFile::State::Regular   ? UserFile::write(path, before.bytes)
                          : before.state == UserFile::State::Missing ? QFile::remove(path)
                                                                     : false;
    if (!restored)
        vn_logWarning(QStringLiteral("DOM-Baum nicht zurückgesetzt. (Datei: %1)").arg(QDir::toNativeSeparators(path)));
}

// Reads the reference of a form: false (after a line) when there is none to
// compare with.
bool readReference(const QString& path, ComputationTree::Values* values, ComputationTreeShape* stored)
{
    const QString shown = QDir::toNativeSeparators(path);
    const UserFile::Content content = UserFile::read(path, kMaxTreeBytes);
    if (content.state == UserFile::State::Missing)
        return false;
    QString why;
    if (content.state != UserFile::State::Regular)
        why = UserFile::describe(content.state);
    else if (ComputationTree::fromXml(content.bytes, values, stored, &why))
        return true;
    vn_logError(QStringLiteral("Referenz-Datei nicht lesbar: %1 (Datei: %2)").arg(why, shown));
    return false;
}

} // namespace

int TSteuer::writeDOMTree(const QFileInfo& caseFile, bool toReference, bool taxOnly, bool withParts,
                          bool withNextYear, bool logWritten, KvoPlatformApi::WriteError* error) const
{
    if (error)
        *error = KvoPlatformApi::WriteError::None;
    const QString folder = toReference ? referenceFolder(caseFile) : generationFolder(caseFile);
    const QString failure = toReference ? QStringLiteral("Referenz-Datei nicht geschrieben. (Datei: %1)")
                                        : QStringLiteral("Generiert-Datei nicht geschrieben. (Datei: %1)");
    // The compact and the detailed tree are one set: a compare against half
    // a new set would report equal where nothing was compared. When one
    // cannot be written, the one written before is put back as it was.
    QList<QPair<QString, UserFile::Content>> replaced;
    for (bool detail : {false, true}) {
        const ComputationTreeShape shape{detail, taxOnly, withParts, withNextYear};
        const QString path = ComputationTree::fileName(folder, caseFile.fileName(), detail);
        const UserFile::Content before = UserFile::read(path, kMaxTreeBytes);
        KvoPlatformApi::WriteError failed;
        if (!writeTree(folder, path, ComputationTree::values(*this, shape), shape, failure, &failed)) {
            if (error)
                *error = failed;
            for (const auto& written : replaced)
                putBack(written.first, written.second);
            return 0;
        }
        replaced.append({path, before});
        if (logWritten)
            vn_logInfo(QStringLiteral("DOM-Baum geschrieben. (Datei: %1)").arg(QDir::toNativeSeparators(path)));
    }
    return 1;
}

int TSteuer::compareDOMTree(const QFileInfo& caseFile, bool details, bool taxOnly, bool writeGenerated,
                            bool warningsOnly, bool createRefIfMissing) const
{
    const auto report = [warningsOnly](const QString& text) {
        if (warningsOnly)
            vn_logWarning(text);
        else
            vn_logError(text);
    };
    const QString refFolder = referenceFolder(caseFile);
    int differences = 0;
    bool noReference = false;
    for (bool detail : {false, true}) {
        if (detail && !details)
            break;
        const QString refPath = ComputationTree::fileName(refFolder, caseFile.fileName(), detail);
        const QString shownRef = QDir::toNativeSeparators(refPath);
        ComputationTreeShape shape{detail, taxOnly && !detail, false, false};
        ComputationTree::Values reference;
        ComputationTreeShape stored;
        const bool haveReference = readReference(refPath, &reference, &stored);
        if (haveReference) {
            // The generated side is built as the reference was.
            shape.withParts = stored.withParts;
            shape.withNextYear = stored.withNextYear;
        }
        const ComputationTree::Values generated = ComputationTree::values(*this, shape);
        if (writeGenerated) {
            const QString folder = generationFolder(caseFile);
            writeTree(folder, ComputationTree::fileName(folder, caseFile.fileName(), detail), generated, shape,
                      QStringLiteral("Generiert-Datei nicht geschrieben. (Datei: %1)"));
        }
        if (!haveReference) {
            noReference = true;
            if (UserFile::inspect(refPath, kMaxTreeBytes) != UserFile::State::Missing)
                continue;
            if (!createRefIfMissing) {
                vn_logWarning(QStringLiteral("Referenz-Datei nicht vorhanden. (Datei: %1)").arg(shownRef));
            } else if (writeTree(refFolder, refPath, generated, shape,
                                 QStringLiteral("Referenz-Datei nicht geschrieben. (Datei: %1)"))) {
                vn_logWarning(QStringLiteral("Referenz-Datei nicht vorhanden, automatisch erstellt. Sie steht "
                                             "beim nächsten Testlauf zur Verfügung. (Datei: %1)").arg(shownRef));
            }
            continue;
        }
        if (shape.taxOnly && !stored.taxOnly) {
            // A full compact reference: only its taxes are compared.
            for (auto it = reference.begin(); it != reference.end();)
                it = ComputationTree::isTaxName(it.key()) ? std::next(it) : reference.erase(it);
        }
        const QString suffix = QStringLiteral(" (Datei: %1)").arg(shownRef);
        for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
            const auto found = generated.constFind(it.key());
            if (found == generated.cend())
                report(QStringLiteral("Variable weggefallen: %1 = %2").arg(it.key(), it.value()) + suffix);
            else if (found.value() != it.value())
                report(QStringLiteral("Wert unterschiedlich: %1 Referenz='%2' Generiert='%3'")
                           .arg(it.key(), it.value(), found.value()) + suffix);
            else
                continue;
            ++differences;
        }
        for (auto it = generated.cbegin(); it != generated.cend(); ++it) {
            if (reference.contains(it.key()))
                continue;
            report(QStringLiteral("Variable hinzugekommen: %1 = %2").arg(it.key(), it.value()) + suffix);
            ++differences;
        }
    }
    return differences == 0 && noReference ? -1 : differences;
}
