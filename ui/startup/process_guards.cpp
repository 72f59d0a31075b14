// SPDX-License-Identifier: MIT
#include "process_guards.h"

#include "messages.h"
#include "ui/os/platform.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace velkrin {
namespace {

[[noreturn]] void outOfMemory()
{
    // stderr is unbuffered: this allocates nothing.
    std::fputs("Velkrin stopped: there is not enough memory.\n", stderr);
    std::_Exit(EXIT_FAILURE);
}

[[noreturn]] void terminated()
{
    // The toolkit reports an allocation it could not make by throwing, through its event loop.
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            outOfMemory();
        } catch (...) {
        }
    }
    std::abort();
}

// Below what a start needs, it fails wherever the toolkit first meets the limit, differently
// from one start to the next: a display plugin that will not load (and looks like a missing
// display), a keyboard map not made (a window that takes no keys), a thread not started, a font
// list cut short. Measured with the About dialog open, a start reserves about 88 MB for the
// program, its libraries and its heap, and a stack for each of up to 12 threads (X11 and
// Wayland alike); these figures leave room for a few threads more, as a desktop session's
// input method and accessibility bring.
constexpr std::uint64_t kLeastWithoutStacks = std::uint64_t{88} << 20;
constexpr std::uint64_t kThreadsAllowedFor = 14;

std::uint64_t leastAddressSpace()
{
    return kLeastWithoutStacks + kThreadsAllowedFor * ThreadStackSize();
}

} // namespace

void RefuseShortAddressSpace()
{
    const auto limit = AddressSpaceLimit();
    const std::uint64_t least = leastAddressSpace();
    if (!limit || *limit >= least)
        return;
    std::fprintf(stderr,
                 "Velkrin cannot start: its address space is limited to %llu MB (ulimit -v), and it needs %llu MB. "
                 "Raise the limit.\n",
                 static_cast<unsigned long long>(*limit >> 20),
                 static_cast<unsigned long long>((least + (1 << 20) - 1) >> 20));
    std::_Exit(EXIT_FAILURE);
}

void MakeProcessSafe()
{
    MakeStandardDescriptorsSafe();
    ShareOneAllocationArena();
    std::set_new_handler(outOfMemory);
    std::set_terminate(terminated);
    HandleToolkitMessages();
}

} // namespace velkrin
