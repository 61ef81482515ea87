#include "mainapp/fenutest/devcommandswitch.h"

#include "mainapp/fenutest/devbatchfilingtest.h"
#include "mainapp/fenutest/devcomputationxml.h"
#include "mainapp/fenutest/devdiagnostics.h"
#include "mainapp/fenutest/devfilingresets.h"
#include "mainapp/fenutest/devdialogtests.h"
#include "mainapp/fenutest/devdumps.h"
#include "mainapp/fenutest/devefilingtests.h"
#include "mainapp/fenutest/devoptionswitches.h"
#include "mainapp/fenutest/devreceipttestdata.h"

#include "core/commands/wmcommand.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "kvoservices/notavailable/notavailable.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <algorithm>
#include <iterator>

namespace {

// Every code of the developer menu, sorted; the others do nothing.
const int kListedCodes[] = {1,   2,   10,  20,  21,  30,  50,  60,  61,  62,  63,  64,  66,  67,  68,  70,
                            71,  72,  75,  76,  79,  80,  81,  82,  83,  84,  86,  88,  89,  90,  91,  92,
                            94,  95,  97,  98,  101, 102, 103, 104, 106, 107, 108, 109, 110, 117, 122, 123,
                            124, 125, 126, 127, 128, 132, 133, 135, 136, 137, 138, 139, 142};

const int batchTakeover = 92;
const int batchFilingTest = 135;
const int formIdList = 142;

bool isListed(int code)
{
    return std::binary_search(std::begin(kListedCodes), std::end(kListedCodes), code);
}

} // namespace

DevCommandSwitch::DevCommandSwitch(vnFhoMainWindow& window) : m_window(window) {}

void DevCommandSwitch::run(int code)
{
    if (!isListed(code))
        return;
    if (DevDiagnostics::handles(code)) {
        DevDiagnostics(m_window).run(code);
        return;
    }
    if (DevOptionSwitches::handles(code)) {
        DevOptionSwitches(m_window).run(code);
        return;
    }
    if (DevDialogTests::handles(code)) {
        DevDialogTests(m_window).run(code);
        return;
    }
    if (DevComputationXml::handles(code)) {
        DevComputationXml(m_window).run(code);
        return;
    }
    if (DevReceiptTestData::handles(code)) {
        DevReceiptTestData(m_window).run(code);
        return;
    }
    if (DevEfilingTests::handles(code)) {
        DevEfilingTests().run(code);
        return;
    }
    if (DevFilingResets::handles(code)) {
        DevFilingResets(m_window).run(code);
        return;
    }
    if (code == formIdList) {
        DevDumps(m_window).writeFormIdList();
        return;
    }
    if (code == batchFilingTest) {
        DevBatchFilingTest(m_window).run();
        return;
    }
    if (code == batchTakeover) {
        // The command dispatch runs the batch takeover; 42 marks the
        // developer's start.
        if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
            PostQtWmCommand(*window, CommandId::BatchTakeover, 42);
        return;
    }
    // 139, the previous year's notices: the case keeps none.
    KvoServices::vn_notAvailable(QStringLiteral("vnFhoMainWindow::debugHistory/deletePreviousYearNotices"));
}
