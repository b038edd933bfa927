// The host layer: the little the program needs of the operating system.
//
// Everything here is raw bytes; the DOS text rules live in text_stream, so
// that every host gives the same bytes. This header is the whole interface:
// host_posix.cpp implements it for POSIX hosts and host_windows.cpp for
// Windows; a host of another kind gets a source file of its own beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "dos_time.hpp"
#include "text_stream.hpp"

namespace bindlist::host {

// A file opened read-only by its path as given. A directory counts as a file
// that cannot be opened.
class InputFile final : public ByteSource {
public:
    explicit InputFile(const char* path);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool is_open() const { return handle_ != kNoHandle; }
    std::size_t read(std::span<char> buffer) override;

private:
    // A file descriptor or a Windows handle; -1 is neither.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
};

// The file's last write as DOS date and time words in local time, or nothing
// if the file cannot be opened or its time cannot be read.
std::optional<DosDateTime> file_date_time(const char* path);

enum class StandardStream { output, error };

// Unbuffered writes to standard output or the error stream.
class StandardSink final : public ByteSink {
public:
    explicit StandardSink(StandardStream stream) : stream_(stream) {}
    bool write(std::string_view bytes) override;

private:
    StandardStream stream_;
};

}  // namespace bindlist::host
