/*
 * Walks a tar from header to header to list its members, and later copies a listed member's bytes
 * straight from the file, as tar packs nothing. The listing keeps a member's place and size and
 * steps over its data; it reads only the small texts that give the next member's long name or
 * time. Those are carried to the header after them and then dropped. Failures come back as an
 * empty result, with the reason in why.
 */
#include "image/archives/tar_archive.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "image/archives/member_names.hpp"

namespace bindlist {

namespace {

constexpr std::size_t kBlock = 512;
// A long name's or a pax header's data longer than this is none of a
// disk's archive.
constexpr std::uint64_t kMostText = 65536;

using Block = std::array<char, kBlock>;

// A text that fills its field has no NUL after it, so the width ends it too. The view points into
// block and must not outlive it.
std::string_view field(const Block& block, std::size_t at, std::size_t size) {
    const std::string_view whole(block.data() + at, size);
    return whole.substr(0, whole.find('\0'));
}

// A number field: octal digits between spaces and NULs, or GNU's base 256
// where the first byte's top bit is set; none where it is neither.
std::optional<std::uint64_t> number(const Block& block, std::size_t at, std::size_t size) {
    const auto first = static_cast<unsigned char>(block[at]);
    std::uint64_t value = 0;
    if ((first & 0x80U) != 0) {
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned byte = i == 0 ? first & 0x7FU : static_cast<unsigned char>(block[at + i]);
            // Eight more bits fit only while the top byte of value is clear; a 12-byte field can
            // hold more than 64 bits.
            if (value > (UINT64_MAX >> 8U)) {
                return std::nullopt;
            }
            value = value << 8U | byte;
        }
        return value;
    }
    std::string_view digits(block.data() + at, size);
    const std::size_t start = digits.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return 0;
    }
    digits.remove_prefix(start);
    // The length 2 is spelled out, as the literal's own NUL would else end it. "0000644" and a NUL
    // give the digits "0000644", which make 420.
    digits = digits.substr(0, digits.find_first_of(std::string_view(" \0", 2)));
    for (const char c : digits) {
        if (c < '0' || c > '7' || value > (UINT64_MAX >> 3U)) {
            return std::nullopt;
        }
        value = value << 3U | static_cast<unsigned>(c - '0');
    }
    return value;
}

// The header's checksum: its bytes summed, the checksum's own as spaces;
// old tars summed them as signed bytes.
bool checksum_holds(const Block& block) {
    const std::optional<std::uint64_t> kept = number(block, 148, 8);
    std::uint64_t plain = 0;
    std::int64_t signed_sum = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        const char c = i >= 148 && i < 156 ? ' ' : block[i];
        // A byte of 0x82, as in a CP932 name, adds 130 to the first sum and takes 126 from the
        // second; below 0x80 the two agree.
        plain += static_cast<unsigned char>(c);
        signed_sum += static_cast<signed char>(c);
    }
    return kept && (*kept == plain || static_cast<std::int64_t>(*kept) == signed_sum);
}

// A pax header's records, "LENGTH KEY=VALUE\n": the path and mtime, where given.
void read_pax(std::string_view records, std::string& path, std::optional<std::int64_t>& mtime) {
    while (!records.empty()) {
        const std::size_t space = records.find(' ');
        std::size_t length = 0;
        for (std::size_t i = 0; i < space && i < records.size(); ++i) {
            if (records[i] < '0' || records[i] > '9' || length > records.size()) {
                return;
            }
            length = length * 10 + static_cast<std::size_t>(records[i] - '0');
        }
        // The length counts its own digits, the space and the newline. A record too short for
        // these, or running past the end, stops the reading; what earlier records gave is kept.
        if (space == std::string_view::npos || length <= space + 1 || length > records.size()) {
            return;
        }
        // For "12 path=a/b\n" space is 2, so the 8 bytes from index 3 are taken: "path=a/b",
        // without the newline.
        const std::string_view record = records.substr(space + 1, length - space - 2);
        const std::size_t equals = record.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view key = record.substr(0, equals);
            const std::string_view value = record.substr(equals + 1);
            if (key == "path") {
                path = value;
            } else if (key == "mtime") {
                std::int64_t seconds = 0;
                for (const char c : value.substr(0, value.find('.'))) {
                    if (c < '0' || c > '9' || seconds > INT64_MAX / 10 - 9) {
                        break;
                    }
                    seconds = seconds * 10 + (c - '0');
                }
                mtime = seconds;
            }
        }
        records.remove_prefix(length);
    }
}

}  // namespace

std::optional<Archive> list_tar(RandomAccess& file, Failure& why) {
    Archive archive{ArchiveKind::tar, {}};
    const std::uint64_t size = file.size();
    std::string long_name;  // the next member's, from an 'L' or pax header
    std::optional<std::int64_t> long_mtime;
    // Each step below is checked against what is left, so at never passes size and the subtraction
    // cannot wrap.
    for (std::uint64_t at = 0; size - at >= kBlock;) {
        Block block{};
        if (!file.read_at(at, block)) {
            why = Fault::archive_unreadable;
            return std::nullopt;
        }
        // Tested before the checksum, which a block of zeros fails: its eight spaces sum to 256,
        // against a kept 0. So a file of zeros alone lists as an empty archive, not an unreadable
        // one.
        if (std::all_of(block.begin(), block.end(), [](char c) { return c == '\0'; })) {
            break;
        }
        const std::optional<std::uint64_t> data_size = number(block, 124, 12);
        if (!checksum_holds(block) || !data_size) {
            // The first header makes the archive; a later one that cannot
            // be ends the members that can be read.
            if (archive.members.empty() && long_name.empty() && at == 0) {
                why = Fault::archive_unreadable;
                return std::nullopt;
            }
            break;
        }
        // A member cut short is listed, and fails alone when it is read.
        const std::uint64_t data = at + kBlock;
        const char type = block[156];
        if (type == 'L' || type == 'x') {
            // Checked before the text is allocated. Unlike a member cut short, a text cut short
            // makes the whole archive unreadable.
            if (*data_size > kMostText || *data_size > size - data) {
                why = Fault::archive_unreadable;
                return std::nullopt;
            }
            std::string text(static_cast<std::size_t>(*data_size), '\0');
            if (!file.read_at(data, text)) {
                why = Fault::archive_unreadable;
                return std::nullopt;
            }
            if (type == 'L') {
                long_name = text.substr(0, text.find('\0'));
            } else {
                read_pax(text, long_name, long_mtime);
            }
        } else {
            const bool folder = type == '5';
            if (type == '0' || type == '\0' || type == '7' || folder) {
                ArchiveMember member;
                std::string name = long_name;
                if (name.empty()) {
                    // ustar splits a long name in two: the prefix "disks/set1" and the name
                    // "A.D88" join to "disks/set1/A.D88".
                    const std::string_view prefix = field(block, 345, 155);
                    name = std::string(prefix) + (prefix.empty() ? "" : "/") + std::string(field(block, 0, 100));
                }
                member.name = member_name(name, "");
                if (!member.name.empty() && member.name.back() == '/') {
                    member.name.pop_back();
                }
                member.folder = folder;
                member.size = folder ? 0 : *data_size;
                member.packed = member.size;
                member.offset = data;
                // The pax time goes before the header's. A header time that is no number, or
                // passes the signed range, leaves the stamp empty.
                if (long_mtime) {
                    member.stamp.unix_seconds = long_mtime;
                } else if (const std::optional<std::uint64_t> mtime = number(block, 136, 12);
                           mtime && *mtime <= static_cast<std::uint64_t>(INT64_MAX)) {
                    member.stamp.unix_seconds = static_cast<std::int64_t>(*mtime);
                }
                // The entry "./", the tree's own root, comes out empty and is not listed.
                if (!member.name.empty()) {
                    archive.members.push_back(std::move(member));
                }
            }
            // Cleared after an entry that is not listed too, or a link's long name would go to the
            // next file.
            long_name.clear();
            long_mtime.reset();
        }
        // Rounded up to whole blocks: 700 bytes take (700 + 511) / 512 = 2 blocks, so 1024 bytes.
        const std::uint64_t padded = (*data_size + kBlock - 1) / kBlock * kBlock;
        if (padded > size - data) {
            break;
        }
        at = data + padded;
    }
    return archive;
}

std::optional<std::string> unpack_tar(RandomAccess& file, const ArchiveMember& member, std::uint64_t limit,
                                      Failure& why) {
    if (member.size > limit) {
        why = Fault::member_past_bound;
        return std::nullopt;
    }
    // list_tar lists a member without checking that its data fits the file, so that is done here,
    // offset first to keep the subtraction from wrapping.
    if (member.offset > file.size() || member.size > file.size() - member.offset) {
        why = Fault::member_cut_short;
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(member.size), '\0');
    if (!file.read_at(member.offset, bytes)) {
        why = Fault::member_cut_short;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace bindlist
