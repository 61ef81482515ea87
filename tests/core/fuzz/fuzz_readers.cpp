// Fuzz entry for the readers of XML and JSON from outside the program
// (outsidereaders.h): the first byte chooses the reader, the rest is its
// input. Every reader must return for every input, however deep or large,
// without crashing.

#include "outsidereaders.h"

#include "base/log/vnlog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quietLog = (KvoPlatformApi::Log::setFile(QStringLiteral("/dev/null")), true);
    Q_UNUSED(quietLog)
    if (size == 0)
        return 0;
    const QVector<OutsideReader>& readers = outsideReaders();
    const OutsideReader& reader = readers.at(data[0] % readers.size());
    reader.read(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1)));
    return 0;
}
