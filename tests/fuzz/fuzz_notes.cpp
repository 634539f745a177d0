// Feeds arbitrary bytes to the journal reader; whatever it accepts must survive a
// write and a second read unchanged.
#include "core/journal/notestododocument.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<NotesTodoData> notes = NotesTodoDocument::read(bytes);
    if (!notes)
        return 0;
    const QByteArray written = NotesTodoDocument::write(*notes);
    const std::optional<NotesTodoData> again = NotesTodoDocument::read(written);
    if (!again || NotesTodoDocument::write(*again) != written)
        std::abort(); // what the reader accepts, the writer must reproduce
    return 0;
}
