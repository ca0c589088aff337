#include "platform/process_start.h"

#include <csignal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vd {

void prepare_process() {
    std::signal(SIGXFSZ, SIG_IGN);
#if defined(__GLIBC__)
    // Blocks up to 32 MB (the most the allocator accepts) come from its heaps; freed memory at the top of
    // a heap is given back to the system only past 64 MB, and a heap grows 16 MB at a time.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
}

}  // namespace vd
