// The developer unit tests of the harness: the self-test of the case's
// ELSTER data container (group "T6000") and the export of the sample
// letters and videos (group "T7600"). Each reports its findings itself;
// the "try" line marks which one was running.
#include "base/log/vnlog.h"
#include "core/unittest/vnunittestbase.h"
#include "elster/edc/kvoericdatacontainer.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "mainapp/fenutest/harnesstools.h"

#include <QMetaObject>

namespace {

class ERiCDataContainerTest : public vnUnitTestBase
{
public:
    ERiCDataContainerTest()
    {
        m_name = "ERiCDataContainerTest";
        m_source = __FILE__;
        m_group = "T6000";
    }

    void execute() override
    {
        kvoERiCDataContainer container;
        logTry(QStringLiteral("kvoERiCDataContainerUnitTest"));
        container.unittest();
    }
    void run() override {}
};

class EXPORTMBVD : public vnUnitTestBase
{
public:
    EXPORTMBVD()
    {
        m_name = "EXPORTMBVD";
        m_source = __FILE__;
        m_group = "T7600";
    }

    void execute() override
    {
        logTry(QStringLiteral("EXPORTMBVD"));
        QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "exportMBVD");
    }
    void run() override {}
};

ERiCDataContainerTest s_eriCDataContainerTest;
EXPORTMBVD s_exportMbvd;

} // namespace
