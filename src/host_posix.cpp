// The host layer for POSIX hosts.
#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host.hpp"

namespace bindlist::host {

namespace {

int open_regular(const char* path) {
    const int handle = ::open(path, O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        return -1;
    }
    // DOS cannot open a directory; a POSIX host can, and would then report a
    // file without a key-definition line instead.
    struct stat status {};
    if (::fstat(handle, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(handle);
        return -1;
    }
    return handle;
}

}  // namespace

InputFile::InputFile(const char* path) : handle_(open_regular(path)) {}

InputFile::~InputFile() {
    if (is_open()) {
        ::close(static_cast<int>(handle_));
    }
}

std::size_t InputFile::read(std::span<char> buffer) {
    if (!is_open()) {
        return 0;
    }
    for (;;) {
        const ssize_t count = ::read(static_cast<int>(handle_), buffer.data(), buffer.size());
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            return 0;  // a read error ends the file
        }
    }
}

std::optional<DosDateTime> file_date_time(const char* path) {
    const int handle = open_regular(path);
    if (handle < 0) {
        return std::nullopt;
    }
    struct stat status {};
    const bool have_status = ::fstat(handle, &status) == 0;
    ::close(handle);
    if (!have_status) {
        return std::nullopt;
    }
    const std::time_t written = status.st_mtime;
    std::tm local{};
    ::tzset();  // localtime_r need not look at TZ by itself
    if (::localtime_r(&written, &local) == nullptr) {
        // Only a time whose year does not fit an int fails, and that lies
        // outside the DOS range on one side or the other.
        local = std::tm{};
        local.tm_year = written < 0 ? 0 : 9999;
    }
    return pack_dos_date_time(local);
}

bool StandardSink::write(std::string_view bytes) {
    const int handle = stream_ == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO;
    while (!bytes.empty()) {
        const ssize_t count = ::write(handle, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

}  // namespace bindlist::host
