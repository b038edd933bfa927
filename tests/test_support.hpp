// Helpers shared by the tests: in-memory byte sources and sinks, readable
// dumps of Shift-JIS bytes, and temporary files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "outputs/failure_text.hpp"
#include "facts/file_facts.hpp"
#include "facts/input_source.hpp"
#include "image/random_access.hpp"
#include "text/text_stream.hpp"
#include "text/words.hpp"

namespace bindlist {

namespace test {
// The words of the texts as they stand, which the tests check.
inline constexpr Words kEnglish{Language::english};
}  // namespace test

// A failure in a test's message: its code and its English words.
inline void PrintTo(const Failure& failure, std::ostream* os) {
    *os << reason_code(failure) << " (" << reason_text(failure, test::kEnglish) << ")";
}

}  // namespace bindlist

namespace bindlist::test {

// Where an entry lies in a disk image, as its source named it; nullptr for
// any other entry.
inline const StoredPath* stored_path(const InputSource& entry) {
    const FileName* name = entry.name();
    return name != nullptr && name->stored ? &*name->stored : nullptr;
}

// Hands out its bytes in pieces of at most `piece` bytes, so that tests can
// put every piece boundary where a record rule matters.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes, std::size_t piece = 1 << 20)
        : bytes_(bytes), piece_(piece) {}
    std::size_t read(std::span<char> buffer) override {
        const std::size_t count = std::min({buffer.size(), piece_, bytes_.size() - pos_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), count, buffer.begin());
        pos_ += count;
        return count;
    }
    std::size_t consumed() const { return pos_; }

private:
    std::string_view bytes_;
    std::size_t piece_;
    std::size_t pos_ = 0;
};

// An input that opened, with bytes and a stamp, or one that did not.
class MemoryInput final : public InputSource {
public:
    MemoryInput(std::string_view bytes, std::optional<DosDateTime> stamp, std::size_t piece = 1 << 20)
        : source_(bytes, piece), stamp_(stamp) {}
    explicit MemoryInput(Failure failure) : source_({}), failure_(std::move(failure)) {}
    std::size_t read(std::span<char> buffer) override { return source_.read(buffer); }
    bool is_open() const override { return !failure_.failed(); }
    const Failure& failure() const override { return failure_; }
    std::optional<DosDateTime> last_write() const override { return stamp_; }

private:
    MemorySource source_;
    std::optional<DosDateTime> stamp_;
    Failure failure_;
};

// A disk image held in memory, read by the place of its bytes; a read past
// its end fails, as a file's does.
class MemoryImage final : public RandomAccess {
public:
    MemoryImage(const void* data, std::size_t size) : data_(static_cast<const char*>(data)), size_(size) {}
    bool read_at(std::uint64_t offset, std::span<char> buffer) override {
        if (offset > size_ || buffer.size() > size_ - offset) {
            return false;
        }
        std::copy_n(data_ + offset, buffer.size(), buffer.begin());
        return true;
    }
    std::uint64_t size() const override { return size_; }

private:
    const char* data_;
    std::size_t size_;
};

// 1994-03-07 09:02:10, the sample's stamp.
inline constexpr DosDateTime kSampleStamp{0x1C67, 0x4845};

// The facts of a file of these bytes, in memory.
inline FileFacts facts_of(std::string_view word, std::string_view bytes,
                          std::optional<DosDateTime> stamp = kSampleStamp) {
    MemoryInput input(bytes, stamp);
    return read_facts(word, input);
}

// A run of the program in this process, as a command line of these words
// after the program's own: what it wrote to each stream, and its status.
struct InProcessRun {
    std::string out;
    std::string err;
    int status = -1;
};
// How a run's streams look to it: each a UTF-8 terminal or not, and
// standard output failing from its nth write.
struct RunStreams {
    bool out_terminal = false;
    bool err_terminal = false;
    std::size_t out_failing_from = static_cast<std::size_t>(-1);
};
InProcessRun run_in_process(std::vector<std::string> words, RunStreams streams = {});

// Collects what is written; fails every write from the failing_from'th on.
class StringSink final : public ByteSink {
public:
    explicit StringSink(std::size_t failing_from = static_cast<std::size_t>(-1))
        : failing_from_(failing_from) {}
    bool write(std::string_view bytes) override {
        if (writes_++ >= failing_from_) {
            return false;
        }
        text += bytes;
        return true;
    }
    bool is_utf8_terminal() const override { return utf8_terminal; }
    bool is_terminal() const override { return utf8_terminal || terminal; }
    std::string text;
    bool utf8_terminal = false;  // stands for a terminal that shows UTF-8
    bool terminal = false;       // and for one in another character set

private:
    std::size_t failing_from_;
    std::size_t writes_ = 0;
};

// Printable ASCII as is, everything else as <XX>, so a mismatch in Shift-JIS
// or in line ends shows which byte differs.
inline std::string dump(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '<') {
            out += c;
        } else {
            out += '<';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
            out += '>';
        }
    }
    return out;
}

// A folder of its own under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes bytes to name in the folder (and sets its last-write time, in
    // seconds since 1970 UTC) and returns its path. The name is taken as
    // bytes, as the program takes its argument.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const;
    std::filesystem::path write(const std::string& name, std::string_view bytes, long long mtime) const;

private:
    std::filesystem::path path_;
};

// Sets a file's last-write time, in seconds since 1970 UTC.
void set_mtime(const std::filesystem::path& file, long long seconds);

// The bytes of a file.
std::string read_file(const std::filesystem::path& file);

#ifdef _WIN32
// UTF-16 for the system's wide calls.
std::wstring wide(const std::string& utf8);
#endif

// The UTF-8 of a code point of the Basic Multilingual Plane.
std::string utf8_of(char32_t code_point);

#if __has_include(<iconv.h>)
#define BINDLIST_TEST_HAVE_ICONV 1
// The host's own converter from UTF-8 to CP932, to check the program's
// tables against.
class HostCp932 {
public:
    HostCp932();
    ~HostCp932();
    HostCp932(const HostCp932&) = delete;
    HostCp932& operator=(const HostCp932&) = delete;
    // The CP932 of utf8, or nothing where the host has no CP932 or none for it.
    std::optional<std::string> operator()(std::string_view utf8);

private:
    void* converter_;
};
#else
#define BINDLIST_TEST_HAVE_ICONV 0
#endif

// Sets an environment variable (nullptr: unsets it) for the life of the
// value, then puts back what was there: how a test runs under a locale.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A key-definition line: "/KEY=", the 160 slots, an LF.
std::string key_line(std::span<const std::string> slots);

}  // namespace bindlist::test
