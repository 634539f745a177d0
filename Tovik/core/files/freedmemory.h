#pragma once

// How the program's memory goes back to the system once used.
namespace FreedMemory {

/// Has large blocks (pictures, window buffers) mapped on their own, so that each goes back
/// to the system whole when freed instead of leaving the heap larger and scattered. Called
/// once, before anything is allocated in earnest.
void mapLargeBlocksApart();

/// Hands the free pages inside the heap back to the system: after a burst of frees (pictures
/// let go), which would otherwise stay resident until the heap is used again.
void giveBackFreePages();

} // namespace FreedMemory
