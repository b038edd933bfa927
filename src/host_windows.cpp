// The host layer for Windows. The program does its own DOS text handling, so
// everything here is raw bytes through the system's file handles, never the C
// runtime's text streams: the same bytes as on POSIX hosts.
#include <windows.h>

#include <algorithm>
#include <ctime>

#include "host.hpp"

namespace bindlist::host {

namespace {

// Read-only by the name as typed, others still free to read and write it.
// Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open, as on DOS.
HANDLE open_regular(const char* path) {
    return ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE handle_of(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

// One call moves at most this much; a DWORD count caps it anyway.
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

}  // namespace

InputFile::InputFile(const char* path) : handle_(reinterpret_cast<std::intptr_t>(open_regular(path))) {}

InputFile::~InputFile() {
    if (is_open()) {
        ::CloseHandle(handle_of(handle_));
    }
}

std::size_t InputFile::read(std::span<char> buffer) {
    DWORD got = 0;
    if (!is_open() ||
        ::ReadFile(handle_of(handle_), buffer.data(), static_cast<DWORD>(std::min(buffer.size(), kMostPerCall)),
                   &got, nullptr) == 0) {
        return 0;  // a read error ends the file
    }
    return got;
}

std::optional<DosDateTime> file_date_time(const char* path) {
    const HANDLE file = open_regular(path);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    FILETIME written{};
    const bool have_time = ::GetFileTime(file, nullptr, nullptr, &written) != 0;
    ::CloseHandle(file);
    if (!have_time) {
        return std::nullopt;
    }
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

bool StandardSink::write(std::string_view bytes) {
    const HANDLE handle = ::GetStdHandle(stream_ == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return bytes.empty();
    }
    while (!bytes.empty()) {
        DWORD written = 0;
        if (::WriteFile(handle, bytes.data(), static_cast<DWORD>(std::min(bytes.size(), kMostPerCall)), &written,
                        nullptr) == 0 ||
            written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace bindlist::host
