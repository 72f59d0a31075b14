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

// Below this much address space the start fails wherever the toolkit first meets the limit,
// differently from one start to the next: a display plugin that will not load (and looks like a
// missing display), a keyboard map not made (a window that takes no keys), a thread not
// started, a font list cut short. A start reserves up to about 810 MB (on Wayland; 740 under
// X11), most of it for its ten threads' stacks and allocation arenas, of which it touches some
// 30 MB; with 1 GB it has never failed.
constexpr std::uint64_t kLeastAddressSpace = std::uint64_t{1} << 30;

void refuseShortAddressSpace()
{
    const auto limit = AddressSpaceLimit();
    if (!limit || *limit >= kLeastAddressSpace)
        return;
    std::fprintf(stderr,
                 "Velkrin cannot start: its address space is limited to %llu MB (ulimit -v), and it needs %llu MB. "
                 "Raise the limit.\n",
                 static_cast<unsigned long long>(*limit >> 20),
                 static_cast<unsigned long long>(kLeastAddressSpace >> 20));
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void MakeProcessSafe()
{
    MakeStandardDescriptorsSafe();
    refuseShortAddressSpace();
    std::set_new_handler(outOfMemory);
    std::set_terminate(terminated);
    HandleToolkitMessages();
}

} // namespace velkrin
