/*
 * Builds ZIP, gzip, tar and LZH images in memory as byte strings. Each archive function makes its
 * fixed-size headers zero-filled, patches fields in at byte offsets with put16, put32 and put64,
 * and appends header, name and data to one output string, whose size serves as the current offset.
 * The ZIP and gzip writers share crc32 and deflate_stored, while LZH has its own crc16 and tar a
 * plain byte sum. Sums that cover a header are filled in after the other fields, so a new field
 * must be set before them. Values a ZIP or LZH member overrides are written as given, which lets a
 * test describe an inconsistent archive.
 */
#include "archive_writer.hpp"

#include <array>

#include "image_writer.hpp"

namespace bindlist::test {

namespace {

// Lower half at the lower address, so the eight bytes continue the order of the 32-bit fields.
void put64(Bytes& b, std::size_t at, std::uint64_t v) {
    put32(b, at, static_cast<std::uint32_t>(v & 0xFFFFFFFFU));
    put32(b, at + 4, static_cast<std::uint32_t>(v >> 32U));
}

Bytes le16s(std::uint32_t v) {
    Bytes b(2, '\0');
    put16(b, 0, v);
    return b;
}

// Bits, least significant first, as deflate packs them.
struct BitWriter {
    Bytes out;
    std::uint32_t held = 0;
    unsigned count = 0;
    void bits(std::uint32_t value, unsigned n) {
        held |= value << count;
        count += n;
        while (count >= 8) {
            out += static_cast<char>(held & 0xFFU);
            held >>= 8U;
            count -= 8;
        }
    }
    // A Huffman code, whose bits deflate packs from its first.
    void code(std::uint32_t value, unsigned n) {
        std::uint32_t reversed = 0;
        for (unsigned i = 0; i < n; ++i) {
            reversed |= ((value >> i) & 1U) << (n - 1 - i);
        }
        bits(reversed, n);
    }
    // Flushes the last partial byte, its unused high bits zero. Call it once, at the end.
    Bytes done() {
        if (count > 0) {
            out += static_cast<char>(held & 0xFFU);
        }
        return out;
    }
};

// Bitwise CRC, low bit first, starting from 0 and not inverted at the end, unlike crc32 below.
std::uint16_t crc16(const Bytes& bytes) {
    std::uint32_t c = 0;
    for (const char byte : bytes) {
        c ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1U) != 0 ? 0xA001U ^ (c >> 1) : c >> 1;
        }
    }
    return static_cast<std::uint16_t>(c);
}

}  // namespace

std::uint32_t crc32(const Bytes& bytes) {
    std::uint32_t c = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        c ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
    }
    return ~c;
}

Bytes deflate_stored(const Bytes& bytes) {
    Bytes out;
    std::size_t at = 0;
    // The body runs once even for empty input, since a deflate stream needs a last block: no bytes
    // give 01 00 00 FF FF. 70000 bytes give a block of 65535, the most a 16-bit length holds, then
    // a last one of 4465.
    do {
        const std::size_t n = std::min<std::size_t>(65535, bytes.size() - at);
        const bool last = at + n == bytes.size();
        // The last-block bit and the two type bits (00, stored) share this byte with the padding
        // up to the byte boundary where the length must start.
        out += static_cast<char>(last ? 1 : 0);
        out += le16s(static_cast<std::uint32_t>(n));
        out += le16s(static_cast<std::uint32_t>(~n & 0xFFFFU));
        out.append(bytes, at, n);
        at += n;
    } while (at < bytes.size());
    return out;
}

Bytes deflate_zeros(std::uint64_t count) {
    BitWriter w;
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed Huffman codes
    std::uint64_t made = 0;
    // A copy at distance 1 needs a byte already put out, hence the literal first. A count of 600
    // becomes 1 literal, 2 copies (517 bytes so far) and 83 more literals; a count of 0 leaves
    // just the end of block.
    if (count > 0) {
        w.code(0x30, 8);  // literal 0
        made = 1;
    }
    while (made < count) {
        const std::uint64_t left = count - made;
        if (left >= 258) {
            w.code(0xC5, 8);  // length 258: code 285
            w.code(0, 5);     // distance 1
            made += 258;
        } else {
            w.code(0x30, 8);
            ++made;
        }
    }
    w.code(0, 7);  // end of block: code 256
    return w.done();
}

Bytes zip(const std::vector<ZipMember>& members, bool zip64) {
    Bytes out;
    Bytes central;
    for (const ZipMember& m : members) {
        // Explicit packed bytes win over the method. Otherwise method 8 wraps the data in stored
        // blocks, and any other method number gets the data unchanged.
        const Bytes packed = m.packed ? *m.packed : m.method == 8 ? deflate_stored(m.data) : m.data;
        const std::uint32_t crc = m.crc.value_or(crc32(m.data));
        const std::uint64_t size = m.size.value_or(m.data.size());
        // Bit 11 marks a UTF-8 name and bit 0 encryption. Only the flag is set; the data stays as
        // it is.
        const std::uint32_t flags = (m.utf8 ? 1U << 11U : 0U) | (m.encrypted ? 1U : 0U);
        // Taken before the local header is appended, because the central entry must point at that
        // header's first byte.
        const std::uint64_t offset = out.size();
        Bytes local(30, '\0');
        local.replace(0, 4, "PK\x03\x04");
        put16(local, 4, 20);
        put16(local, 6, flags);
        put16(local, 8, m.method);
        put16(local, 10, m.time);
        put16(local, 12, m.date);
        put32(local, 14, crc);
        put32(local, 18, zip64 ? 0xFFFFFFFFU : static_cast<std::uint32_t>(packed.size()));
        put32(local, 22, zip64 ? 0xFFFFFFFFU : static_cast<std::uint32_t>(size));
        put16(local, 26, static_cast<std::uint32_t>(m.name.size()));
        out += local + m.name + packed;
        Bytes entry(46, '\0');
        entry.replace(0, 4, "PK\x01\x02");
        put16(entry, 4, 20);
        put16(entry, 6, zip64 ? 45 : 20);
        put16(entry, 8, flags);
        put16(entry, 10, m.method);
        put16(entry, 12, m.time);
        put16(entry, 14, m.date);
        put32(entry, 16, crc);
        Bytes extra = m.extra;
        if (zip64) {
            // The ZIP64 field: tag 1, a length of 24, then size, packed size and offset in that
            // fixed order. They stand in for the 32-bit fields set to all ones below.
            Bytes sizes(4 + 24, '\0');
            put16(sizes, 0, 1);
            put16(sizes, 2, 24);
            put64(sizes, 4, size);
            put64(sizes, 12, packed.size());
            put64(sizes, 20, offset);
            extra = sizes + extra;
            put32(entry, 20, 0xFFFFFFFFU);
            put32(entry, 24, 0xFFFFFFFFU);
            put32(entry, 42, 0xFFFFFFFFU);
        } else {
            put32(entry, 20, static_cast<std::uint32_t>(packed.size()));
            put32(entry, 24, static_cast<std::uint32_t>(size));
            put32(entry, 42, static_cast<std::uint32_t>(offset));
        }
        put16(entry, 28, static_cast<std::uint32_t>(m.name.size()));
        put16(entry, 30, static_cast<std::uint32_t>(extra.size()));
        central += entry + m.name + extra;
    }
    const std::uint64_t at = out.size();
    out += central;
    if (zip64) {
        const std::uint64_t record = out.size();
        Bytes end64(56, '\0');
        end64.replace(0, 4, "PK\x06\x06");
        // The record's length leaves out its signature and this field itself: 56 - 12 = 44.
        put64(end64, 4, 44);
        put64(end64, 24, members.size());
        put64(end64, 32, members.size());
        put64(end64, 40, central.size());
        put64(end64, 48, at);
        Bytes locator(20, '\0');
        locator.replace(0, 4, "PK\x06\x07");
        // A reader finds the ZIP64 record through this locator, which sits directly before the
        // ordinary end record.
        put64(locator, 8, record);
        put32(locator, 16, 1);
        out += end64 + locator;
    }
    Bytes end(22, '\0');
    end.replace(0, 4, "PK\x05\x06");
    put16(end, 8, zip64 ? 0xFFFF : static_cast<std::uint32_t>(members.size()));
    put16(end, 10, zip64 ? 0xFFFF : static_cast<std::uint32_t>(members.size()));
    put32(end, 12, zip64 ? 0xFFFFFFFFU : static_cast<std::uint32_t>(central.size()));
    put32(end, 16, zip64 ? 0xFFFFFFFFU : static_cast<std::uint32_t>(at));
    return out + end;
}

Bytes unicode_path_extra(const std::string& stored, const std::string& utf8) {
    Bytes field(9, '\0');
    put16(field, 0, 0x7075);
    put16(field, 2, static_cast<std::uint32_t>(5 + utf8.size()));
    field[4] = 1;
    // The checksum is of the stored name, not the UTF-8 one, so a reader can tell whether the
    // field still belongs to the name beside it. The length above counts the version byte, these 4
    // bytes and the UTF-8 name.
    put32(field, 5, crc32(stored));
    return field + utf8;
}

Bytes gzip(const Bytes& bytes, const std::string& name, std::uint32_t mtime) {
    // The explicit length is needed because the literal contains NULs.
    Bytes header("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    put32(header, 4, mtime);
    if (!name.empty()) {
        // The flag that announces a NUL-terminated name after the fixed 10 bytes.
        header[3] = 8;
        header += name + std::string(1, '\0');
    }
    Bytes trailer(8, '\0');
    put32(trailer, 0, crc32(bytes));
    // Length of the unpacked bytes, modulo 2^32.
    put32(trailer, 4, static_cast<std::uint32_t>(bytes.size()));
    return header + deflate_stored(bytes) + trailer;
}

Bytes gzip_members(const std::vector<Bytes>& pieces) {
    Bytes out;
    for (const Bytes& piece : pieces) {
        out += gzip(piece);
    }
    return out;
}

Bytes tar(const std::vector<TarMember>& members) {
    Bytes out;
    const auto header = [&out](const std::string& name, std::uint64_t size, char type, std::uint64_t mtime) {
        Bytes h(512, '\0');
        h.replace(0, std::min<std::size_t>(name.size(), 100), name.substr(0, 100));
        // Writes width - 1 digits padded with zeros, so 0644 in a width of 8 gives "0000644" and
        // the byte after it keeps its earlier content. The value must fit in those digits.
        const auto octal = [&h](std::size_t at, std::size_t width, std::uint64_t value) {
            std::string digits;
            do {
                digits.insert(digits.begin(), static_cast<char>('0' + (value & 7U)));
                value >>= 3U;
            } while (value != 0);
            digits = std::string(width - 1 - digits.size(), '0') + digits;
            h.replace(at, digits.size(), digits);
        };
        octal(100, 8, 0644);
        octal(108, 8, 0);
        octal(116, 8, 0);
        octal(124, 12, size);
        octal(136, 12, mtime);
        h[156] = type;
        h.replace(257, 6, std::string("ustar\0", 6));
        h.replace(263, 2, "00");
        // The checksum is defined with its own field read as eight blanks, so they go in before
        // summing and the digits after it, once every other field is set.
        h.replace(148, 8, "        ");
        unsigned sum = 0;
        for (const char c : h) {
            sum += static_cast<unsigned char>(c);
        }
        octal(148, 7, sum);
        out += h;
    };
    const auto padded = [&out](const Bytes& data) {
        out += data;
        // Fills up to a multiple of 512; the outer modulo keeps sizes already there, 0 included,
        // from gaining a whole block. 513 bytes get 511 more.
        out.append((512 - data.size() % 512) % 512, '\0');
    };
    for (const TarMember& m : members) {
        if (m.name.size() > 100) {
            // The full name travels as this entry's data, its NUL counted in the size. The
            // member's own header follows with the name cut to 100 bytes.
            header("././@LongLink", m.name.size() + 1, 'L', 0);
            padded(m.name + std::string(1, '\0'));
        }
        header(m.name, m.data.size(), m.type, m.mtime);
        padded(m.data);
    }
    // Two zero blocks of 512 end the archive.
    out.append(1024, '\0');
    return out;
}

Bytes lzh_stored(const std::vector<LzhMember>& members) {
    Bytes out;
    for (const LzhMember& m : members) {
        const std::uint16_t crc = m.crc.value_or(crc16(m.data));
        if (m.level == 2) {
            // The base of 26 bytes, a filename extension, the end of the chain.
            Bytes name_ext = std::string(1, '\x01') + m.name;
            name_ext += le16s(0);
            Bytes h(26, '\0');
            h.replace(2, 5, "-lh0-");
            put32(h, 7, static_cast<std::uint32_t>(m.data.size()));
            put32(h, 11, static_cast<std::uint32_t>(m.data.size()));
            // Level 2 holds seconds since 1970 here, a fixed value: the member's date and time are
            // used by the other levels only.
            put32(h, 15, 762505530);
            h[19] = 0x20;
            h[20] = 2;
            put16(h, 21, crc);
            h[23] = 'M';
            // Size of the first extension, with its type byte, the name and the closing zero size:
            // a 5-byte name gives 8, and a whole header of 34.
            put16(h, 24, static_cast<std::uint32_t>(name_ext.size()));
            h += name_ext;
            // The chain's sizes count each extension whole: its size field
            // is the previous one's last two bytes.
            put16(h, 0, static_cast<std::uint32_t>(h.size()));
            out += h + m.data;
            continue;
        }
        Bytes h(22, '\0');
        h.replace(2, 5, "-lh0-");
        std::size_t extensions = 0;
        put32(h, 11, static_cast<std::uint32_t>(m.data.size()));
        put16(h, 15, m.time);
        put16(h, 17, m.date);
        h[19] = 0x20;
        h[20] = static_cast<char>(m.level);
        h[21] = static_cast<char>(m.name.size());
        h += m.name + le16s(crc);
        if (m.level == 1) {
            h += 'M';  // the OS, then no extension
            h += le16s(0);
        }
        put32(h, 7, static_cast<std::uint32_t>(m.data.size() + extensions));
        // The size leaves out this byte and the checksum. It is a single byte, so names must be
        // short enough; a 5-byte name gives 27 at level 0 and 30 at level 1.
        h[0] = static_cast<char>(h.size() - 2);
        std::uint32_t sum = 0;
        for (std::size_t i = 2; i < h.size(); ++i) {
            sum += static_cast<unsigned char>(h[i]);
        }
        // Sum of everything after the first two bytes, modulo 256, so it comes after all other
        // fields.
        h[1] = static_cast<char>(sum & 0xFFU);
        out += h + m.data;
    }
    out += '\0';
    return out;
}

}  // namespace bindlist::test
