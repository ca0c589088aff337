#include "process_setup.h"

#include <csignal>
#include <cstdlib>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vd {

void prepare_process() {
    std::signal(SIGXFSZ, SIG_IGN);
    // `make run` and the benchmarks start the programs with glibc's heaps on transparent huge pages (the
    // road's small allocations fault a quarter fewer pages so), a setting glibc reads from the
    // environment only at start. The launcher marks the setting it added where the user had none; it
    // goes no further than this process: facmap and every other program started get the user's own.
    if (const char* added = std::getenv("VIRDALON_HUGE_PAGES"); added && std::string_view(added) == "1") {
        ::unsetenv("GLIBC_TUNABLES");
        ::unsetenv("VIRDALON_HUGE_PAGES");
    }
#if defined(__GLIBC__)
    // Freed memory at the top of a heap is given back to the system only past 64 MB, and a heap grows
    // 64 MB at a time: the commands free and take again buffers of a text's size for every text, and
    // giving the pages back each time cost a page fault per page on the next text. A thread's heap
    // (64 MB at most) is thus made whole at once, with huge pages advised on all of it where glibc's
    // heaps have them: grown piece by piece, its pieces took small pages, a fault each (on eight
    // threads, most of the road's page faults). (Large buffers stay mapped apart,
    // huge pages advised where they are taken: moving them into the heaps saved no time and raised the
    // peak memory.)
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}

}  // namespace vd
