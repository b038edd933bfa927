// VHD, fixed and dynamic: the footer, the header, the block table.
#include "image/containers/vhd_container.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "image/containers/flat_disk.hpp"

namespace bindlist {

namespace {

//   footer   0   8  "conectix"                  16  8  the dynamic header's place (fixed: all FF)
//            48  8  the disk's size              56  4  CHS: cylinders (2), heads, sectors a track
//            60  4  type: 2 fixed, 3 dynamic, 4 differencing
//            64  4  checksum: the complement of the sum of its 512 bytes, the checksum's as 0
//   header   0   8  "cxsparse"                  16  8  the block table's place
//            28  4  entries in the table         32  4  a block's size
//            36  4  checksum, of its 1,024 bytes as the footer's
namespace footer {
// Opens a VHD and serves its bytes as a disk. read_vhd finds the footer, checks its sum and goes
// by its type: a fixed disk becomes a FlatDisk over the start of the file, a dynamic one goes to
// read_dynamic. That checks the header and the whole block table before it builds a DynamicDisk,
// whose read_at then indexes the table with no check of its own. The two must therefore be changed
// together. DynamicDisk keeps the last bitmap it read, so reading changes its state.
constexpr std::string_view kMark = "conectix";
constexpr std::size_t kDataOffset = 16;
constexpr std::size_t kDiskSize = 48;
constexpr std::size_t kCylinders = 56;
constexpr std::size_t kHeads = 58;
constexpr std::size_t kSectors = 59;
constexpr std::size_t kType = 60;
constexpr std::size_t kChecksum = 64;
constexpr std::size_t kSize = 512;
constexpr std::uint32_t kFixed = 2;
constexpr std::uint32_t kDynamic = 3;
constexpr std::uint32_t kDifferencing = 4;
}  // namespace footer
namespace sparse {
constexpr std::string_view kMark = "cxsparse";
constexpr std::size_t kTableOffset = 16;
constexpr std::size_t kEntries = 28;
constexpr std::size_t kBlockSize = 32;
constexpr std::size_t kChecksum = 36;
constexpr std::size_t kSize = 1024;
constexpr std::uint32_t kUnused = 0xFFFFFFFF;
// 256 MiB, whose bitmap takes 64 KiB; this bounds what bitmap_of allocates.
constexpr std::uint32_t kLargestBlock = 1U << 28;
}  // namespace sparse
constexpr std::uint64_t kSector = 512;

constexpr Fault kBadFooter = Fault::vhd_sizes;
constexpr Fault kBadTable = Fault::vhd_table_outside_file;

std::uint32_t be32(const char* b) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast keeps a byte of 0x80 or more from being sign-extended over the bytes already
        // gathered.
        v = v << 8U | static_cast<unsigned char>(b[i]);
    }
    return v;
}
std::uint64_t be64(const char* b) {
    return std::uint64_t{be32(b)} << 32U | be32(b + 4);
}

// Adds up all bytes but the four of the checksum, which is the same as counting them as 0. If the
// others add up to 0x1000, the field must hold 0xFFFFEFFF. The bytes must reach at least 4 past
// checksum_at.
bool sums_right(std::span<const char> bytes, std::size_t checksum_at) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i < checksum_at || i >= checksum_at + 4) {
            sum += static_cast<unsigned char>(bytes[i]);
        }
    }
    return ~sum == be32(bytes.data() + checksum_at);
}

bool marked(std::span<const char> bytes, std::string_view mark) {
    return bytes.size() >= mark.size() && std::memcmp(bytes.data(), mark.data(), mark.size()) == 0;
}

// A dynamic disk: each block where its table puts it, a sector read from
// the file where the block's bitmap marks it, zeros elsewhere.
class DynamicDisk final : public DiskImage {
public:
    DynamicDisk(RandomAccess& file, std::uint64_t size, std::uint32_t block_size, std::uint64_t bitmap_bytes,
                std::vector<std::uint32_t> table, std::optional<Geometry> hint)
        : DiskImage("VHD", std::nullopt, hint), file_(file), size_(size), block_size_(block_size),
          bitmap_bytes_(bitmap_bytes), table_(std::move(table)) {}

    bool read_at(std::uint64_t offset, std::span<char> buffer) override {
        // The offset is compared first, so that the subtraction can't wrap; an empty read at the
        // very end succeeds.
        if (offset > size_ || buffer.size() > size_ - offset) {
            return false;
        }
        while (!buffer.empty()) {
            // Within the table: it holds blocks for the whole disk (opening checks).
            const auto block = static_cast<std::size_t>(offset / block_size_);
            const auto within = static_cast<std::uint32_t>(offset % block_size_);
            const std::uint32_t sector = within / kSector;
            // Each pass stops at the end of a sector, since the next one may have another bit or
            // lie in another block. With blocks of 2 MiB, offset 2,097,852 is block 1, within 700,
            // sector 1, and at most 512 - 188 = 324 bytes are taken.
            const std::size_t count = std::min<std::size_t>(buffer.size(), kSector - within % kSector);
            const std::span<char> piece = buffer.first(count);
            if (table_[block] == sparse::kUnused) {
                std::fill(piece.begin(), piece.end(), '\0');
            } else {
                // The table counts in sectors of 512 bytes: an entry of 8 puts the bitmap at
                // 4,096, and the data follow it.
                const std::uint64_t at = std::uint64_t{table_[block]} * kSector;
                if (!bitmap_of(block, at)) {
                    return false;
                }
                // The highest bit of a byte is its first sector: sector 10 is byte 1, mask 0x20.
                if ((static_cast<unsigned char>(bitmap_[sector / 8]) & (0x80U >> (sector % 8))) == 0) {
                    std::fill(piece.begin(), piece.end(), '\0');
                } else if (!file_.read_at(at + bitmap_bytes_ + within, piece)) {
                    return false;
                }
            }
            buffer = buffer.subspan(count);
            offset += count;
        }
        return true;
    }
    std::uint64_t size() const override { return size_; }

private:
    // The bitmap of block, at at in the file, read once while it is read.
    bool bitmap_of(std::uint64_t block, std::uint64_t at) {
        if (block == bitmap_block_) {
            return true;
        }
        bitmap_.resize(static_cast<std::size_t>(bitmap_bytes_));
        if (!file_.read_at(at, bitmap_)) {
            // The failed read may have overwritten part of the old bitmap, so the block it
            // belonged to is forgotten as well.
            bitmap_block_ = ~std::uint64_t{0};
            return false;
        }
        bitmap_block_ = block;
        return true;
    }

    // Held by reference: the file must outlive the disk.
    RandomAccess& file_;
    std::uint64_t size_;
    std::uint32_t block_size_;
    std::uint64_t bitmap_bytes_;
    std::vector<std::uint32_t> table_;
    std::vector<char> bitmap_;
    // All ones stands for no block; an index into the table, whose count is 32 bits, can't reach
    // it.
    std::uint64_t bitmap_block_ = ~std::uint64_t{0};
};

// The four bytes at 56 are read as one number and its upper half is the cylinders: 03 D4 10 11
// gives 980 cylinders, 16 heads and 17 sectors. An implausible CHS only loses the hint; the disk
// still opens.
std::optional<Geometry> hint_of(const std::array<char, footer::kSize>& f) {
    const Geometry g{be32(f.data() + footer::kCylinders) >> 16U, static_cast<unsigned char>(f[footer::kHeads]),
                     static_cast<unsigned char>(f[footer::kSectors]), 512};
    return plausible_geometry(g) ? std::optional(g) : std::nullopt;
}

ContainerRead read_dynamic(RandomAccess& file, const std::array<char, footer::kSize>& f) {
    const std::uint64_t size = be64(f.data() + footer::kDiskSize);
    const std::uint64_t header_at = be64(f.data() + footer::kDataOffset);
    std::array<char, sparse::kSize> header{};
    if (header_at > file.size() || file.size() - header_at < header.size() || !file.read_at(header_at, header) ||
        !marked(header, sparse::kMark) || !sums_right(header, sparse::kChecksum)) {
        return refused(Fault::vhd_dynamic_header);
    }
    const std::uint64_t table_at = be64(header.data() + sparse::kTableOffset);
    const std::uint32_t entries = be32(header.data() + sparse::kEntries);
    const std::uint32_t block_size = be32(header.data() + sparse::kBlockSize);
    if (block_size < kSector || block_size > sparse::kLargestBlock || (block_size & (block_size - 1)) != 0 ||
        std::uint64_t{entries} * block_size < size) {
        return refused(kBadFooter);
    }
    if (table_at > file.size() || std::uint64_t{entries} * 4 > file.size() - table_at) {
        return refused(kBadTable);
    }
    std::vector<char> bytes(std::size_t{entries} * 4);
    std::vector<std::uint32_t> table;
    table.reserve(entries);
    if (!file.read_at(table_at, bytes)) {
        return refused(kBadTable);
    }
    // A bit a sector, in whole sectors: at least one, however small the block.
    const std::uint64_t bitmap_bytes = ((block_size / kSector + 7) / 8 + kSector - 1) / kSector * kSector;
    for (std::size_t at_entry = 0; at_entry < bytes.size(); at_entry += 4) {
        const std::uint32_t entry = be32(bytes.data() + at_entry);
        const std::uint64_t at = std::uint64_t{entry} * kSector;
        if (entry != sparse::kUnused && (at > file.size() || bitmap_bytes + block_size > file.size() - at)) {
            return refused(kBadTable);
        }
        table.push_back(entry);
    }
    return one_disk(std::make_unique<DynamicDisk>(file, size, block_size, bitmap_bytes, std::move(table), hint_of(f)));
}

}  // namespace

ContainerRead read_vhd(RandomAccess& file, std::span<const char> head) {
    // A dynamic disk's footer is copied at its start; a fixed one's is at
    // the end alone. Either good copy serves: one of them damaged is what
    // the copy is kept for.
    // The end is read only where the start's copy is missing or damaged.
    std::array<char, footer::kSize> f{};
    const bool at_start = head.size() >= f.size() && marked(head, footer::kMark);
    if (at_start) {
        std::copy_n(head.begin(), f.size(), f.begin());
    }
    if (!at_start || !sums_right(f, footer::kChecksum)) {
        std::array<char, footer::kSize> end{};
        const bool at_end =
            file.size() >= end.size() && file.read_at(file.size() - end.size(), end) && marked(end, footer::kMark);
        if (!at_start && !at_end) {
            return not_this_kind();
        }
        if (at_end && (!at_start || sums_right(end, footer::kChecksum))) {
            f = end;
        }
    }
    if (!sums_right(f, footer::kChecksum)) {
        return refused(Fault::vhd_footer_checksum);
    }
    switch (be32(f.data() + footer::kType)) {
    case footer::kFixed: {
        const std::uint64_t size = be64(f.data() + footer::kDiskSize);
        if (size > file.size() - f.size()) {
            return refused(kBadFooter);
        }
        return one_disk(std::make_unique<FlatDisk>("VHD", std::nullopt, file, 0, size, hint_of(f)));
    }
    case footer::kDynamic:
        return read_dynamic(file, f);
    case footer::kDifferencing:
        return refused(Fault::vhd_differencing);
    default:
        return refused(Fault::vhd_kind_unknown);
    }
}

}  // namespace bindlist
