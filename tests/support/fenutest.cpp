#include "fenutest.h"

#include "base/dirs/directories.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace FenuTest {

namespace {
std::unique_ptr<QTemporaryDir>& home()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    home() = std::make_unique<QTemporaryDir>();
    qputenv(KvoPlatformApi::Directories::homeVariable(), home()->path().toLocal8Bit());
}

QString homeDir()
{
    return home() ? home()->path() : QString();
}

bool isPrivateFile(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo::exists(path) && (QFile::permissions(path) & others) == 0;
}

} // namespace FenuTest
