// The central directory read whole (it is small), each member's data read
// where its local header says.
#include "image/archives/zip_archive.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "image/archives/checksums.hpp"
#include "image/archives/inflate.hpp"
#include "image/archives/member_names.hpp"
#include "image/little_endian.hpp"
#include "text/cp932.hpp"

namespace bindlist {

namespace {

constexpr std::uint64_t le64(const char* bytes) {
    return le32(bytes) | std::uint64_t{le32(bytes + 4)} << 32U;
}

constexpr std::size_t kEndRecord = 22;       // "PK\5\6" and its fields, before the comment
// The comment's length is a 16-bit field, so it can be no longer.
constexpr std::size_t kMostComment = 0xFFFF;
constexpr std::size_t kLocator = 20;          // ZIP64's "PK\6\7", just before the end record
constexpr std::size_t kEnd64 = 56;            // ZIP64's "PK\6\6" record
constexpr std::size_t kCentral = 46;          // "PK\1\2" and its fields, before the name
constexpr std::size_t kLocal = 30;            // "PK\3\4" and its fields, before the name
// A central directory larger than this is no archive of disks: 64 MiB
// holds a million members.
constexpr std::uint64_t kMostDirectory = std::uint64_t{64} << 20;

// In a 32-bit field of an entry this value says that the real one is in the ZIP64 extra field.
constexpr std::uint32_t kAll32 = 0xFFFFFFFFU;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint32_t kEncrypted = 1U << 0U;
constexpr std::uint32_t kUtf8Name = 1U << 11U;

// The methods APPNOTE names, as a reason names them.
struct MethodName {
    std::uint16_t method;
    std::string_view name;  // cppcheck-suppress unusedStructMember
};
constexpr auto kMethods = std::to_array<MethodName>({
    {1, "Shrink"}, {2, "Reduce"}, {3, "Reduce"}, {4, "Reduce"}, {5, "Reduce"}, {6, "Implode"},
    {9, "Deflate64"}, {10, "PKWARE DCL Implode"}, {12, "bzip2"}, {14, "LZMA"}, {18, "IBM TERSE"},
    {19, "IBM LZ77"}, {93, "Zstandard"}, {94, "MP3"}, {95, "XZ"}, {96, "JPEG"}, {97, "WavPack"},
    {98, "PPMd"}, {99, "AES"},
});
// method_name searches row by row and does not need this order; a row put out of place fails to
// compile.
static_assert(std::is_sorted(kMethods.begin(), kMethods.end(),
                             [](const MethodName& a, const MethodName& b) { return a.method < b.method; }));

std::string method_name(std::uint16_t method) {
    const auto* found = std::find_if(kMethods.begin(), kMethods.end(),
                                     [method](const MethodName& row) { return row.method == method; });
    return found != kMethods.end() ? std::string(found->name) : "method " + std::to_string(method);
}

bool starts(std::span<const char> bytes, std::size_t at, std::string_view mark) {
    return at + mark.size() <= bytes.size() && std::equal(mark.begin(), mark.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

struct Directory {
    std::uint64_t entries = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
};

// The end record's directory, ZIP64's where it stands for it; none where
// there is no end record, or a record points outside the file.
std::optional<Directory> directory_of(RandomAccess& file, Failure& why) {
    const std::uint64_t size = file.size();
    // The failures below carry this reason unless they set their own; it is cleared once the
    // directory stands.
    why = Fault::archive_unreadable;
    if (size < kEndRecord) {
        return std::nullopt;
    }
    // The end record can start no further back than 22 + 65535 bytes from the end, and the locator
    // takes 20 before it: 65577 in all.
    const std::size_t tail_size = static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndRecord + kMostComment + kLocator));
    std::vector<char> tail(tail_size);
    const std::uint64_t tail_at = size - tail_size;
    if (!file.read_at(tail_at, tail)) {
        return std::nullopt;
    }
    // The last record whose comment ends within the file.
    std::optional<std::size_t> end;
    // Counts down from the last place where 22 bytes fit. The start is one above it, since the
    // test takes one off first, and so the unsigned count stops at 0 without wrapping.
    for (std::size_t at = tail_size - kEndRecord + 1; at-- > 0;) {
        if (starts(tail, at, "PK\x05\x06") && at + kEndRecord + le16(&tail[at + 20]) <= tail_size) {
            end = at;
            break;
        }
    }
    if (!end) {
        return std::nullopt;
    }
    const char* record = &tail[*end];
    Directory directory{le16(record + 10), le32(record + 12), le32(record + 16)};
    // Without 20 bytes before the record the subtraction would wrap. Where the locator is found,
    // the ZIP64 record replaces all three numbers, whether or not the short ones are all ones.
    if (*end >= kLocator && starts(tail, *end - kLocator, "PK\x06\x07")) {
        const std::uint64_t at64 = le64(&tail[*end - kLocator + 8]);
        std::array<char, kEnd64> record64{};
        if (at64 > size || size - at64 < kEnd64 || !file.read_at(at64, record64) ||
            !starts(record64, 0, "PK\x06\x06")) {
            why = Fault::archive_outside_file;
            return std::nullopt;
        }
        directory = {le64(&record64[32]), le64(&record64[40]), le64(&record64[48])};
    }
    if (directory.offset > size || directory.size > size - directory.offset) {
        why = Fault::archive_outside_file;
        return std::nullopt;
    }
    // An entry takes at least 46 bytes, so a count well beyond size / 46 cannot be true. The 1 is
    // slack; list_zip finds a missing entry itself. The size bound also limits what list_zip
    // allocates.
    if (directory.size > kMostDirectory || directory.entries > directory.size / kCentral + 1) {
        return std::nullopt;
    }
    why = {};
    return directory;
}

// The member a central entry describes; none where it cannot be.
bool read_entry(std::span<const char> entry, ArchiveMember& member) {
    // entry has to hold the 46 fixed bytes and the name and extra field they state; list_zip makes
    // sure of it before the call, and the reads here rely on that.
    const char* e = entry.data();
    const std::uint32_t flags = le16(e + 8);
    member.method = static_cast<std::uint16_t>(le16(e + 10));
    // ZIP stores the time (at 12) before the date (at 14); they are passed here the other way
    // round.
    member.stamp.dos = DosDateTime{static_cast<std::uint16_t>(le16(e + 14)), static_cast<std::uint16_t>(le16(e + 12))};
    member.crc = le32(e + 16);
    member.packed = le32(e + 20);
    member.size = le32(e + 24);
    member.offset = le32(e + 42);
    const std::size_t name_size = le16(e + 28);
    const std::size_t extra_size = le16(e + 30);
    const std::string_view stored(e + kCentral, name_size);
    std::string_view extra(e + kCentral + name_size, extra_size);
    std::string name = (flags & kUtf8Name) != 0 ? to_cp932(stored) : std::string(stored);
    // The extra fields: ZIP64's sizes and place, in their order, where the
    // 32-bit ones are all ones; Info-ZIP's UTF-8 name where it is of the
    // name stored.
    while (extra.size() >= 4) {
        const std::uint32_t id = le16(extra.data());
        // A field that states more than is left is cut to what is there, so that the step at the
        // loop's end cannot pass the end of extra.
        const std::size_t length = std::min<std::size_t>(le16(extra.data() + 2), extra.size() - 4);
        std::string_view field = extra.substr(4, length);
        if (id == 0x0001) {
            for (std::uint64_t* value : {&member.size, &member.packed, &member.offset}) {
                // The field holds only the values whose 32-bit ones were all ones, so bytes are
                // taken for those alone. If only the offset was, the first 8 bytes are the offset,
                // not the size.
                if (*value == kAll32 && field.size() >= 8) {
                    *value = le64(field.data());
                    field.remove_prefix(8);
                }
            }
        } else if (id == 0x7075 && field.size() >= 5 && field[0] == 1 &&
                   le32(field.data() + 1) == crc32_of(stored)) {
            // The name follows a version byte and the CRC-32 of the stored name. Where that CRC
            // differs, the stored name is no longer the one the field was made for, and it stays
            // in use.
            name = to_cp932(field.substr(5));
        }
        extra.remove_prefix(4 + length);
    }
    member.name = member_name(name, "\\");
    // member_name has turned '\' into '/' by now, so an entry stored as "DISKS\" is a folder as
    // well.
    member.folder = !member.name.empty() && member.name.back() == '/';
    if (member.folder) {
        member.name.pop_back();
    }
    // The member stays listed either way and only carries the reason; where both apply, encryption
    // is the one given.
    if ((flags & kEncrypted) != 0) {
        member.unread = Fault::member_encrypted;
    } else if (member.method != kStored && member.method != kDeflated) {
        member.unread = Failure(Fault::member_method, method_name(member.method));
    }
    return true;
}

}  // namespace

std::optional<Archive> list_zip(RandomAccess& file, Failure& why) {
    const std::optional<Directory> directory = directory_of(file, why);
    if (!directory) {
        return std::nullopt;
    }
    std::vector<char> bytes(static_cast<std::size_t>(directory->size));
    if (!file.read_at(directory->offset, bytes)) {
        why = Fault::archive_unreadable;
        return std::nullopt;
    }
    Archive archive{ArchiveKind::zip, {}};
    std::span<const char> left(bytes);
    for (std::uint64_t i = 0; i < directory->entries; ++i) {
        if (left.size() < kCentral || !starts(left, 0, "PK\x01\x02")) {
            why = Fault::archive_unreadable;
            return std::nullopt;
        }
        // Name, extra field and comment follow the fixed bytes: lengths of 9, 0 and 0 make an
        // entry of 55 bytes. The next entry starts right after.
        const std::size_t whole = kCentral + le16(&left[28]) + le16(&left[30]) + le16(&left[32]);
        if (whole > left.size()) {
            why = Fault::archive_unreadable;
            return std::nullopt;
        }
        ArchiveMember member;
        read_entry(left.first(whole), member);
        // A name such as "/" or "./" comes out empty and is not listed, but its entry still has to
        // be stepped over.
        if (!member.name.empty()) {
            archive.members.push_back(std::move(member));
        }
        left = left.subspan(whole);
    }
    return archive;
}

std::optional<std::string> unpack_zip(RandomAccess& file, const ArchiveMember& member, std::uint64_t limit,
                                      Failure& why) {
    std::array<char, kLocal> local{};
    if (member.offset > file.size() || file.size() - member.offset < kLocal || !file.read_at(member.offset, local)) {
        why = Fault::archive_outside_file;
        return std::nullopt;
    }
    if (!starts(local, 0, "PK\x03\x04")) {
        why = Fault::archive_unreadable;
        return std::nullopt;
    }
    // The local header's own lengths are used, since its extra field may differ from the central
    // one's. Sizes, CRC and method come from the central entry, as a local header may hold zeros
    // for sizes and CRC that were not known when it was written.
    const std::uint64_t data = member.offset + kLocal + le16(&local[26]) + le16(&local[28]);
    if (data > file.size() || member.packed > file.size() - data) {
        why = Fault::member_cut_short;
        return std::nullopt;
    }
    // Checked before memory is taken for the size the entry states.
    if (member.size > limit) {
        why = Fault::member_past_bound;
        return std::nullopt;
    }
    std::string bytes;
    // Any other method goes to the inflater below, so the caller has to turn away a member with
    // unread set before it gets here.
    if (member.method == kStored) {
        if (member.packed != member.size) {
            why = Fault::member_size;
            return std::nullopt;
        }
        bytes.resize(static_cast<std::size_t>(member.size));
        if (!file.read_at(data, bytes)) {
            why = Fault::member_cut_short;
            return std::nullopt;
        }
    } else {
        bytes.reserve(static_cast<std::size_t>(member.size));
        const Inflated inflated = inflate_raw(file, data, member.packed, bytes, member.size);
        if (inflated.end != InflateEnd::done) {
            why = inflate_failure(inflated.end, Fault::member_size);
            return std::nullopt;
        }
        // A stream can end properly and still give fewer bytes than the entry states.
        if (bytes.size() != member.size) {
            why = Fault::member_size;
            return std::nullopt;
        }
    }
    // The CRC is of the unpacked bytes, so one check serves both methods.
    if (crc32_of(bytes) != member.crc) {
        why = Fault::member_crc;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace bindlist
