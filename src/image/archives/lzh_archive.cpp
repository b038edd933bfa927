/*
 * Lists an LZH archive by walking from header to header, and unpacks one member from the place and
 * sizes that walk recorded. For each header the fixed fields are read first, then the level's own
 * layout, with read_extensions following the chain of levels 1 and 2, whose sizes and name replace
 * the fixed ones. The packed size found this way is also the step to the next header, so a wrong
 * one loses the members after it. unpack_lzh relies on what listing set, and fills a buffer of the
 * stated size from the file or through lzh_decode before comparing the CRC.
 */
#include "image/archives/lzh_archive.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "image/archives/checksums.hpp"
#include "image/archives/lzh_decode.hpp"
#include "image/archives/member_names.hpp"
#include "image/little_endian.hpp"

namespace bindlist {

namespace {

// The methods, by the five bytes a header names them with; the method
// field keeps the row's place.
constexpr auto kMethods = std::to_array<std::string_view>({"-lh0-", "-lh5-", "-lh6-", "-lh7-", "-lhd-"});
// These are rows of kMethods, so the table cannot be reordered without them; the assertion below
// ties three of them to their names.
constexpr std::uint16_t kLh0 = 0;
constexpr std::uint16_t kLh5 = 1;
constexpr std::uint16_t kLh6 = 2;
constexpr std::uint16_t kFolder = 4;
static_assert(kMethods[kLh5] == "-lh5-" && kMethods[kLh6] == "-lh6-" && kMethods[kFolder] == "-lhd-");
// Lies outside the table, so a method with no row is never taken for one that has.
constexpr std::uint16_t kUnread = 0xFFFF;

constexpr std::size_t kLeast = 21;      // the fields every level has, to the level byte
constexpr std::size_t kMostHeader = 65536 + 1024;  // a header with its extensions

// The extension headers of level 1 and 2: type, data, the next one's size.
struct Extensions {
    // Raw bytes as the header holds them; empty where no extension gave them.
    std::string name;
    std::string folder;
    std::optional<std::uint64_t> packed;  // 64-bit sizes, where given
    std::optional<std::uint64_t> size;
    std::optional<std::int64_t> unix_seconds;
};

// The low word comes first, and the high one is widened before the shift so that its bits are
// kept.
std::uint64_t le64(const char* bytes) {
    return le32(bytes) | std::uint64_t{le32(bytes + 4)} << 32U;
}

// Reads the chain from `at`, whose first size is `next`; total: their
// sizes together; false where it leaves the file or runs past the bound.
bool read_extensions(RandomAccess& file, std::uint64_t at, std::size_t next, Extensions& out, std::uint64_t& total) {
    total = 0;
    std::vector<char> ext;
    while (next != 0) {
        // Each size counts the type byte, the data and the next size, so less than 3 is impossible
        // and would make next - 3 wrap. A name of five bytes has a size of 8.
        if (next < 3 || total + next > kMostHeader || at > file.size() || file.size() - at < next) {
            return false;
        }
        ext.resize(next);
        if (!file.read_at(at, ext)) {
            return false;
        }
        // This view lasts only until ext is resized for the next extension; the strings below take
        // copies.
        const std::string_view data(ext.data() + 1, next - 3);
        switch (static_cast<unsigned char>(ext[0])) {
        case 0x01:
            out.name = data;
            break;
        case 0x02:
            out.folder = data;
            break;
        case 0x42:
            // A field too short for both sizes is passed over, leaving the header's own sizes in
            // force.
            if (data.size() >= 16) {
                out.packed = le64(data.data());
                out.size = le64(data.data() + 8);
            }
            break;
        case 0x54:
            if (data.size() >= 4) {
                out.unix_seconds = le32(data.data());
            }
            break;
        default:
            break;
        }
        total += next;
        at += next;
        next = le16(&ext[next - 2]);
    }
    return true;
}

}  // namespace

std::optional<Archive> list_lzh(RandomAccess& file, Failure& why) {
    Archive archive{ArchiveKind::lzh, {}};
    const std::uint64_t size = file.size();
    for (std::uint64_t at = 0; at < size;) {
        std::array<char, 256 + 32> base{};
        // Near the file's end fewer bytes are read, and the rest of base stays zero.
        const std::size_t have = static_cast<std::size_t>(std::min<std::uint64_t>(base.size(), size - at));
        if (!file.read_at(at, std::span<char>(base.data(), have))) {
            why = Fault::archive_unreadable;
            return std::nullopt;
        }
        if (base[0] == '\0' || have < kLeast + 1) {
            break;  // the archive's end, or the byte some archivers pad it with
        }
        const auto level = static_cast<unsigned char>(base[20]);
        const std::string_view mark(&base[2], 5);
        if (level > 2 || mark[0] != '-' || mark[4] != '-') {
            // A later header that cannot be ends the members that can be
            // read; the first makes the archive none.
            if (archive.members.empty()) {
                why = Fault::archive_unreadable;
                return std::nullopt;
            }
            break;
        }
        ArchiveMember member;
        const auto* row = std::find(kMethods.begin(), kMethods.end(), mark);
        member.method = row != kMethods.end() ? static_cast<std::uint16_t>(row - kMethods.begin()) : kUnread;
        member.packed = le32(&base[7]);
        member.size = le32(&base[11]);
        std::string name;
        Extensions ext;
        std::uint64_t data = 0;
        // At level 2 the CRC follows the level byte directly; levels 0 and 1 put the name before
        // it.
        std::size_t crc_at = 21;
        if (level == 2) {
            const std::uint32_t header = le16(base.data());
            // The total put in data is not used at this level: the header's size already counts
            // the extensions, and data is set from it below.
            if (header < 26 || !read_extensions(file, at + 26, le16(&base[24]), ext, data)) {
                if (archive.members.empty()) {
                    why = Fault::archive_unreadable;
                    return std::nullopt;
                }
                break;
            }
            member.stamp.unix_seconds = le32(&base[15]);
            data = at + header;
        } else {
            // The size byte leaves out itself and the byte after it, hence the 2.
            const std::size_t header = static_cast<unsigned char>(base[0]) + std::size_t{2};
            const std::size_t name_size = static_cast<unsigned char>(base[21]);
            // The header must hold its name and the CRC: with a name of 8 bytes the least is 32,
            // and the CRC is at 30 and 31. It must also lie within the bytes read, as the fields
            // are taken from base.
            if (header < kLeast + 1 + name_size + 2 || header > have) {
                if (archive.members.empty()) {
                    why = Fault::archive_unreadable;
                    return std::nullopt;
                }
                break;
            }
            name.assign(&base[22], name_size);
            crc_at = 22 + name_size;
            member.stamp.dos = DosDateTime{static_cast<std::uint16_t>(le16(&base[17])), static_cast<std::uint16_t>(le16(&base[15]))};
            data = at + header;
            if (level == 1) {
                // The skip size counts the extensions with the packed bytes.
                std::uint64_t extensions = 0;
                // Extensions larger than the skip size would make the subtraction below wrap. A
                // skip size of 1030 with 30 bytes of extensions leaves 1000 packed bytes, starting
                // 30 later.
                if (!read_extensions(file, data, le16(&base[header - 2]), ext, extensions) || extensions > member.packed) {
                    if (archive.members.empty()) {
                        why = Fault::archive_unreadable;
                        return std::nullopt;
                    }
                    break;
                }
                data += extensions;
                member.packed -= extensions;
            }
        }
        if (ext.packed) {
            member.packed = *ext.packed;
        }
        if (ext.size) {
            member.size = *ext.size;
        }
        // A DOS stamp from level 0 or 1 is kept; at level 2 the extension replaces the header's
        // seconds.
        if (ext.unix_seconds && !member.stamp.dos) {
            member.stamp.unix_seconds = ext.unix_seconds;
        }
        if (!ext.name.empty()) {
            name = ext.name;
        }
        // The folder's names are kept apart by 0xFF; a name of level 0 or 1
        // may hold its folders itself, between '\' or 0xFF.
        member.name = member_name(ext.folder.empty() ? name : ext.folder + "\xFF" + name, "\\\xFF");
        member.offset = data;
        member.crc = le16(&base[crc_at]);
        member.folder = member.method == kFolder;
        if (!member.name.empty() && member.name.back() == '/') {
            member.name.pop_back();
        }
        if (member.method == kUnread) {
            member.unread = Failure(Fault::member_method, std::string(mark));
        }
        if (member.folder) {
            member.size = 0;
        }
        // Taken before member is moved from, since the step to the next header needs it.
        const std::uint64_t packed = member.packed;
        // A member with no name is not listed, but its packed bytes are still stepped over.
        if (!member.name.empty()) {
            archive.members.push_back(std::move(member));
        }
        // Compared by subtraction, because data + packed could overflow with a 64-bit size.
        if (data > size || packed > size - data) {
            break;  // the last is cut short, and fails when it is read
        }
        // The loop always advances, as data lies past the header just read even when packed is 0.
        at = data + packed;
    }
    return archive;
}

std::optional<std::string> unpack_lzh(RandomAccess& file, const ArchiveMember& member, std::uint64_t limit,
                                      Failure& why) {
    // Checked before the buffer is made, so a size past the limit allocates nothing.
    if (member.size > limit) {
        why = Fault::member_past_bound;
        return std::nullopt;
    }
    if (member.offset > file.size() || member.packed > file.size() - member.offset) {
        why = Fault::member_cut_short;
        return std::nullopt;
    }
    // Made at full size first, because lzh_decode takes the length to produce from the string it
    // fills.
    std::string bytes(static_cast<std::size_t>(member.size), '\0');
    if (member.method == kLh0) {
        // Stored bytes are their own output, so the two sizes must agree.
        if (member.packed != member.size) {
            why = Fault::member_size;
            return std::nullopt;
        }
        if (!file.read_at(member.offset, bytes)) {
            why = Fault::member_cut_short;
            return std::nullopt;
        }
    } else {
        const LzhMethod method = member.method == kLh5 ? LzhMethod::lh5 : member.method == kLh6 ? LzhMethod::lh6 : LzhMethod::lh7;
        switch (lzh_decode(file, member.offset, member.packed, method, bytes)) {
        case LzhEnd::done:
            break;
        case LzhEnd::damaged:
            why = Fault::member_damaged;
            return std::nullopt;
        case LzhEnd::cut_short:
            why = Fault::member_cut_short;
            return std::nullopt;
        }
    }
    // The CRC is of the unpacked bytes, so it can only be compared once all of them are made.
    if (crc16_of(bytes) != member.crc) {
        why = Fault::member_crc;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace bindlist
