#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class HortelParameter;
class CasePassage;
class vnFhoMainWindow;

// The name rules of the save and reload cycle and of the conversion, free of
// files so that tests give them tables.
namespace CaseFileCycleRules {

// The conversion's file: the path with the current extension (with its
// point) in place of an ending of at most four characters with the point,
// else with it appended; a path that ends with it stays.
QString conversionTarget(const QString& path, const QString& extension);
// The cycle's name of a case: the file name cut at its last point, with "_"
// appended when it then ends with a blank.
QString treeName(const QString& path);
// The target when it is free, else the first free one of target + "1",
// + "12", + "123" ... (up to 49 numbers appended); empty when all are taken,
// and last then holds the last one tried.
QString freeName(const QString& target, const std::function<bool(const QString&)>& taken, QString* last);
// The test folder S: the writable data folder, the test mode's first part
// ("Testlauf" without a test mode) and a separator.
QString testFolder(const QString& writableHome, const QString& testMode);

} // namespace CaseFileCycleRules

// The last step of the regression run's chain for one loaded case
// (docs/harness.md): the conversion, the protocol export, or the save and
// reload cycle. They write only into the test folder, folders they made and
// the files the scheme names beside the case.
class CaseFileCycle
{
public:
    CaseFileCycle(vnFhoMainWindow& window, const CasePassage& passage, const HortelParameter& parameters);

    // Saves the open case under the current extension; a different file of
    // that name stays untouched (an error line).
    void convert(const QString& casePath);
    // Writes the case's protocol as XML to the case's path + ".proto".
    void exportProtocol(const QString& casePath);
    // Saves the open case under a test name, loads it again and compares
    // the tree's dump with the tree as it was saved (dumpBefore when the
    // save failed); true when the reload loaded.
    bool saveAndReload(const QString& casePath, const QStringList& dumpBefore);

private:
    QStringList dumpAfterReload() const;
    void compareDumps(const QString& folder, const QString& treeName, const QStringList& before,
                      const QStringList& after) const;
    void compareSizes(const QString& casePath, const QString& target) const;

    vnFhoMainWindow& m_window;
    const CasePassage& m_passage;
    const HortelParameter& m_parameters;
};

// The dump of the open case's tree, sorted (DatenBase::dump); empty without
// a case.
QStringList sortedCaseDump();
