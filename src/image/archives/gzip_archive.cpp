#include "image/archives/gzip_archive.hpp"

#include <array>
#include <vector>

#include "image/archives/checksums.hpp"
#include "image/archives/inflate.hpp"
#include "image/archives/member_names.hpp"
#include "image/little_endian.hpp"

namespace bindlist {

namespace {

constexpr std::size_t kFixed = 10;  // ID1 ID2 CM FLG MTIME XFL OS
constexpr std::size_t kTrailer = 8;  // CRC32 ISIZE
constexpr unsigned kHeaderCrc = 1U << 1U;
constexpr unsigned kExtra = 1U << 2U;
constexpr unsigned kName = 1U << 3U;
constexpr unsigned kComment = 1U << 4U;
constexpr unsigned kReserved = 0xE0U;
// A name or comment longer than this is no header of a disk's gzip.
constexpr std::size_t kMostText = 4096;

struct Header {
    std::uint64_t data = 0;  // where the deflate stream starts
    std::uint32_t mtime = 0;
    std::string name;
};

// The zero-ended text at `at`, moving at past its NUL.
bool text_at(RandomAccess& file, std::uint64_t& at, std::string* text) {
    std::array<char, 256> piece{};
    for (std::size_t read = 0; read < kMostText;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), file.size() - std::min(file.size(), at)));
        if (n == 0 || !file.read_at(at, std::span<char>(piece.data(), n))) {
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (piece[i] == '\0') {
                at += i + 1;
                return true;
            }
            if (text != nullptr) {
                *text += piece[i];
            }
        }
        at += n;
        read += n;
    }
    return false;
}

std::optional<Header> header_at(RandomAccess& file, std::uint64_t at) {
    std::array<char, kFixed> fixed{};
    if (at > file.size() || file.size() - at < kFixed || !file.read_at(at, fixed) || fixed[0] != '\x1F' ||
        fixed[1] != '\x8B' || fixed[2] != '\x08') {
        return std::nullopt;
    }
    const auto flags = static_cast<unsigned char>(fixed[3]);
    if ((flags & kReserved) != 0) {
        return std::nullopt;
    }
    Header header;
    header.mtime = le32(&fixed[4]);
    at += kFixed;
    if ((flags & kExtra) != 0) {
        std::array<char, 2> length{};
        if (file.size() - std::min(file.size(), at) < 2 || !file.read_at(at, length)) {
            return std::nullopt;
        }
        at += 2 + le16(length.data());
    }
    if (((flags & kName) != 0 && !text_at(file, at, &header.name)) ||
        ((flags & kComment) != 0 && !text_at(file, at, nullptr))) {
        return std::nullopt;
    }
    if ((flags & kHeaderCrc) != 0) {
        at += 2;
    }
    if (at > file.size()) {
        return std::nullopt;
    }
    header.data = at;
    return header;
}

}  // namespace

std::optional<Archive> list_gzip(RandomAccess& file, Failure& why) {
    const std::optional<Header> header = header_at(file, 0);
    if (!header) {
        why = Fault::archive_unreadable;
        return std::nullopt;
    }
    ArchiveMember member;
    // gzip keeps the name as the file system had it: CP932 bytes on DOS,
    // Latin-1 by RFC 1952, UTF-8 on today's systems; kept as it is.
    member.name = member_name(header->name, "\\");
    if (header->mtime != 0) {
        member.stamp.unix_seconds = header->mtime;
    }
    member.packed = file.size();
    // The last member's size, modulo 2^32: what the stream is said to be.
    std::array<char, 4> size{};
    if (file.size() >= kFixed + kTrailer && file.read_at(file.size() - 4, size)) {
        member.size = le32(size.data());
    }
    return Archive{ArchiveKind::gzip, {std::move(member)}};
}

std::optional<std::string> unpack_gzip(RandomAccess& file, const ArchiveMember& member, std::uint64_t limit,
                                       Failure& why) {
    // The last member's size (modulo 2^32) is said at the end, where a
    // file cut short has other bytes: a size deflate can reach from the
    // packed bytes (at most 1,032 times them) is taken as said, so that one
    // past the limit is refused before a byte is inflated, and the one
    // member most files hold is made in place.
    constexpr std::uint64_t kMostRatio = 1032;
    const bool plausible = member.size / kMostRatio <= file.size();
    if (plausible && member.size > limit) {
        why = Fault::member_past_bound;
        return std::nullopt;
    }
    std::string bytes;
    if (plausible) {
        bytes.reserve(static_cast<std::size_t>(member.size));
    }
    std::uint64_t at = 0;
    for (bool first = true;; first = false) {
        const std::optional<Header> header = header_at(file, at);
        if (!header) {
            if (first) {
                why = Fault::archive_unreadable;
                return std::nullopt;
            }
            // What follows the last member (a tape's zeros) is no member,
            // as gunzip takes it.
            break;
        }
        const std::size_t start = bytes.size();
        const Inflated inflated = inflate_raw(file, header->data, file.size() - header->data, bytes, limit - start);
        if (inflated.end != InflateEnd::done) {
            why = inflate_failure(inflated.end, Fault::member_past_bound);
            return std::nullopt;
        }
        at = header->data + inflated.consumed;
        std::array<char, kTrailer> trailer{};
        if (file.size() - at < kTrailer || !file.read_at(at, trailer)) {
            why = Fault::member_cut_short;
            return std::nullopt;
        }
        const std::span<const char> made(bytes.data() + start, bytes.size() - start);
        if (le32(trailer.data()) != crc32_of(made)) {
            why = Fault::member_crc;
            return std::nullopt;
        }
        if (le32(&trailer[4]) != static_cast<std::uint32_t>(made.size())) {
            why = Fault::member_size;
            return std::nullopt;
        }
        at += kTrailer;
        if (at == file.size()) {
            break;
        }
    }
    return bytes;
}

}  // namespace bindlist
