// The hard disks' containers and FDI: a header, then the disk.
#include "image/containers/flat_containers.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "image/containers/flat_disk.hpp"
#include "image/little_endian.hpp"

namespace bindlist {

namespace {

// The headers' fields, little-endian:
//
//   NHD         0x110  4  where the disk starts      0x114  4  cylinders
//               0x118  2  heads                      0x11A  2  sectors a track
//               0x11C  2  sector size
//   Virtual98   0x8E   2  sector size                0x90   1  sectors a track
//               0x91   1  heads                      0x92   2  cylinders
//   SLH         4      8  the disk's size            12     4  sector size
//               16     4  cylinders                  20     4  heads
//               24     4  sectors a track            (the disk after 512 bytes)
//   FDI, HDI    8      4  where the disk starts      12     4  the disk's size
//               16     4  sector size                20     4  sectors a track
//               24     4  heads                      28     4  cylinders
//   THD         0      2  cylinders                  (the disk after 256 bytes)
namespace nhd {
constexpr std::string_view kMark("T98HDDIMAGE.R0\0", 15);
constexpr std::size_t kStart = 0x110;
constexpr std::size_t kCylinders = 0x114;
constexpr std::size_t kHeads = 0x118;
constexpr std::size_t kSectors = 0x11A;
constexpr std::size_t kSectorSize = 0x11C;
constexpr std::uint64_t kHeaderSize = 0x120;
}  // namespace nhd
namespace v98 {
constexpr std::string_view kMark = "VHD1.00";
constexpr std::size_t kSectorSize = 0x8E;
constexpr std::size_t kSectors = 0x90;
constexpr std::size_t kHeads = 0x91;
constexpr std::size_t kCylinders = 0x92;
constexpr std::uint64_t kStart = 220;
}  // namespace v98
namespace slh {
constexpr std::string_view kMark = "HDIM";
constexpr std::size_t kDiskSize = 4;
constexpr std::size_t kSectorSize = 12;
constexpr std::size_t kCylinders = 16;
constexpr std::size_t kHeads = 20;
constexpr std::size_t kSectors = 24;
constexpr std::uint64_t kStart = 512;
}  // namespace slh
namespace fdi {
constexpr std::size_t kStart = 8;
constexpr std::size_t kDataSize = 12;
constexpr std::size_t kSectorSize = 16;
constexpr std::size_t kSectors = 20;
constexpr std::size_t kHeads = 24;
constexpr std::size_t kCylinders = 28;
constexpr std::uint64_t kHeaderSize = 32;
}  // namespace fdi
namespace dip {
constexpr std::uint64_t kStart = 256;
constexpr Geometry k2hd{77, 2, 8, 1024};
}  // namespace dip
namespace thd {
constexpr std::size_t kCylinders = 0;
constexpr std::uint64_t kStart = 256;
constexpr Geometry kTrack{1, 8, 33, 256};  // a cylinder of it
}  // namespace thd

bool marked(std::span<const char> head, std::string_view mark) {
    return head.size() >= mark.size() && std::memcmp(head.data(), mark.data(), mark.size()) == 0;
}

std::uint64_t le64(const char* bytes) {
    return le32(bytes) | std::uint64_t{le32(bytes + 4)} << 32U;
}

// The disk from start on, as long as the geometry makes it: where the
// file stops early (a dump cut short), what lies past its end is a hole,
// and the volume's files before it are read.
ContainerRead flat(std::string_view name, const Geometry& g, RandomAccess& file, std::uint64_t start) {
    return one_disk(std::make_unique<FlatDisk>(name, g, file, start, bytes_of(g)));
}

}  // namespace

ContainerRead read_nhd(RandomAccess& file, std::span<const char> head) {
    if (!marked(head, nhd::kMark) || head.size() < nhd::kHeaderSize) {
        return not_this_kind();
    }
    const Geometry g{le32(head.data() + nhd::kCylinders), le16(head.data() + nhd::kHeads),
                     le16(head.data() + nhd::kSectors), le16(head.data() + nhd::kSectorSize)};
    const std::uint64_t start = le32(head.data() + nhd::kStart);
    if (!plausible_geometry(g) || start < nhd::kHeaderSize || start > file.size()) {
        return refused(Fault::nhd_sizes);
    }
    return flat("NHD", g, file, start);
}

ContainerRead read_virtual98(RandomAccess& file, std::span<const char> head) {
    if (!marked(head, v98::kMark) || head.size() < v98::kStart) {
        return not_this_kind();
    }
    const Geometry g{le16(head.data() + v98::kCylinders), static_cast<unsigned char>(head[v98::kHeads]),
                     static_cast<unsigned char>(head[v98::kSectors]), le16(head.data() + v98::kSectorSize)};
    if (!plausible_geometry(g)) {
        return refused(Fault::virtual98_sizes);
    }
    return flat("Virtual98", g, file, v98::kStart);
}

ContainerRead read_slh(RandomAccess& file, std::span<const char> head) {
    if (!marked(head, slh::kMark) || head.size() < slh::kStart) {
        return not_this_kind();
    }
    const Geometry g{le32(head.data() + slh::kCylinders), le32(head.data() + slh::kHeads),
                     le32(head.data() + slh::kSectors), le32(head.data() + slh::kSectorSize)};
    if (!plausible_geometry(g) || le64(head.data() + slh::kDiskSize) != bytes_of(g) || file.size() < slh::kStart) {
        return refused(Fault::slh_sizes);
    }
    return flat("SLH", g, file, slh::kStart);
}

ContainerRead read_fdi_hdi(RandomAccess& file, std::span<const char> head) {
    if (head.size() < fdi::kHeaderSize) {
        return not_this_kind();
    }
    // No mark: the header ends within the file, and the data size is the
    // geometry's, or the file holds the geometry's bytes after the header
    // to the byte (a writer whose data size is off).
    const std::uint64_t start = le32(head.data() + fdi::kStart);
    const std::uint64_t data = le32(head.data() + fdi::kDataSize);
    const Geometry g{le32(head.data() + fdi::kCylinders), le32(head.data() + fdi::kHeads),
                     le32(head.data() + fdi::kSectors), le32(head.data() + fdi::kSectorSize)};
    if (!plausible_geometry(g) || start < fdi::kHeaderSize || start >= file.size() ||
        (data != bytes_of(g) && file.size() - start != bytes_of(g))) {
        return not_this_kind();
    }
    return flat("FDI or HDI", g, file, start);
}

ContainerRead read_dip(RandomAccess& file, std::span<const char> /*head*/) {
    // No mark: the file is the header and a 2HD floppy, to the byte.
    if (file.size() != dip::kStart + bytes_of(dip::k2hd)) {
        return not_this_kind();
    }
    return flat("DIP", dip::k2hd, file, dip::kStart);
}

ContainerRead read_thd(RandomAccess& file, std::span<const char> head) {
    if (head.size() < thd::kStart) {
        return not_this_kind();
    }
    // No mark: the cylinders make the file's size exactly.
    Geometry g = thd::kTrack;
    g.cylinders = le16(head.data() + thd::kCylinders);
    if (g.cylinders == 0 || file.size() != thd::kStart + bytes_of(g)) {
        return not_this_kind();
    }
    return flat("THD", g, file, thd::kStart);
}

}  // namespace bindlist
