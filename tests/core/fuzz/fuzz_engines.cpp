// Fuzz entry for the script and the macro parser. The first byte chooses the
// engine and the output form; the rest is the text. Both engines must return
// for every input without crashing, hanging or growing without bound.

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/macro/macrotext.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quietLog = (KvoPlatformApi::Log::setFile(QStringLiteral("/dev/null")), true);
    Q_UNUSED(quietLog)
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    const int selector = data[0];

    // A fresh case per input: the scripts may write into it.
    vn_neuesProjekt(ProjektIndex::defaultIndex());
    ProjektIndex::setActiveIndex(ProjektIndex::defaultIndex());
    parseStruct ps(QStringLiteral("Aa_[M]\\Aa0001_"), nullptr, nullptr, selector % 3);
    ps.getErrorString().setCheckError((selector & 0x10) != 0);
    if (selector & 0x80) {
        vn_executeStr(text, &ps);
    } else {
        int state = 0;
        vn_replaceMacroText(text, (selector & 0x20) ? nullptr : &ps, &state);
    }
    return 0;
}
