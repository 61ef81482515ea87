#include "fenutest.h"

#include "base/dirs/directories.h"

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

} // namespace FenuTest
