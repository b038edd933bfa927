// NFD r0 and r1: the sector map, the data in its order.
#include "image/containers/nfd_container.hpp"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "image/containers/sector_disk.hpp"
#include "image/little_endian.hpp"

namespace bindlist {

namespace {

constexpr std::string_view kMark0("T98FDDIMAGE.R0\0", 15);
constexpr std::string_view kMark1("T98FDDIMAGE.R1\0", 15);
constexpr std::size_t kHeaderSize = 0x110;
constexpr std::size_t kMap = 0x120;
constexpr std::size_t kEntry = 16;
// A sector's 16 bytes, in r0 and r1 alike: its ID's C (FF: no sector in
// r0), H, R and N, then FM or MFM, a deleted-data mark, and the read's
// result as the disk BIOS returned it: its code and the controller's
// ST0, ST1 and ST2.
constexpr std::size_t kC = 0;
constexpr std::size_t kH = 1;
constexpr std::size_t kR = 2;
constexpr std::size_t kN = 3;
constexpr std::size_t kStatus = 6;
constexpr std::size_t kSt1 = 8;
constexpr std::size_t kSt2 = 9;
// ST1: DE (a CRC error), ND (no data), MA (no address mark); ST2: DD (the
// CRC error is in the data), MD (no data address mark).
constexpr unsigned kSt1Crc = 0x20;
constexpr unsigned kSt1NoData = 0x04;
constexpr unsigned kSt1NoMark = 0x01;
constexpr unsigned kSt2DataCrc = 0x20;
constexpr unsigned kSt2NoDataMark = 0x01;
constexpr unsigned kNoSector = 0xFF;
constexpr unsigned kLargestN = 7;  // 16 KiB
// r0
constexpr std::size_t kTracks0 = 163;
constexpr std::size_t kSectors0 = 26;
constexpr std::size_t kFixed0 = kMap + kTracks0 * kSectors0 * kEntry;
// r1
constexpr std::size_t kTracks1 = 164;
constexpr std::size_t kFixed1 = 0x3C0;
constexpr std::size_t kSectorCount = 0;
constexpr std::size_t kReadCount = 2;
constexpr std::size_t kRetries = 10;
constexpr std::size_t kReadCopies = 9;
constexpr std::size_t kReadSize = 10;
constexpr std::size_t kMostSectors = 255;
static_assert(kMap + 4 * kTracks1 + 16 == kFixed1);

constexpr Fault kBadMap = Fault::nfd_sectors;

// What the read the entry records came to.
Fault read_result(const char* entry) {
    const auto st1 = static_cast<unsigned char>(entry[kSt1]);
    const auto st2 = static_cast<unsigned char>(entry[kSt2]);
    if ((st1 & kSt1Crc) != 0) {
        return (st2 & kSt2DataCrc) != 0 ? Fault::sector_data_crc_error : Fault::sector_id_crc_error;
    }
    if ((st1 & kSt1NoMark) != 0) {
        return (st2 & kSt2NoDataMark) != 0 ? Fault::sector_no_data : Fault::sector_no_address_mark;
    }
    if ((st1 & kSt1NoData) != 0 || (st2 & kSt2NoDataMark) != 0) {
        return Fault::sector_no_data;
    }
    return bios_read_result(static_cast<unsigned char>(entry[kStatus]));
}

// The data of a sector of these 16 bytes, at data; data moves past it and
// its copies. False where it cannot be, or leaves the file.
bool take_sector(const char* entry, std::uint32_t track, std::uint64_t copies, std::uint64_t file_size,
                 std::uint64_t& data, std::vector<DiskSector>& sectors) {
    const auto n = static_cast<unsigned char>(entry[kN]);
    if (n > kLargestN) {
        return false;
    }
    const std::uint32_t size = 128U << n;
    if (data > file_size || (copies + 1) * size > file_size - data) {
        return false;
    }
    sectors.push_back({track, static_cast<unsigned char>(entry[kR]), data, size, {}, read_result(entry),
                       static_cast<unsigned char>(entry[kC]), static_cast<unsigned char>(entry[kH])});
    data += (copies + 1) * size;
    return true;
}

ContainerRead read_r0(RandomAccess& file, std::uint64_t header_size) {
    if (header_size < kFixed0 || header_size > file.size()) {
        return refused(kBadMap);
    }
    std::vector<char> map(kTracks0 * kSectors0 * kEntry);
    if (!file.read_at(kMap, map)) {
        return refused(kBadMap);
    }
    std::vector<DiskSector> sectors;
    std::uint64_t data = header_size;
    for (std::size_t i = 0; i < kTracks0 * kSectors0; ++i) {
        const char* entry = map.data() + i * kEntry;
        // An empty entry takes no data and doesn't end its track: later entries of the same 26
        // still count.
        if (static_cast<unsigned char>(entry[kC]) == kNoSector) {
            continue;
        }
        if (!take_sector(entry, static_cast<std::uint32_t>(i / kSectors0), 0, file.size(), data, sectors)) {
            return refused(kBadMap);
        }
    }
    return one_disk(sector_disk("NFD r0", file, sectors, kTracks0));
}

ContainerRead read_r1(RandomAccess& file, std::span<const char> head, std::uint64_t header_size) {
    // The tracks' places are read from head and not from the file, so head must reach the end of
    // the fixed part too.
    if (header_size < kFixed1 || header_size > file.size() || head.size() < kFixed1) {
        return refused(kBadMap);
    }
    std::vector<DiskSector> sectors;
    std::uint64_t data = header_size;
    std::vector<char> entries;
    for (std::uint32_t track = 0; track < kTracks1; ++track) {
        const std::uint64_t at = le32(head.data() + kMap + std::size_t{4} * track);
        if (at == 0) {
            continue;
        }
        std::array<char, kEntry> counts{};
        if (at < kFixed1 || at + kEntry > header_size || !file.read_at(at, counts)) {
            return refused(kBadMap);
        }
        const std::uint32_t sector_count = le16(counts.data() + kSectorCount);
        const std::uint32_t read_count = le16(counts.data() + kReadCount);
        // Two 16-bit counts can't overflow their 32-bit sum, so the size may be worked out before
        // the counts are checked. Nothing is allocated until they are, which keeps entries to 510
        // * 16 = 8,160 bytes.
        const std::uint64_t size = std::uint64_t{sector_count + read_count} * kEntry;
        if (sector_count > kMostSectors || read_count > kMostSectors || at + kEntry + size > header_size) {
            return refused(kBadMap);
        }
        entries.resize(static_cast<std::size_t>(size));
        if (!file.read_at(at + kEntry, entries)) {
            return refused(kBadMap);
        }
        // One pointer runs through both loops: after the sectors it stands at the first special
        // read.
        const char* entry = entries.data();
        for (std::uint32_t i = 0; i < sector_count; ++i, entry += kEntry) {
            if (!take_sector(entry, track, static_cast<unsigned char>(entry[kRetries]), file.size(), data, sectors)) {
                return refused(kBadMap);
            }
        }
        // The special reads' data, which no sector of the disk holds.
        for (std::uint32_t i = 0; i < read_count; ++i, entry += kEntry) {
            const std::uint64_t bytes =
                (std::uint64_t{static_cast<unsigned char>(entry[kReadCopies])} + 1) * le32(entry + kReadSize);
            // data never exceeds the file's size here: it starts at header_size, checked above,
            // and each step is checked before it is added. The product is 64 bits wide, as 256
            // copies of a 32-bit size need.
            if (bytes > file.size() - data) {
                return refused(kBadMap);
            }
            data += bytes;
        }
    }
    return one_disk(sector_disk("NFD r1", file, sectors, kTracks1));
}

}  // namespace

ContainerRead read_nfd(RandomAccess& file, std::span<const char> head) {
    // Reaches past the header's size at 0x110, which is read before the marks are compared.
    if (head.size() < kMap) {
        return not_this_kind();
    }
    const std::uint64_t header_size = le32(head.data() + kHeaderSize);
    if (std::memcmp(head.data(), kMark0.data(), kMark0.size()) == 0) {
        return read_r0(file, header_size);
    }
    if (std::memcmp(head.data(), kMark1.data(), kMark1.size()) == 0) {
        return read_r1(file, head, header_size);
    }
    return not_this_kind();
}

}  // namespace bindlist
