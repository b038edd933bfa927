/*
 * Gives the tests a controlled surrounding: environment variables, temporary folders, files with a
 * chosen time, and a run of the program inside the test process. The objects that change something
 * outside themselves undo it in their destructors. A file is written first and stamped afterwards,
 * by separate code for Windows, node and other hosts. An in-process run hands its words to run()
 * and returns both output texts with the exit status.
 */
#include "test_support.hpp"

#if BINDLIST_TEST_HAVE_ICONV
#include <iconv.h>
#endif

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "run/run_flow.hpp"

namespace bindlist::test {

namespace {

// A null value removes the variable. On Windows _putenv_s removes it when given an empty string,
// so null and empty come to the same there.
void set_variable(const std::string& name, const char* value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value != nullptr ? value : "");
#else
    if (value != nullptr) {
        ::setenv(name.c_str(), value, 1);
    } else {
        ::unsetenv(name.c_str());
    }
#endif
}

// The tests expect the English texts, whatever locale they are run under:
// LC_MESSAGES, which LANG does not override, set, and LC_ALL, which would
// override it, unset. A test of another language sets its own.
[[maybe_unused]] const bool kEnglishMessages = [] {
    // Runs while the program's globals are initialised, before main starts a test.
    set_variable("LC_ALL", nullptr);
    set_variable("LC_MESSAGES", "C");
    return true;
}();

}  // namespace

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because getenv's pointer may not outlive it. A
    // variable that was not set leaves old_ empty, and the destructor then removes the variable
    // again.
    if (const char* old = std::getenv(name)) {  // NOLINT(concurrency-mt-unsafe): one thread
        old_ = old;
    }
    set_variable(name_, value);
}

ScopedVariable::~ScopedVariable() {
    set_variable(name_, old_ ? old_->c_str() : nullptr);
}

TempDir::TempDir() {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = std::filesystem::temp_directory_path() / ("bindlist-test-" + std::to_string(random()));
        // create_directory returns false for a folder that already exists, so a name in use leads
        // to another attempt and the destructor removes only a folder made here.
        if (std::filesystem::create_directory(path_)) {
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken the folder's permissions away, and removal needs them back. The
    // error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

#ifdef _WIN32
std::wstring wide(const std::string& utf8) {
    // The length -1 makes the size include the closing null: "a.ucf" gives 6, and the resize below
    // leaves 5. A failed conversion gives 0, which ends as an empty string.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring text(size > 0 ? static_cast<std::size_t>(size) : 1U, L'\0');
    if (size > 0) {
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, text.data(), size);
    }
    text.resize(text.size() - 1);
    return text;
}

// The program opens its argument by its wide name, from UTF-8, and so must
// the tests: std::filesystem would take the name's bytes through the code
// page and so name another file.
namespace {
void write_by_bytes(const std::string& file, std::string_view bytes, const long long* mtime) {
    const HANDLE handle = ::CreateFileW(wide(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open " + file);
    }
    DWORD written = 0;
    bool ok = ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
              written == bytes.size();
    if (mtime != nullptr) {
        // 100-nanosecond steps since 1601.
        const auto ticks = static_cast<unsigned long long>((*mtime + 11644473600LL) * 10000000LL);
        // FILETIME takes the count as two 32-bit halves. An mtime of 0, the start of 1970, is
        // 116444736000000000 ticks. The time is set after the bytes, since a later write would
        // move it.
        const FILETIME when{static_cast<DWORD>(ticks & 0xFFFFFFFFU), static_cast<DWORD>(ticks >> 32)};
        ok = ok && ::SetFileTime(handle, nullptr, nullptr, &when) != 0;
    }
    ::CloseHandle(handle);
    // Checked only after the handle is closed, so the throw does not leak it.
    if (!ok) {
        throw std::runtime_error("cannot write " + file);
    }
}
}  // namespace

std::filesystem::path TempDir::write(const std::string& name, std::string_view bytes) const {
    write_by_bytes(path_.string() + "\\" + name, bytes, nullptr);
    return path_ / name;
}

std::filesystem::path TempDir::write(const std::string& name, std::string_view bytes, long long mtime) const {
    write_by_bytes(path_.string() + "\\" + name, bytes, &mtime);
    return path_ / name;
}
#else
std::filesystem::path TempDir::write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream stream(file, std::ios::binary);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!stream) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

std::filesystem::path TempDir::write(const std::string& name, std::string_view bytes, long long mtime) const {
    const std::filesystem::path file = write(name, bytes);
    // The other overload has closed its stream by now, so no late flush can replace this time.
    set_mtime(file, mtime);
    return file;
}
#endif

#ifdef __EMSCRIPTEN__
// The node build's C library hands file times to node in the wrong unit;
// node's own call sets them right.
EM_JS(void, set_node_mtime, (const char* file, double seconds), {
    require('fs').utimesSync(UTF8ToString(file), seconds, seconds);
});

void set_mtime(const std::filesystem::path& file, long long seconds) {
    set_node_mtime(file.c_str(), static_cast<double>(seconds));
}
#else
void set_mtime(const std::filesystem::path& file, long long seconds) {
    // The epoch of file_clock differs between libraries, so the seconds since 1970 go through
    // from_sys.
    const std::chrono::sys_seconds when{std::chrono::seconds{seconds}};
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(when));
}
#endif

std::string read_file(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string, with no exception.
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string key_line(std::span<const std::string> slots) {
    std::string line = "/KEY=";
    for (const std::string& slot : slots) {
        line += slot;
    }
    return line + "\n";
}

// Needs a code point of at most 0xFFFF, as three bytes are the longest form made. U+00E9 gives C3
// A9 and U+3042 gives E3 81 82.
std::string utf8_of(char32_t code_point) {
    std::string out;
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
        return out;
    }
    if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
    } else {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code_point & 0x3F));
    return out;
}

#if BINDLIST_TEST_HAVE_ICONV
HostCp932::HostCp932() : converter_(iconv_open("CP932", "UTF-8")) {}

HostCp932::~HostCp932() {
    // iconv_open reports failure as -1 rather than null, and such a value must not be closed.
    if (converter_ != reinterpret_cast<void*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        iconv_close(static_cast<iconv_t>(converter_));
    }
}

// Gives no value when there is no converter, when the text has no CP932 form, or when the result
// would pass 64 bytes.
std::optional<std::string> HostCp932::operator()(std::string_view utf8) {
    if (converter_ == reinterpret_cast<void*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        return std::nullopt;
    }
    const auto converter = static_cast<iconv_t>(converter_);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh start
    std::string in(utf8);
    std::array<char, 64> out{};
    char* in_ptr = in.data();
    char* out_ptr = out.data();
    std::size_t in_left = in.size();
    std::size_t out_left = out.size();
    if (iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    // iconv lowers out_left by what it writes: one double-byte character leaves 62, so 2 bytes are
    // returned.
    return std::string(out.data(), out.size() - out_left);
}
#endif

InProcessRun run_in_process(std::vector<std::string> words, RunStreams streams) {
    // Inserted before the pointers below are taken, since an insertion moves the strings; words
    // must then stay unchanged until run returns.
    words.insert(words.begin(), "bindlist");
    std::vector<const char*> args;
    args.reserve(words.size());
    for (const std::string& word : words) {
        args.push_back(word.c_str());
    }
    StringSink out(streams.out_failing_from);
    StringSink err;
    out.utf8_terminal = streams.out_terminal;
    err.utf8_terminal = streams.err_terminal;
    const ExitStatus status = run(args, out, err);
    return {out.text, err.text, static_cast<int>(status)};
}

}  // namespace bindlist::test
