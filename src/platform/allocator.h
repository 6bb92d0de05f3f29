#pragma once

namespace station {

// The station runs for weeks with several players, browser pages and decoders allocating pictures of many sizes.
// The C library by default serves a large block from its heap once a block of that size has been freed, and a freed
// block amid the heap rarely goes back to the system: the process then holds memory it no longer uses, and more of
// it with every new size. Call this first thing in main(), before any thread starts: from then on every large block
// is mapped on its own and returned to the system as soon as it is freed.
void returnLargeBlocksToSystem();

} // namespace station
