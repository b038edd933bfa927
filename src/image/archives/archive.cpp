// The one table of the archives read: each kind's mark and its reader.
#include "image/archives/archive.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "image/archives/gzip_archive.hpp"
#include "image/archives/lzh_archive.hpp"
#include "image/archives/tar_archive.hpp"
#include "image/archives/zip_archive.hpp"

namespace bindlist {

namespace {

struct ArchiveRow {
    ArchiveKind kind;
    std::size_t at;          // cppcheck-suppress unusedStructMember
    std::string_view mark;   // cppcheck-suppress unusedStructMember
    std::optional<Archive> (*list)(RandomAccess&, Failure&);  // cppcheck-suppress unusedStructMember
    // cppcheck-suppress unusedStructMember
    std::optional<std::string> (*unpack)(RandomAccess&, const ArchiveMember&, std::uint64_t, Failure&);
};

// '?' stands for any byte.
constexpr auto kArchives = std::to_array<ArchiveRow>({
    // A member's local header, or the end record of an archive of none.
    {ArchiveKind::zip, 0, "PK\x03\x04", &list_zip, &unpack_zip},
    {ArchiveKind::zip, 0, "PK\x05\x06", &list_zip, &unpack_zip},
    // The first header's method, "-lh5-" and the like, at 2.
    {ArchiveKind::lzh, 2, "-l\?\?-", &list_lzh, &unpack_lzh},
    // ustar's magic, POSIX's ("ustar\0") and GNU's ("ustar ").
    {ArchiveKind::tar, 257, "ustar", &list_tar, &unpack_tar},
    // gzip's magic and its one method, deflate.
    {ArchiveKind::gzip, 0, "\x1F\x8B\x08", &list_gzip, &unpack_gzip},
});

bool marked(std::span<const char> head, const ArchiveRow& row) {
    if (head.size() < row.at + row.mark.size()) {
        return false;
    }
    for (std::size_t i = 0; i < row.mark.size(); ++i) {
        if (row.mark[i] != '?' && head[row.at + i] != row.mark[i]) {
            return false;
        }
    }
    return true;
}

const ArchiveRow& row_of(ArchiveKind kind) {
    return *std::find_if(kArchives.begin(), kArchives.end(), [kind](const ArchiveRow& row) { return row.kind == kind; });
}

}  // namespace

std::optional<ArchiveKind> archive_kind(std::span<const char> head) {
    const auto* found =
        std::find_if(kArchives.begin(), kArchives.end(), [head](const ArchiveRow& row) { return marked(head, row); });
    return found != kArchives.end() ? std::optional(found->kind) : std::nullopt;
}

std::optional<Archive> list_archive(RandomAccess& file, ArchiveKind kind, Failure& why) {
    return row_of(kind).list(file, why);
}

std::optional<std::string> unpack_member(RandomAccess& file, const Archive& archive, const ArchiveMember& member,
                                         std::uint64_t limit, Failure& why) {
    if (member.unread.failed()) {
        why = member.unread;
        return std::nullopt;
    }
    std::optional<std::string> bytes = row_of(archive.kind).unpack(file, member, limit, why);
    if (why.is(Fault::member_past_bound)) {
        why.subject = std::to_string(kUnpackBound >> 20U);
    }
    return bytes;
}

}  // namespace bindlist
