#include "core/files/freedmemory.h"

#include <cstdlib> // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace FreedMemory {

void mapLargeBlocksApart()
{
#if defined(__GLIBC__)
    // glibc raises its mapping threshold each time a mapped block is freed, after which the
    // menu's pictures, decoded again after a while, would come from the heap and leave it
    // scattered; a fixed threshold keeps every block this large in a mapping of its own.
    // 128 KiB takes in the owl's own frames from a size of 180 points (313 KiB at 280), which
    // sleep lets go and waking decodes again.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void giveBackFreePages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace FreedMemory
