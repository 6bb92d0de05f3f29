#include "allocator.h"
#include <malloc.h>

namespace station {

void returnLargeBlocksToSystem()
{
    // A fixed threshold also ends the library's raising of it (and of the heap's trim threshold) as blocks are freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

} // namespace station
