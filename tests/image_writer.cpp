// The containers' layouts, written as the tests need them.
#include "image_writer.hpp"

#include <algorithm>
#include <utility>

namespace bindlist::test {

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

void put32be(Bytes& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        b[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    }
}
void put64be(Bytes& b, std::size_t at, std::uint64_t v) {
    put32be(b, at, static_cast<std::uint32_t>(v >> 32));
    put32be(b, at + 4, static_cast<std::uint32_t>(v));
}
namespace {

// The complement of the sum of the bytes, the checksum's own as 0.
void vhd_checksum(Bytes& b, std::size_t at) {
    put32be(b, at, 0);
    std::uint32_t sum = 0;
    for (const char c : b) {
        sum += static_cast<unsigned char>(c);
    }
    put32be(b, at, ~sum);
}

}  // namespace

Bytes vhd_footer(std::uint64_t size, unsigned kind, std::uint32_t chs) {
    Bytes footer(512, 0);
    std::copy_n("conectix", 8, footer.begin());
    put32be(footer, 8, 2);
    put32be(footer, 12, 0x00010000);
    put64be(footer, 16, kind == 2 ? ~std::uint64_t{0} : 512);
    put64be(footer, 40, size);
    put64be(footer, 48, size);
    put32be(footer, 56, chs);
    put32be(footer, 60, kind);
    vhd_checksum(footer, 64);
    return footer;
}

// Microsoft's VHD of the disk: fixed (the disk, then the footer), or
// dynamic (the footer's copy, the header, the block table, the blocks of
// 64 KiB (or as given) that hold data, each after its bitmap, and the footer): a block
// of zeros is not allocated, and a sector of zeros in a block is marked
// so in its bitmap, its bytes in the file spoilt.
Bytes vhd(const Bytes& disk, std::uint32_t heads, std::uint32_t sectors, bool dynamic, std::uint32_t block_size) {
    const std::uint32_t kBlock = block_size;
    const auto cylinders = static_cast<std::uint32_t>(disk.size() / (512ULL * heads * sectors));
    const Bytes footer = vhd_footer(disk.size(), dynamic ? 3 : 2,
                                    (cylinders & 0xFFFF) << 16 | (heads & 0xFF) << 8 | (sectors & 0xFF));
    if (!dynamic) {
        Bytes out = disk;
        append(out, footer);
        return out;
    }
    const auto blocks = static_cast<std::uint32_t>((disk.size() + kBlock - 1) / kBlock);
    const std::size_t table_bytes = (std::size_t{blocks} * 4 + 511) / 512 * 512;
    Bytes header(1024, 0);
    std::copy_n("cxsparse", 8, header.begin());
    put64be(header, 8, ~std::uint64_t{0});
    put64be(header, 16, 512 + 1024);
    put32be(header, 24, 0x00010000);
    put32be(header, 28, blocks);
    put32be(header, 32, kBlock);
    vhd_checksum(header, 36);
    Bytes out = footer;
    append(out, header);
    Bytes table(table_bytes, '\xFF');
    const std::size_t table_at = out.size();
    append(out, table);
    for (std::uint32_t block = 0; block < blocks; ++block) {
        const auto from = disk.begin() + static_cast<std::ptrdiff_t>(std::uint64_t{block} * kBlock);
        const auto to = disk.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(disk.size(), (block + 1ULL) * kBlock));
        Bytes data(from, to);
        data.resize(kBlock, 0);
        if (std::all_of(data.begin(), data.end(), [](char c) { return c == 0; })) {
            continue;
        }
        put32be(out, table_at + 4 * block, static_cast<std::uint32_t>(out.size() / 512));
        Bytes bitmap(512, 0);
        for (std::uint32_t sector = 0; sector < kBlock / 512; ++sector) {
            const auto at = data.begin() + static_cast<std::ptrdiff_t>(512 * sector);
            if (std::all_of(at, at + 512, [](char c) { return c == 0; })) {
                std::fill(at, at + 512, '\xE5');
            } else {
                bitmap[sector / 8] = static_cast<char>(bitmap[sector / 8] | (0x80 >> (sector % 8)));
            }
        }
        append(out, bitmap);
        append(out, data);
    }
    append(out, footer);
    return out;
}

// D88: one disk's header and tracks, each sector after its 16 bytes; a
// track not dumped is no entry (0, or the disk's end where end_marks); the
// older header of 0x2A0 bytes and 160 entries where old.
Bytes d88(std::uint32_t heads, const Tracks& held, bool end_marks, bool old) {
    const std::size_t header = old ? 0x2A0 : 0x2B0;
    const std::size_t entries = old ? 160 : 164;
    Bytes out(header, 0);
    std::copy_n("BINDLIST TEST", 13, out.begin());
    out[0x1B] = '\x20';  // 2HD
    std::vector<std::size_t> unused;
    for (std::uint32_t track = 0; track < entries; ++track) {
        if (track >= held.size() || held[track].empty()) {
            unused.push_back(track);
            continue;
        }
        put32(out, 0x20 + 4 * track, static_cast<std::uint32_t>(out.size()));
        for (const Held& sector : held[track]) {
            Bytes head(16, 0);
            head[0] = static_cast<char>(sector.c >= 0 ? static_cast<std::uint32_t>(sector.c) : track / heads);
            head[1] = static_cast<char>(sector.h >= 0 ? static_cast<std::uint32_t>(sector.h) : track % heads);
            head[2] = static_cast<char>(sector.r);
            head[3] = sector.n;
            put16(head, 4, static_cast<std::uint32_t>(held[track].size()));
            head[8] = static_cast<char>(sector.status);
            put16(head, 14, static_cast<std::uint32_t>(sector.data.size()));
            append(out, head);
            append(out, sector.data);
        }
    }
    put32(out, 0x1C, static_cast<std::uint32_t>(out.size()));
    if (end_marks) {
        for (const std::size_t track : unused) {
            put32(out, 0x20 + 4 * track, static_cast<std::uint32_t>(out.size()));
        }
    }
    return out;
}

// An unformatted D88 disk: its header alone, the table empty, or ending
// at its first entry (which names the disk's end).
Bytes d88_blank(bool ends_at_first) {
    Bytes out(0x2B0, 0);
    std::copy_n("BLANK", 5, out.begin());
    out[0x1B] = '\x20';
    put32(out, 0x1C, 0x2B0);
    if (ends_at_first) {
        put32(out, 0x20, 0x2B0);
    }
    return out;
}

Bytes d88_blank_old() {
    Bytes out(0x2A0, 0);
    std::copy_n("BLANK", 5, out.begin());
    out[0x1B] = '\x20';
    put32(out, 0x1C, 0x2A0);
    return out;
}

namespace {

// A sector's C, H, R, N as NFD and FDD map it.
void chrn(Bytes& b, std::size_t at, std::uint32_t track, std::uint32_t heads, const Held& sector) {
    b[at] = static_cast<char>(sector.c >= 0 ? static_cast<std::uint32_t>(sector.c) : track / heads);
    b[at + 1] = static_cast<char>(sector.h >= 0 ? static_cast<std::uint32_t>(sector.h) : track % heads);
    b[at + 2] = static_cast<char>(sector.r);
    b[at + 3] = sector.n;
}

// NFD's record of a read: the BIOS's code, and the controller's ST1 and
// ST2 as they are for it (DE and DD for a data CRC error, DE alone for an
// ID's, MA for no address mark, MA and MD for no data mark).
void nfd_result(Bytes& b, std::size_t at, unsigned char status) {
    b[at + 6] = static_cast<char>(status);
    const unsigned st1 = status == 0xB0 || status == 0xA0 ? 0x20 : status == 0xE0 || status == 0xF0 ? 0x01 : 0;
    const unsigned st2 = status == 0xB0 ? 0x20 : status == 0xF0 ? 0x01 : 0;
    b[at + 8] = static_cast<char>(st1);
    b[at + 9] = static_cast<char>(st2);
}

}  // namespace

// NFD r0: the fixed map of 163 tracks of 26 sectors, the data in the
// map's order.
Bytes nfd0(std::uint32_t heads, const Tracks& held) {
    constexpr std::size_t kHeader = 0x120 + 163 * 26 * 16 + 16;
    Bytes out(kHeader, 0);
    std::copy_n("T98FDDIMAGE.R0", 15, out.begin());
    put32(out, 0x110, kHeader);
    out[0x115] = static_cast<char>(heads);
    for (std::size_t i = 0; i < 163 * 26; ++i) {
        out[0x120 + 16 * i] = '\xFF';
    }
    for (std::uint32_t track = 0; track < held.size(); ++track) {
        for (std::size_t k = 0; k < held[track].size() && k < 26; ++k) {
            const Held& sector = held[track][k];
            const std::size_t at = 0x120 + 16 * (std::size_t{track} * 26 + k);
            chrn(out, at, track, heads, sector);
            out[at + 4] = 1;  // MFM
            nfd_result(out, at, sector.status);
            out[at + 10] = '\x90';
            append(out, sector.data);
        }
    }
    return out;
}

// NFD r1: each dumped track's record after the fixed header (a track not
// dumped: no record, its place 0). Track 2's first sector is followed by
// one retried copy, and track 3 by the data of a special read, which the
// disk holds nowhere.
Bytes nfd1(std::uint32_t heads, Tracks held) {
    constexpr std::size_t kFixed = 0x3C0;
    if (held.size() > 2 && !held[2].empty()) {
        held[2].front().retries = 1;
    }
    const auto special = [&held](std::uint32_t track) { return track == 3 && !held[track].empty(); };
    Bytes out(kFixed, 0);
    std::copy_n("T98FDDIMAGE.R1", 15, out.begin());
    out[0x115] = static_cast<char>(heads);
    for (std::uint32_t track = 0; track < held.size(); ++track) {
        if (held[track].empty()) {
            continue;
        }
        put32(out, 0x120 + 4 * track, static_cast<std::uint32_t>(out.size()));
        Bytes record(16, 0);
        put16(record, 0, static_cast<std::uint32_t>(held[track].size()));
        put16(record, 2, special(track) ? 1 : 0);
        for (const Held& sector : held[track]) {
            Bytes entry(16, 0);
            chrn(entry, 0, track, heads, sector);
            entry[4] = 1;
            nfd_result(entry, 0, sector.status);
            entry[10] = static_cast<char>(sector.retries);
            entry[11] = '\x90';
            append(record, entry);
        }
        if (special(track)) {
            Bytes read(16, 0);
            read[9] = 1;           // one copy besides the first
            put32(read, 10, 64);  // of 64 bytes
            append(record, read);
        }
        append(out, record);
    }
    put32(out, 0x110, static_cast<std::uint32_t>(out.size()));
    for (std::uint32_t track = 0; track < held.size(); ++track) {
        for (const Held& sector : held[track]) {
            for (std::uint32_t copy = 0; copy <= sector.retries; ++copy) {
                append(out, sector.data);
            }
        }
        if (special(track)) {
            append(out, Bytes(128, '\x5A'));
        }
    }
    return out;
}

// FDD: the map of 160 tracks of 26 sectors; a sector of zeros is not
// stored but filled, the others follow the header, the last first.
Bytes fdd(std::uint32_t heads, const Tracks& held) {
    constexpr std::size_t kHeader = 0xC3FC;
    Bytes out(kHeader, 0);
    std::copy_n("VFD1.00", 7, out.begin());
    for (std::size_t i = 0; i < 160 * 26; ++i) {
        out[0xDC + 12 * i] = '\xFF';
    }
    std::vector<std::pair<std::size_t, Bytes>> stored;
    for (std::uint32_t track = 0; track < held.size() && track < 160; ++track) {
        for (std::size_t k = 0; k < held[track].size() && k < 26; ++k) {
            const Held& sector = held[track][k];
            const std::size_t at = 0xDC + 12 * (std::size_t{track} * 26 + k);
            chrn(out, at, track, heads, sector);
            if (std::all_of(sector.data.begin(), sector.data.end(), [](char c) { return c == 0; })) {
                out[at + 4] = 0;
                put32(out, at + 8, 0xFFFFFFFF);
            } else {
                out[at + 4] = '\xFF';
                stored.emplace_back(at, sector.data);
            }
        }
    }
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        put32(out, it->first + 8, static_cast<std::uint32_t>(out.size()));
        append(out, it->second);
    }
    return out;
}

Bytes nhd_header(std::uint32_t start, std::uint32_t cylinders, std::uint32_t heads, std::uint32_t sectors,
                 std::uint32_t sector_size) {
    Bytes header(512, 0);
    std::copy_n("T98HDDIMAGE.R0", 15, header.begin());
    put32(header, 0x110, start);
    put32(header, 0x114, cylinders);
    put16(header, 0x118, heads);
    put16(header, 0x11A, sectors);
    put16(header, 0x11C, sector_size);
    return header;
}

}  // namespace bindlist::test
