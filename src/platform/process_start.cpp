#include "platform/process_start.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace vd {

namespace {

#if defined(__GLIBC__) && defined(__linux__)
// The long commands fault in hundreds of megabytes of fresh buffers, page by page; with the heap's memory
// advised for transparent huge pages one fault brings 2 MB instead of 4 kB (measured on 100 novels: the
// segmentation on one thread 3.4 s -> 2.1 s, on eight 0.95 s -> 0.63 s, a few per cent more peak memory).
// glibc reads that setting only from the environment at start, hence a second start with it; nothing
// is done where the user set it, where the kernel never gives such pages, or when the start fails.
void start_again_with_huge_pages(char** argv) {
    constexpr std::string_view setting = "glibc.malloc.hugetlb";
    const char* current = std::getenv("GLIBC_TUNABLES");
    const std::string tunables = current ? current : "";
    if (!argv || !argv[0] || tunables.find(setting) != std::string::npos) return;
    std::ifstream policy("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string modes((std::istreambuf_iterator<char>(policy)), std::istreambuf_iterator<char>());
    if (modes.empty() || modes.find("[never]") != std::string::npos) return;
    std::string wanted = tunables;
    if (!wanted.empty()) wanted += ':';
    wanted += setting;
    wanted += "=1";
    if (::setenv("GLIBC_TUNABLES", wanted.c_str(), 1) != 0) return;
    ::execv("/proc/self/exe", argv);
    // Still here: the program goes on as it was started.
    if (current) ::setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    else ::unsetenv("GLIBC_TUNABLES");
}
#endif

}  // namespace

void prepare_process(char** argv) {
#if defined(__GLIBC__) && defined(__linux__)
    start_again_with_huge_pages(argv);
#else
    (void)argv;
#endif
    std::signal(SIGXFSZ, SIG_IGN);
#if defined(__GLIBC__)
    // Freed memory at the top of a heap is given back to the system only past 64 MB, and a heap grows
    // 16 MB at a time: the commands free and take again buffers of a text's size for every text, and
    // giving the pages back each time cost a page fault per page on the next text. (Large buffers stay
    // mapped apart: moving them into the heaps saved no time and raised the peak memory.)
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
}

}  // namespace vd
