// Feeds arbitrary bytes to the settings reader; whatever it accepts must survive a
// write and a second read unchanged.
#include "core/settings/settingsdocument.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<Settings> settings = SettingsDocument::read(bytes);
    if (!settings)
        return 0;
    const QByteArray written = SettingsDocument::write(*settings);
    const std::optional<Settings> again = SettingsDocument::read(written);
    if (!again || SettingsDocument::write(*again) != written)
        std::abort(); // what the reader accepts, the writer must reproduce
    return 0;
}
