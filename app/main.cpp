// stickrun: the game in a window, a headless run, or the asset check.

#include "app/Headless.h"
#include "app/Options.h"
#include "app/Validate.h"
#include "app/Windowed.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

/// End the process with this status. Every run has closed what holds files or devices (stores,
/// reports, the window, the sound output) by the time it returns, so what is left are the
/// process-wide caches (parsed templates and settings, clips, the class registry): freeing them one by
/// one cost a twentieth of a headless start-up, and the process leaves without. Sanitizer builds
/// return normally, so that their leak check still sees everything.
int leave(int status) {
#if defined(__SANITIZE_ADDRESS__)
    return status;
#else
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

/// Set the heap up for a start-up that allocates some ten megabytes in small pieces (parsed JSON,
/// objects, components, the physics world's pools): the heap grows 16 MiB at a time, blocks of up to
/// 32 MiB come from it rather than from mappings of their own, freeing does not give its top back,
/// and the kernel is asked for huge pages over what it grew to. First touches of that memory then
/// cost a few faults of 2 MiB instead of a thousand of 4 KiB (a tenth of a headless start-up on the
/// development machine; where transparent huge pages are off, the advice does nothing). Sanitizer
/// builds keep their own allocator.
void prepareHeap() {
#if !defined(__SANITIZE_ADDRESS__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    char* const start = static_cast<char*>(sbrk(0));
    void* volatile block = std::malloc(256 << 10); // more than the heap holds free: it grows by the pad now
    std::free(block);
    // What is allocated next comes from the start of the heap's free top; a block kept from there to the
    // next 2 MiB boundary (never touched past its header) lets it start where a huge page can.
    void* volatile probe = std::malloc(64);
    const auto next = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    constexpr std::uintptr_t kHuge = 2 << 20;
    const std::uintptr_t boundary = (next + kHuge - 1) & ~(kHuge - 1);
    if (boundary - next > 4096) {
        void* volatile filler = std::malloc(boundary - next - 256);
        static_cast<void>(filler);
    }
    char* const end = static_cast<char*>(sbrk(0));
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(start) + page - 1) & ~(page - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
    if (start != reinterpret_cast<char*>(-1) && to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

} // namespace

int main(int argc, char** argv) {
    prepareHeap();
    int exitCode = 0;
    auto options = stickrun::parseOptions(argc, argv, exitCode);
    if (!options) return leave(exitCode);
    if (options->validate) return leave(stickrun::runValidate(*options));
    if (options->headless) return leave(stickrun::runHeadless(*options));
    return leave(stickrun::runWindowed(*options));
}
