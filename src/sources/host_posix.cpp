// The host layer for POSIX hosts.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "sources/host.hpp"
#include "sources/path_folder.hpp"
#include "text/ascii.hpp"
#include "text/cp932.hpp"
#include "text/encoding.hpp"
#include "text/utf8_text.hpp"

namespace bindlist::host {

namespace {

// Opens path read-only, and looks at what it opened into status; on
// failure returns -1 and leaves errno set.
int open_regular(const char* path, struct stat& status, int flags = 0) {
    const int handle = ::open(path, O_RDONLY | O_CLOEXEC | flags);
    if (handle < 0) {
        return -1;
    }
    // DOS cannot open a directory; a POSIX host can, and would then report a
    // file without a key-definition line instead.
    if (::fstat(handle, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(handle);
        errno = error;
        return -1;
    }
    return handle;
}

// A name with a..z upper-cased as the title upper-cases them: as characters,
// so that in a Shift-JIS name the second byte of a double-byte character
// stays as it is (0x83 0x61 and 0x83 0x41 are two characters). In UTF-8 no
// byte of a character beyond ASCII is a letter.
std::string upper_cased_name(std::string_view name) {
    if (valid_utf8(name) != name) {
        return upper_cased_sjis(name);
    }
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), ascii_upper);
    return upper;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && upper_cased_name(a) == upper_cased_name(b);
}

// Why a name found nothing although it might have: the names that differ
// from it only in letter case, when there are several; the first few of
// them, in order, each with its folder.
Failure ambiguous(std::string_view folder, std::vector<std::string> names) {
    constexpr std::size_t kNamed = 4;
    const std::size_t named = std::min(names.size(), kNamed);
    std::partial_sort(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(named), names.end());
    Failure why(Fault::names_differ_in_case);
    why.count = names.size();
    for (std::size_t i = 0; i < named; ++i) {
        why.names.push_back(std::string(folder) + names[i]);
    }
    return why;
}

// The name DOS would find for path: each component as it stands if it
// exists (its upper-cased form first, where upper_first asks, as DOS
// opened the upper-cased path), else the one entry of its folder that
// differs from it only in the case of a..z. None finds nothing (ENOENT);
// several find nothing and say so in why; a component that cannot be looked
// at gives its own reason (ENOTDIR, ELOOP, EACCES), left in errno.
std::optional<std::string> dos_path(std::string_view path, bool upper_first, Failure& why) {
    std::string found = path.substr(0, 1) == "/" ? "/" : "";
    std::size_t pos = found.size();
    for (;;) {
        const std::size_t slash = std::min(path.find('/', pos), path.size());
        const std::string_view part = path.substr(pos, slash - pos);
        if (part.empty() || part == "." || part == "..") {
            found += part;
        } else {
            const std::string upper = upper_cased_name(part);
            struct stat status {};
            if (upper_first && upper != part && ::lstat((found + upper).c_str(), &status) == 0) {
                found += upper;
            } else if (::lstat((found + std::string(part)).c_str(), &status) == 0) {
                found += part;
            } else if (errno != ENOENT) {
                return std::nullopt;
            } else {
                DIR* folder = ::opendir(found.empty() ? "." : found.c_str());
                if (folder == nullptr) {
                    return std::nullopt;
                }
                std::vector<std::string> matches;
                while (const dirent* entry = ::readdir(folder)) {
                    if (same_ignoring_case(entry->d_name, part)) {
                        matches.emplace_back(entry->d_name);
                    }
                }
                ::closedir(folder);
                if (matches.size() != 1) {
                    if (matches.size() > 1) {
                        why = ambiguous(found, matches);
                    }
                    errno = ENOENT;
                    return std::nullopt;
                }
                found += matches.front();
            }
        }
        if (slash == path.size()) {
            return found;
        }
        found += '/';
        pos = slash + 1;
    }
}

// Opens path read-only, or the name DOS would find for it; on failure
// returns -1 with errno, and why where errno alone would mislead; what it
// opened looked at in status.
int open_as_dos(const char* path, NameOrder order, struct stat& status, Failure& why) {
    if (order != NameOrder::upper_case_first) {
        const int handle = open_regular(path, status);
        if (handle >= 0 || errno != ENOENT || order == NameOrder::exact) {
            return handle;
        }
    }
    const std::optional<std::string> found = dos_path(path, order == NameOrder::upper_case_first, why);
    return found ? open_regular(found->c_str(), status) : -1;
}

DosDateTime date_time_of(std::time_t written) {
    std::tm local{};
    // The walk's workers ask at once, and tzset changes the C library's
    // zone: one at a time.
    static std::mutex zone;
    const std::lock_guard lock(zone);
    // localtime_r need not look at TZ by itself; the zone is read once a
    // run, as the C library's localtime reads it, not once a file.
    static bool zone_read = false;
    if (!zone_read) {
        ::tzset();
        zone_read = true;
    }
    if (::localtime_r(&written, &local) == nullptr) {
        // Only a time whose year does not fit an int fails, and that lies
        // outside the DOS range on one side or the other.
        local = std::tm{};
        local.tm_year = written < 0 ? 0 : 9999;
    }
    return pack_dos_date_time(local);
}

#ifndef __EMSCRIPTEN__
bool names_utf8(const char* name) {
    if (name == nullptr) {
        return false;
    }
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// The locale's character set, as the C library knows it. A locale that the
// system has not installed cannot be loaded, yet its name still says what the
// user's terminal shows, so the name decides then.
bool locale_is_utf8() {
    static const bool utf8 = [] {
        if (std::setlocale(LC_CTYPE, "") != nullptr) {
            return names_utf8(::nl_langinfo(CODESET));
        }
        for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(variable);  // NOLINT(concurrency-mt-unsafe): one thread
            if (value != nullptr && *value != '\0') {
                return names_utf8(value);
            }
        }
        return false;
    }();
    return utf8;
}
#endif

}  // namespace

DosDateTime local_stamp(std::int64_t unix_seconds) {
    // Within what time_t holds, and far past the DOS range at either end.
    using Limits = std::numeric_limits<std::time_t>;
    const std::int64_t clamped = std::clamp<std::int64_t>(
        unix_seconds, std::max<std::int64_t>(Limits::min(), -1000000000000000),
        std::min<std::int64_t>(Limits::max(), 1000000000000000));
    return date_time_of(static_cast<std::time_t>(clamped));
}

std::string interface_locale() {
    return {};
}

std::optional<unsigned> text_code_page() {
    return std::nullopt;
}

namespace {

EntryKind kind_of_mode(mode_t mode) {
    if (S_ISREG(mode)) {
        return EntryKind::file;
    }
    if (S_ISDIR(mode)) {
        return EntryKind::folder;
    }
    return S_ISLNK(mode) ? EntryKind::link : EntryKind::other;
}


// The entries of folder, which read_entries closes; each kind the folder
// does not give looked at by its name in at (a folder's handle, or the
// working folder for a path's).
bool read_entries(DIR* folder, int at, const std::string& path, std::vector<FolderEntry>& entries, Failure& why) {
    entries.clear();
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        EntryKind kind = EntryKind::other;
#ifdef DT_UNKNOWN
        switch (entry->d_type) {
        case DT_REG: kind = EntryKind::file; break;
        case DT_DIR: kind = EntryKind::folder; break;
        case DT_LNK: kind = EntryKind::link; break;
        case DT_UNKNOWN: {
            // Some file systems leave the kind to a look at the name.
            struct stat status {};
            const std::string look = at == AT_FDCWD ? path + "/" + std::string(name) : std::string(name);
            kind = ::fstatat(at, look.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 ? kind_of_mode(status.st_mode)
                                                                                 : EntryKind::other;
            break;
        }
        default: break;
        }
#else
        struct stat status {};
        const std::string look = at == AT_FDCWD ? path + "/" + std::string(name) : std::string(name);
        if (::fstatat(at, look.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
            kind = kind_of_mode(status.st_mode);
        }
#endif
        entries.push_back({std::string(name), kind});
        errno = 0;
    }
    const int error = errno;
    ::closedir(folder);
    if (error != 0) {
        why = system_failure(error);
        return false;
    }
    return true;
}

#ifndef __EMSCRIPTEN__
class HandleFolder final : public Folder {
public:
    HandleFolder(int handle, std::string path, FileIdentity identity)
        : handle_(handle), path_(std::move(path)), identity_(identity) {}
    ~HandleFolder() override { ::close(handle_); }
    HandleFolder(const HandleFolder&) = delete;
    HandleFolder& operator=(const HandleFolder&) = delete;

    bool read(std::vector<FolderEntry>& entries, Failure& why) override {
        // A copy of the handle for the listing, which closes it; this one
        // stays for the opens.
        const int copy = ::dup(handle_);
        DIR* folder = copy < 0 ? nullptr : ::fdopendir(copy);
        if (folder == nullptr) {
            why = system_failure(errno);
            if (copy >= 0) {
                ::close(copy);
            }
            return false;
        }
        ::rewinddir(folder);
        return read_entries(folder, handle_, path_, entries, why);
    }
    std::unique_ptr<File> open_file(const std::string& name, Walked walked) override {
        return std::make_unique<InputFile>(handle_, name.c_str(), walked);
    }
    std::unique_ptr<Folder> open_folder(const std::string& name, const std::string& path, bool follow_links,
                                        Failure& why) override {
        // A path no one could open by it is refused as the system refuses it.
        if (path.size() >= PATH_MAX) {
            why = system_failure(ENAMETOOLONG);
            return nullptr;
        }
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | (follow_links ? 0 : O_NOFOLLOW);
        const int handle = ::openat(handle_, name.c_str(), flags);
        if (handle < 0) {
            // O_NOFOLLOW's refusal of a link: ELOOP, or with O_DIRECTORY
            // ENOTDIR on some systems; the name itself says which.
            const int error = errno;
            struct stat status {};
            const bool link = !follow_links && ::fstatat(handle_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                              S_ISLNK(status.st_mode);
            why = link ? Failure(Fault::walked_link) : system_failure(error);
            return nullptr;
        }
        return held(handle, path, why);
    }
    std::optional<Target> follow(const std::string& name, Failure& why) override {
        struct stat status {};
        if (::fstatat(handle_, name.c_str(), &status, 0) != 0) {
            why = system_failure(errno);
            return std::nullopt;
        }
        return Target{kind_of_mode(status.st_mode),
                      {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)}};
    }
    FileIdentity identity() const override { return identity_; }

    // The folder open as handle, found at path, held; nothing, and why,
    // where what it is cannot be looked at (the handle then closed).
    static std::unique_ptr<Folder> held(int handle, const std::string& path, Failure& why) {
        struct stat status {};
        if (::fstat(handle, &status) != 0) {
            why = system_failure(errno);
            ::close(handle);
            return nullptr;
        }
        return std::make_unique<HandleFolder>(
            handle, path, FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)});
    }

private:
    int handle_;
    std::string path_;
    FileIdentity identity_;
};
#endif

}  // namespace

bool read_folder(const std::string& path, std::vector<FolderEntry>& entries, Failure& why) {
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) {
        why = system_failure(errno);
        return false;
    }
    return read_entries(folder, AT_FDCWD, path, entries, why);
}

std::unique_ptr<Folder> open_folder(const std::string& path, Failure& why) {
#ifdef __EMSCRIPTEN__
    return path_folder(path, why);
#else
    const int handle = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0) {
        why = system_failure(errno);
        return nullptr;
    }
    return HandleFolder::held(handle, path, why);
#endif
}

std::optional<EntryKind> kind_at(const std::string& path, Failure& why) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        why = system_failure(errno);
        return std::nullopt;
    }
    return kind_of_mode(status.st_mode);
}

std::optional<Target> follow(const std::string& path, Failure& why) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        why = system_failure(errno);
        return std::nullopt;
    }
    return Target{kind_of_mode(status.st_mode),
                  {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)}};
}

void keep_freed_memory() {
#ifdef __GLIBC__
    // Fixed, the thresholds no longer move with the sizes freed: up to 32 MiB
    // free at a heap's top stays, and blocks of up to 4 MiB come from the
    // heaps, not mapped and unmapped one by one.
    ::mallopt(M_TRIM_THRESHOLD, 32 << 20);
    ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}

namespace {

// What the open saw: a regular file by its size; a block device (a disk)
// by where its end lies, which its status does not say.
InputFile::Seen seen_of(const struct stat& status, int handle) {
    std::uint64_t size = 0;
    if (S_ISREG(status.st_mode)) {
        size = static_cast<std::uint64_t>(status.st_size);
    } else if (S_ISBLK(status.st_mode)) {
        const off_t end = ::lseek(handle, 0, SEEK_END);
        size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
        ::lseek(handle, 0, SEEK_SET);
    }
    return {S_ISREG(status.st_mode) || S_ISBLK(status.st_mode), size,
            {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)}};
}

}  // namespace

InputFile::InputFile(const char* path, NameOrder order) {
    Failure why;
    struct stat status {};
    handle_ = open_as_dos(path, order, status, why);
    if (!is_open()) {
        failure_ = why.failed() ? std::move(why) : system_failure(errno);
        return;
    }
    seen_ = seen_of(status, static_cast<int>(handle_));
}

#ifdef __EMSCRIPTEN__
// The node program's C library knows standard input only by name; node is
// asked what it is. 0 where it can be read (and in the page, which has none
// of node's), else the errno that says why not.
// clang-format off
EM_JS(int, node_standard_input_error, (), {
    if (typeof require === 'undefined' || typeof process === 'undefined') {
        return 0;
    }
    try {
        return require('fs').fstatSync(0).isDirectory() ? 31 : 0;
    } catch (e) {
        return 8;
    }
});
// clang-format on
#endif

InputFile::InputFile(const char* path, Walked walked) : InputFile(AT_FDCWD, path, walked) {}

InputFile::InputFile(const char* path, AsImage) {
    struct stat status {};
    handle_ = open_regular(path, status, O_NONBLOCK);
    if (!is_open()) {
        failure_ = system_failure(errno);
        return;
    }
    seen_ = seen_of(status, static_cast<int>(handle_));
}

InputFile::InputFile(int folder, const char* name, Walked walked) {
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (walked.follow_links ? 0 : O_NOFOLLOW);
    const int handle = ::openat(folder, name, flags);
    if (handle < 0) {
        // O_NOFOLLOW's refusal of a link; a FIFO opened without blocking
        // opens, and is refused below.
        failure_ = errno == ELOOP && !walked.follow_links ? Failure(Fault::walked_link) : system_failure(errno);
        return;
    }
    struct stat status {};
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        ::close(handle);
        failure_ = S_ISDIR(status.st_mode) ? system_failure(EISDIR)
                   : status.st_mode != 0   ? Failure(Fault::walked_not_a_file)
                                           : system_failure(error);
        return;
    }
    handle_ = handle;
    seen_ = seen_of(status, static_cast<int>(handle_));
}

// Standard input that is closed, open for writing only, or a directory
// cannot be read, as a file that does not open; that is said at once.
InputFile::InputFile(StandardInput) : handle_(STDIN_FILENO), owned_(false) {
    int error = 0;
#ifdef __EMSCRIPTEN__
    switch (node_standard_input_error()) {
    case 8:
        error = EBADF;
        break;
    case 31:
        error = EISDIR;
        break;
    default:
        break;
    }
#else
    struct stat status {};
    const int flags = ::fcntl(STDIN_FILENO, F_GETFL);
    if (flags < 0 || ::fstat(STDIN_FILENO, &status) != 0) {
        error = errno;
    } else if ((flags & O_ACCMODE) == O_WRONLY) {
        error = EBADF;
    } else if (S_ISDIR(status.st_mode)) {
        error = EISDIR;
    } else {
        seen_ = seen_of(status, static_cast<int>(handle_));
    }
#endif
    if (error != 0) {
        handle_ = kNoHandle;
        failure_ = system_failure(error);
    }
}

InputFile::~InputFile() {
    if (is_open() && owned_) {
        ::close(static_cast<int>(handle_));
    }
}

namespace {

#ifdef __EMSCRIPTEN__
// Node's file system has no poll for a pipe: a millisecond's pause, in
// which the other end reads or writes, and then the call again.
// clang-format off
EM_JS(void, node_pause, (), {
    if (typeof SharedArrayBuffer !== 'undefined') {
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);
    }
});
// clang-format on
#endif

// Waits until a non-blocking pipe can be read or written (events), as a
// blocking one would have; whether the call may be made again.
bool wait_for_pipe(int handle, short events) {
#ifdef __EMSCRIPTEN__
    (void)handle;
    (void)events;
    node_pause();
    return true;
#else
    pollfd ready{handle, events, 0};
    return ::poll(&ready, 1, -1) >= 0 || errno == EINTR;
#endif
}

}  // namespace

std::size_t InputFile::read(std::span<char> buffer) {
    if (!is_open()) {
        return 0;
    }
    for (;;) {
        const ssize_t count = ::read(static_cast<int>(handle_), buffer.data(), buffer.size());
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A non-blocking pipe that has no data yet: wait for it, as a
            // blocking one would.
            if (wait_for_pipe(static_cast<int>(handle_), POLLIN)) {
                continue;
            }
            return 0;
        }
        if (errno != EINTR) {
            return 0;  // a read error ends the file
        }
    }
}

#ifdef __EMSCRIPTEN__
// The C library's pread takes no offset past 2 GiB here: its offset goes to
// JavaScript as two halves that it turns down beyond 31 bits. The file
// system's own read takes the position as a number, exact to 2^53, for
// node's files and the page's alike. The bytes read, or -1.
// clang-format off
EM_JS(double, js_read_at, (int handle, char* buffer, double size, double position), {
    try {
        const stream = FS.getStream(handle);
        return stream ? FS.read(stream, HEAP8, buffer, size, position) : -1;
    } catch (error) {
        return -1;
    }
});
// clang-format on
#endif

bool InputFile::read_at(std::uint64_t offset, std::span<char> buffer) {
    if (!is_open() || offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        return false;
    }
#ifdef __EMSCRIPTEN__
    while (!buffer.empty()) {
        if (offset > (std::uint64_t{1} << 53U)) {
            return false;
        }
        const double count = js_read_at(static_cast<int>(handle_), buffer.data(), static_cast<double>(buffer.size()),
                                        static_cast<double>(offset));
        if (count <= 0) {
            return false;
        }
        buffer = buffer.subspan(static_cast<std::size_t>(count));
        offset += static_cast<std::uint64_t>(count);
    }
    return true;
#else
    while (!buffer.empty()) {
        const ssize_t count =
            ::pread(static_cast<int>(handle_), buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        buffer = buffer.subspan(static_cast<std::size_t>(count));
        offset += static_cast<std::uint64_t>(count);
    }
    return true;
#endif
}

bool InputFile::by_place() const {
    return is_open() && seen_ && seen_->regular;
}

std::uint64_t InputFile::size() const {
    return is_open() && seen_ ? seen_->size : 0;
}

#ifdef __EMSCRIPTEN__
// The node program's C library answers fstat by looking the file up again by
// its name; node itself is asked for the file it holds open. NaN where the
// file system is not node's (the page's files are in memory).
// clang-format off
EM_JS(double, node_open_file_mtime, (int handle), {
    const stream = typeof FS !== 'undefined' ? FS.getStream(handle) : null;
    if (!stream || stream.nfd === undefined || typeof require === 'undefined') {
        return NaN;
    }
    return require('fs').fstatSync(stream.nfd).mtimeMs / 1000;
});
// clang-format on
#endif

std::optional<FileIdentity> InputFile::identity() const {
    if (!is_open() || !seen_) {
        return std::nullopt;
    }
    return seen_->identity;
}

std::optional<DosDateTime> InputFile::last_write() const {
    if (!is_open()) {
        return std::nullopt;
    }
#ifdef __EMSCRIPTEN__
    if (owned_) {
        const double seconds = std::floor(node_open_file_mtime(static_cast<int>(handle_)));
        if (!std::isnan(seconds)) {
            // Within what time_t holds (32 bits here), and far past the DOS
            // range at either end, where every time shows alike.
            using Limits = std::numeric_limits<std::time_t>;
            const double clamped = std::clamp(seconds, std::max(static_cast<double>(Limits::min()), -1e15),
                                              std::min(static_cast<double>(Limits::max()), 1e15));
            return date_time_of(static_cast<std::time_t>(clamped));
        }
    }
#endif
    struct stat status {};
    if (::fstat(static_cast<int>(handle_), &status) != 0 || (!owned_ && !S_ISREG(status.st_mode))) {
        return std::nullopt;
    }
    return date_time_of(status.st_mtime);
}

bool StandardSink::write(std::string_view bytes) {
    const int handle = stream_ == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO;
    while (!bytes.empty()) {
        const ssize_t count = ::write(handle, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_for_pipe(handle, POLLOUT)) {
                // A non-blocking pipe its reader has not emptied yet (node
                // hands its children such pipes): waited for room, as a
                // blocking one would, rather than fail the listing.
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

#ifdef __EMSCRIPTEN__
// A WebAssembly program's streams always look like terminals to it, and its
// environment is not node's: node is asked. A page has no terminal.
// clang-format off
EM_JS(int, node_utf8_terminal, (int handle), {
    if (typeof process === 'undefined' || !process.versions || !process.versions.node) {
        return 0;
    }
    const stream = handle === 1 ? process.stdout : process.stderr;
    const env = process.env;
    const locale = env.LC_ALL || env.LC_CTYPE || env.LANG || "";
    return stream.isTTY && /utf-?8/i.test(locale) ? 1 : 0;
});
// clang-format on

bool StandardSink::is_utf8_terminal() const {
    return node_utf8_terminal(stream_ == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO) != 0;
}

bool StandardSink::is_terminal() const {
    return is_utf8_terminal();
}
#else
bool StandardSink::is_utf8_terminal() const {
    return is_terminal() && locale_is_utf8();
}

bool StandardSink::is_terminal() const {
    return ::isatty(stream_ == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO) == 1;
}
#endif

std::size_t StandardSink::columns() const {
#if defined(TIOCGWINSZ) && !defined(__EMSCRIPTEN__)
    winsize size{};
    if (::ioctl(stream_ == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col != 0) {
        return size.ws_col;
    }
#endif
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read before any thread starts
    const char* given = std::getenv("COLUMNS");
    std::size_t columns = 0;
    for (const char* c = given; c != nullptr && *c >= '0' && *c <= '9' && columns < 10000; ++c) {
        columns = columns * 10 + static_cast<std::size_t>(*c - '0');
    }
    return columns;
}

}  // namespace bindlist::host
