// Feeds arbitrary bytes to the reader of where the owl was left; whatever it accepts must
// survive a write and a second read unchanged.
#include "core/geometry/owlplace.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<OwlPlace::Spot> spots = OwlPlace::read(bytes);
    const QByteArray written = OwlPlace::write(spots);
    if (OwlPlace::write(OwlPlace::read(written)) != written)
        std::abort(); // what the reader accepts, the writer must reproduce
    return 0;
}
