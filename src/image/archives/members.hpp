// What an archive lists: its members, where their bytes lie and how they
// are packed, as each archive's reader finds them (archive.hpp reads them).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "facts/dos_time.hpp"
#include "facts/failure.hpp"
#include "image/random_access.hpp"

namespace bindlist {

enum class ArchiveKind : std::uint8_t { zip, lzh, tar, gzip };

// The most a member unpacks to, and so the most an archive's members hold
// in memory at once, nested ones together: more than any PC-98 hard disk
// of the era, and refused at the bound, in time and memory proportional
// to it.
inline constexpr std::uint64_t kUnpackBound = std::uint64_t{1} << 30;
// Archives inside archives are read this deep, and no deeper.
inline constexpr std::size_t kArchiveDepth = 4;

// When a member was last written: DOS's words where the archive keeps
// them (ZIP, LZH's headers of level 0 and 1), else seconds since 1970 in
// UTC (tar, gzip, LZH's level 2), which the host turns to local time.
struct MemberStamp {
    std::optional<DosDateTime> dos;
    std::optional<std::int64_t> unix_seconds;
};

struct ArchiveMember {
    std::string name;  // as stored, CP932 (UTF-8 where stored so, made CP932), '/' between its names
    std::uint64_t size = 0;  // unpacked, as the archive says
    MemberStamp stamp;
    bool folder = false;
    // Why it cannot be unpacked, where the archive says it is packed in a
    // way this program does not unpack (a method, encryption).
    Failure unread;
    // Where its bytes lie and how, for its reader.
    std::uint64_t offset = 0;  // its packed bytes (LZH, tar, gzip), or its local header (ZIP)
    std::uint64_t packed = 0;
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
};

struct Archive {
    ArchiveKind kind = ArchiveKind::zip;
    std::vector<ArchiveMember> members;
};

// Bytes in memory read by place: a member unpacked.
class MemoryAccess final : public RandomAccess {
public:
    explicit MemoryAccess(std::string bytes) : bytes_(std::move(bytes)) {}
    bool read_at(std::uint64_t offset, std::span<char> buffer) override;
    std::uint64_t size() const override { return bytes_.size(); }
    std::span<const char> held() const override { return bytes_; }
    // The bytes, taken out: what is left holds none.
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

}  // namespace bindlist
