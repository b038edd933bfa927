// Fuzz target over the archive readers: the input's bytes are an archive,
// held in memory. Whatever they hold, listing its members and unpacking
// each, and listing its environment files as ARCHIVE:: does, must end,
// never read outside the archive (the sanitizers watch every read), never
// hand on a member larger than its limit or, checked, other than its
// size, and every entry must either read or say why not.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "image/archives/archive.hpp"
#include "sources/archive_source.hpp"
#include "test_support.hpp"

namespace {

using namespace bindlist;

// A member's limit here: enough for any input the fuzzer makes to unpack
// to its end, small enough to find a bound that does not hold.
constexpr std::uint64_t kLimit = std::uint64_t{64} << 20;

void check(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

void unpack_every_member(const std::uint8_t* data, std::size_t size) {
    test::MemoryImage file(data, size);
    const std::span<const char> head(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 512));
    const std::optional<ArchiveKind> kind = archive_kind(head);
    if (!kind) {
        return;
    }
    Failure why;
    const std::optional<Archive> archive = list_archive(file, *kind, why);
    check(archive.has_value() != why.failed(), "a directory is read, or says why not");
    if (!archive) {
        return;
    }
    for (const ArchiveMember& member : archive->members) {
        check(!member.name.empty() || *kind == ArchiveKind::gzip, "a member has a name, but a gzip's stream");
        Failure unpacked;
        const std::optional<std::string> bytes = unpack_member(file, *archive, member, kLimit, unpacked);
        check(bytes.has_value() != unpacked.failed(), "a member unpacks, or says why not");
        if (bytes) {
            check(bytes->size() <= kLimit, "a member is never more than its limit");
            check(*kind == ArchiveKind::gzip || bytes->size() == member.size, "a member is the size it says");
        }
    }
}

void read_every_entry(const std::uint8_t* data, std::size_t size, const ImageWord& word) {
    auto file = std::make_unique<test::MemoryImage>(data, size);
    const FileLook look = look_at_file(*file);
    const std::unique_ptr<Entries> entries = looked_file_entries(look, std::move(file), word);
    std::size_t count = 0;
    while (const std::unique_ptr<InputSource> input = entries->next()) {
        ++count;
        if (!input->is_open()) {
            check(input->failure().failed(), "an entry that cannot be read says why");
            continue;
        }
        std::array<char, 4096> buffer{};
        std::uint64_t total = 0;
        for (std::size_t got; (got = input->read(buffer)) != 0;) {
            total += got;
            check(total <= kUnpackBound, "a file reads no more than the bound");
        }
    }
    check(count > 0, "a word stands for at least one entry");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unpack_every_member(data, size);
    read_every_entry(data, size, {"fuzz.zip", ""});
    read_every_entry(data, size, {"fuzz.zip", "KEYS.UCF"});
    return 0;
}
