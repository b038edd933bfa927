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
#include <string>
#include <string_view>

#include "dos_time.hpp"
#include "text_stream.hpp"

namespace bindlist::host {

struct StandardInput {};

// A file opened read-only by its path as given, or standard input. A
// directory counts as a file that cannot be opened.
class InputFile final : public ByteSource {
public:
    explicit InputFile(const char* path);
    // Standard input, left open at the end.
    explicit InputFile(StandardInput);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool is_open() const { return handle_ != kNoHandle; }
    std::size_t read(std::span<char> buffer) override;
    // Why the open failed, in the words of the C library's messages ("No
    // such file or directory"); empty for a file that opened.
    const std::string& failure() const { return failure_; }

private:
    // A file descriptor or a Windows handle; -1 is neither.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    bool owned_ = true;
    std::string failure_;
};

// The file's last write as DOS date and time words in local time, or nothing
// if the file cannot be opened or its time cannot be read.
std::optional<DosDateTime> file_date_time(const char* path);

// The same for standard input when it is a file (a redirect); a pipe or a
// terminal has no last write of its own, and gives nothing.
std::optional<DosDateTime> standard_input_date_time();

enum class StandardStream { output, error };

// Unbuffered writes to standard output or the error stream.
class StandardSink final : public ByteSink {
public:
    explicit StandardSink(StandardStream stream) : stream_(stream) {}
    bool write(std::string_view bytes) override;
    // A terminal whose character set is UTF-8: on POSIX hosts by the locale
    // (LC_ALL, LC_CTYPE, LANG), on Windows a console set to code page 65001.
    bool is_utf8_terminal() const override;

private:
    StandardStream stream_;
};

}  // namespace bindlist::host
