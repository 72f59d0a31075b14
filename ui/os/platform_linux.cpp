// SPDX-License-Identifier: MIT
#include "platform.h"

#include "picture/picture.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace velkrin {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd)
    {
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

PictureError openFailure(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return {"file not found"};
    case ELOOP: return {"the file cannot be opened: too many levels of symbolic links"};
    case EACCES:
    case EPERM: return {"the file cannot be read: permission denied"};
    default: return {std::string("the file cannot be opened: ") + std::strerror(error)};
    }
}

PictureError readFailure(int error)
{
    return {std::string("the file cannot be read: ") + std::strerror(error)};
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

} // namespace

void MakeStandardDescriptorsSafe()
{
    // Started with one of them closed, the next file opened would take its number, and a
    // message meant for stderr would be written into a picture or the display connection.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd)
            std::_Exit(EXIT_FAILURE); // nothing to report on, and nothing safe to do
    }
}

void ShareOneAllocationArena()
{
    // glibc gives each thread that allocates an arena of its own, reserving 64 MB of address
    // space apiece; the toolkit's helper threads allocate little, and all the work is on one
    // thread, so they reserved most of what a start took and bought nothing.
    ::mallopt(M_ARENA_MAX, 1);
}

std::optional<std::uint64_t> AddressSpaceLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return limit.rlim_cur;
}

std::uint64_t ThreadStackSize()
{
    // The C library's default for a new thread: the stack limit (ulimit -s), or its own size
    // when that is unlimited.
    pthread_attr_t attributes;
    std::size_t size = 0;
    if (::pthread_getattr_default_np(&attributes) == 0) {
        ::pthread_attr_getstacksize(&attributes, &size);
        ::pthread_attr_destroy(&attributes);
    }
    return size;
}

std::optional<std::filesystem::path> ExecutableDirectory()
{
    // The kernel's link keeps the name byte for byte; the toolkit's own answer is a string in
    // the locale's encoding, and empty for a folder whose name is not valid in it.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute())
        return std::nullopt;
    return program.parent_path();
}

std::variant<std::vector<std::uint8_t>, PictureError> ReadPictureFile(const std::filesystem::path& path,
                                                                      std::uint64_t maxBytes)
{
    const PictureError tooLarge{std::string(kPictureFileTooLarge)};
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return openFailure(errno);
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return readFailure(errno);
    if (!S_ISREG(info.st_mode))
        return PictureError{std::string("it is ") + kindOf(info.st_mode) + ", not a picture file"};
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > maxBytes)
        return tooLarge;

    // One byte more than the size, to see a file that grows while it is read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes)
                return tooLarge;
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size() * 2, maxBytes + 1)));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return readFailure(errno);
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace velkrin
