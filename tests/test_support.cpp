#include "test_support.hpp"

#include <cstdlib>
#include <iterator>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/time.h>

namespace bindlist::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bindlist-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream stream(file, std::ios::binary);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!stream) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

void set_mtime(const std::filesystem::path& file, long long seconds) {
    const std::array<timeval, 2> times{timeval{static_cast<time_t>(seconds), 0},
                                       timeval{static_cast<time_t>(seconds), 0}};
    if (::utimes(file.c_str(), times.data()) != 0) {
        throw std::runtime_error("utimes failed on " + file.string());
    }
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string key_line(std::span<const std::string> slots) {
    std::string line = "/KEY=";
    for (const std::string& slot : slots) {
        line += slot;
    }
    return line + "\n";
}

}  // namespace bindlist::test
