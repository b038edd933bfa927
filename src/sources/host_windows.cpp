// The host layer for Windows. The program does its own DOS text handling, so
// everything here is raw bytes through the system's file handles, never the C
// runtime's text streams: the same bytes as on POSIX hosts.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "sources/host.hpp"
#include "sources/path_folder.hpp"
#include "text/utf8_text.hpp"

namespace bindlist::host {

namespace {

// UTF-16 for the system's wide calls and the console, from the program's
// UTF-8; an ill-formed sequence as U+FFFD.
std::wstring wide(std::string_view utf8) {
    const int length = static_cast<int>(utf8.size());
    const int size = utf8.empty() ? 0 : ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    if (size > 0 && ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text.data(), size) != size) {
        text.clear();
    }
    return text;
}

}  // namespace

std::wstring system_path(std::string_view utf8) {
    std::wstring path = wide(utf8);
    constexpr std::size_t kLongest = MAX_PATH - 12;  // a folder's, room left for its 8.3 names
    if (path.size() < kLongest || path.starts_with(L"\\\\?\\")) {
        return path;
    }
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD got = size == 0 ? 0 : ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (got == 0 || got >= size || full.starts_with(L"\\\\.\\")) {
        return path;  // a device's name goes as it stands
    }
    full.resize(got);
    return full.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

namespace {

// Read-only by the name as typed, others still free to read and write it,
// by its wide name, so that any name opens whatever the code page.
// Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open, as on DOS.
HANDLE open_regular(const char* path) {
    return ::CreateFileW(system_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE handle_of(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

// One call moves at most this much; a DWORD count caps it anyway.
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

// A Windows error as the C library's error the POSIX build meets, so that
// both say the same; one without a counterpart by its own number.
Failure failure_of(DWORD error, const char* path) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return Fault::not_found;
    case ERROR_ACCESS_DENIED: {
        const DWORD attributes = ::GetFileAttributesW(system_path(path).c_str());
        const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return system_failure(static_cast<int>(folder ? std::errc::is_a_directory : std::errc::permission_denied));
    }
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return system_failure(static_cast<int>(std::errc::device_or_resource_busy));
    case ERROR_FILENAME_EXCED_RANGE:
        return system_failure(static_cast<int>(std::errc::filename_too_long));
    case ERROR_TOO_MANY_OPEN_FILES:
        return system_failure(static_cast<int>(std::errc::too_many_files_open));
    default: {
        Failure other(Fault::windows_error);
        other.error_number = static_cast<int>(error);
        return other;
    }
    }
}

DosDateTime date_time_of(const FILETIME& written) {
    // Local time by the rules in force on that date, as POSIX's localtime
    // gives it (the current offset alone would shift summer files in winter).
    std::tm local{};
    SYSTEMTIME utc{};
    SYSTEMTIME here{};
    if (::FileTimeToSystemTime(&written, &utc) != 0 && ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &here) != 0) {
        local.tm_year = here.wYear - 1900;
        local.tm_mon = here.wMonth - 1;
        local.tm_mday = here.wDay;
        local.tm_hour = here.wHour;
        local.tm_min = here.wMinute;
        local.tm_sec = here.wSecond;
    } else {
        local.tm_year = 9999;  // only times past the year 30827 fail, far past the DOS range
    }
    return pack_dos_date_time(local);
}

std::optional<DosDateTime> date_time_of(HANDLE file) {
    FILETIME written{};
    if (::GetFileTime(file, nullptr, nullptr, &written) == 0) {
        return std::nullopt;
    }
    return date_time_of(written);
}

HANDLE standard_handle(StandardStream stream) {
    return ::GetStdHandle(stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

}  // namespace

DosDateTime local_stamp(std::int64_t unix_seconds) {
    // FILETIME counts 100 ns from 1601; past its range at either end every
    // time is the DOS range's end.
    constexpr std::int64_t kFrom1601 = 11644473600;
    constexpr std::int64_t kMost = 900000000000;
    const std::int64_t seconds = std::clamp<std::int64_t>(unix_seconds, -kFrom1601, kMost) + kFrom1601;
    const auto ticks = static_cast<std::uint64_t>(seconds) * 10000000U;
    FILETIME written{};
    written.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFU);
    written.dwHighDateTime = static_cast<DWORD>(ticks >> 32U);
    return date_time_of(written);
}

namespace {

// UTF-8 for the program, from the system's UTF-16.
std::string narrow(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size - 1));
    return utf8;
}

}  // namespace

bool read_folder(const std::string& path, std::vector<FolderEntry>& entries, Failure& why) {
    WIN32_FIND_DATAW found{};
    const std::string pattern = path + "\\*";
    HANDLE search = ::FindFirstFileW(system_path(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        why = failure_of(::GetLastError(), path.c_str());
        return false;
    }
    entries.clear();
    do {
        const std::wstring_view name(found.cFileName);
        if (name == L"." || name == L"..") {
            continue;
        }
        EntryKind kind = EntryKind::file;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            kind = EntryKind::link;
        } else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            kind = EntryKind::folder;
        } else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
            kind = EntryKind::other;
        }
        entries.push_back({narrow(found.cFileName), kind});
    } while (::FindNextFileW(search, &found) != 0);
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    if (error != ERROR_NO_MORE_FILES) {
        why = failure_of(error, path.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<Folder> open_folder(const std::string& path, Failure& why) {
    return path_folder(path, why);
}

std::optional<EntryKind> kind_at(const std::string& path, Failure& why) {
    const DWORD attributes = ::GetFileAttributesW(system_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        why = failure_of(::GetLastError(), path.c_str());
        return std::nullopt;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return EntryKind::link;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::folder : EntryKind::file;
}

std::optional<Target> follow(const std::string& path, Failure& why) {
    // A folder opens for its identity only with backup semantics.
    HANDLE handle = ::CreateFileW(system_path(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        why = failure_of(::GetLastError(), path.c_str());
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (!known) {
        why = failure_of(error, path.c_str());
        return std::nullopt;
    }
    const EntryKind kind =
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::folder : EntryKind::file;
    return Target{kind,
                  {information.dwVolumeSerialNumber,
                   std::uint64_t{information.nFileIndexHigh} << 32U | information.nFileIndexLow}};
}

// Windows finds names without regard to letter case by itself.
InputFile::InputFile(const char* path, NameOrder /*order*/)
    : handle_(reinterpret_cast<std::intptr_t>(open_regular(path))) {
    if (!is_open()) {
        failure_ = failure_of(::GetLastError(), path);
    }
}

// Without following links, a reparse point is opened as itself, and
// refused: the folder said it was a file.
InputFile::InputFile(const char* path, Walked walked) {
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (walked.follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const HANDLE handle = ::CreateFileW(system_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failure_ = failure_of(::GetLastError(), path);
        return;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || ::GetFileInformationByHandle(handle, &information) == 0 ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        failure_ = (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? Failure(Fault::walked_link)
                                                                                      : Failure(Fault::walked_not_a_file);
        ::CloseHandle(handle);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

InputFile::InputFile(const char* path, AsImage) : InputFile(path, NameOrder::as_typed) {}

InputFile::InputFile(StandardInput)
    : handle_(reinterpret_cast<std::intptr_t>(::GetStdHandle(STD_INPUT_HANDLE))), owned_(false) {
    if (handle_ == 0) {
        handle_ = kNoHandle;
        failure_ = system_failure(static_cast<int>(std::errc::bad_file_descriptor));
    }
}

InputFile::~InputFile() {
    if (is_open() && owned_) {
        ::CloseHandle(handle_of(handle_));
    }
}

std::size_t InputFile::read(std::span<char> buffer) {
    DWORD got = 0;
    if (!is_open() ||
        ::ReadFile(handle_of(handle_), buffer.data(), static_cast<DWORD>(std::min(buffer.size(), kMostPerCall)),
                   &got, nullptr) == 0) {
        return 0;  // a read error ends the file, and so does a pipe's closed end
    }
    return got;
}

// ReadFile at an offset moves a synchronous handle's file pointer, which
// pread leaves alone: it is put back, so that reads by place and the reads
// in order that follow them (a word probed for a disk image, then listed)
// do not meet.
bool InputFile::read_at(std::uint64_t offset, std::span<char> buffer) {
    LARGE_INTEGER here{};
    const bool kept = is_open() && ::SetFilePointerEx(handle_of(handle_), LARGE_INTEGER{}, &here, FILE_CURRENT) != 0;
    const bool whole = read_at_moving(offset, buffer);
    if (kept) {
        ::SetFilePointerEx(handle_of(handle_), here, nullptr, FILE_BEGIN);
    }
    return whole;
}

bool InputFile::read_at_moving(std::uint64_t offset, std::span<char> buffer) {
    while (is_open() && !buffer.empty()) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFU);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32U);
        DWORD got = 0;
        if (::ReadFile(handle_of(handle_), buffer.data(), static_cast<DWORD>(std::min(buffer.size(), kMostPerCall)),
                       &got, &at) == 0 ||
            got == 0) {
            return false;
        }
        buffer = buffer.subspan(got);
        offset += got;
    }
    return buffer.empty();
}

bool InputFile::by_place() const {
    return is_open() && ::GetFileType(handle_of(handle_)) == FILE_TYPE_DISK;
}

std::uint64_t InputFile::size() const {
    LARGE_INTEGER size{};
    if (!is_open() || ::GetFileType(handle_of(handle_)) != FILE_TYPE_DISK ||
        ::GetFileSizeEx(handle_of(handle_), &size) == 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<FileIdentity> InputFile::identity() const {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!is_open() || ::GetFileInformationByHandle(handle_of(handle_), &information) == 0) {
        return std::nullopt;
    }
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32U) | information.nFileIndexLow};
}

// A console or a pipe has a handle of another type, and no last write.
std::optional<DosDateTime> InputFile::last_write() const {
    if (!is_open() || (!owned_ && ::GetFileType(handle_of(handle_)) != FILE_TYPE_DISK)) {
        return std::nullopt;
    }
    return date_time_of(handle_of(handle_));
}

std::vector<std::string> utf8_arguments(int argc, wchar_t* argv[]) {
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string word(size > 0 ? static_cast<std::size_t>(size) : 1U, '\0');
        if (size > 0) {
            ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, word.data(), size, nullptr, nullptr);
        }
        word.resize(word.size() - 1);
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

// A reader that closed its end of the pipe: the run ends at once, as
// SIGPIPE ends it on a POSIX host, with the status a POSIX shell gives it.
[[noreturn]] void reader_gone() {
    constexpr UINT kClosedPipe = 128 + 13;
    ::TerminateProcess(::GetCurrentProcess(), kClosedPipe);
    std::_Exit(static_cast<int>(kClosedPipe));
}

// UTF-8 to a console, in UTF-16, which it shows whatever its code page.
bool write_console(HANDLE console, std::string_view utf8) {
    const std::wstring text = wide(utf8);
    if (text.empty()) {
        return utf8.empty();
    }
    constexpr std::size_t kMostUnits = 8192;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t count = std::min(text.size() - at, kMostUnits);
        if (count < text.size() - at && text[at + count - 1] >= 0xD800 && text[at + count - 1] < 0xDC00) {
            --count;  // a surrogate pair goes whole
        }
        DWORD written = 0;
        if (::WriteConsoleW(console, text.data() + at, static_cast<DWORD>(count), &written, nullptr) == 0 ||
            written == 0) {
            return false;
        }
        at += written;
    }
    return true;
}

}  // namespace

bool StandardSink::write(std::string_view bytes) {
    const HANDLE handle = standard_handle(stream_);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return bytes.empty();
    }
    if (is_terminal()) {
        pending_.append(bytes);
        const std::size_t whole = utf8_whole_part(pending_);
        const bool written = write_console(handle, std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        return written;
    }
    while (!bytes.empty()) {
        DWORD written = 0;
        if (::WriteFile(handle, bytes.data(), static_cast<DWORD>(std::min(bytes.size(), kMostPerCall)), &written,
                        nullptr) == 0 ||
            written == 0) {
            const DWORD error = ::GetLastError();
            // Windows says the pipe is being closed; wine, that nothing is at
            // its other end.
            if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) {
                reader_gone();
            }
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

void keep_freed_memory() {}

std::string interface_locale() {
    std::array<wchar_t, LOCALE_NAME_MAX_LENGTH> name{};
    const int length = ::LCIDToLocaleName(MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT), name.data(),
                                          static_cast<int>(name.size()), 0);
    std::string ascii;  // "ja-JP": ASCII by its standard
    for (int i = 0; i + 1 < length; ++i) {
        ascii += name[static_cast<std::size_t>(i)] < 0x80 ? static_cast<char>(name[static_cast<std::size_t>(i)]) : '?';
    }
    return ascii;
}

bool StandardSink::is_utf8_terminal() const {
    return is_terminal();
}

std::optional<unsigned> text_code_page() {
    const UINT console = ::GetConsoleOutputCP();  // 0 without a console
    return console != 0 ? console : ::GetACP();
}

std::size_t StandardSink::columns() const {
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (::GetConsoleScreenBufferInfo(standard_handle(stream_), &screen) == 0) {
        return 0;
    }
    return static_cast<std::size_t>(screen.srWindow.Right - screen.srWindow.Left + 1);
}

bool StandardSink::is_terminal() const {
    const HANDLE handle = standard_handle(stream_);
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace bindlist::host
