// Archives' layouts, written for the tests that read them: ZIP, gzip, tar
// and LZH (stored), their members' bytes given. Deflate is written as
// stored blocks, which every inflater reads, or as a run of zeros in
// fixed-Huffman copies (a bomb's shape); no compressor is needed, so
// every target's tests make them alike. The real archivers' archives are
// the shell tests' (image/archives_test.sh).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bindlist::test {

using Bytes = std::string;

// Deflate's stored blocks of the bytes.
Bytes deflate_stored(const Bytes& bytes);
// Deflate of count zeros: one literal, then copies of 258 at distance 1.
Bytes deflate_zeros(std::uint64_t count);
std::uint32_t crc32(const Bytes& bytes);

struct ZipMember {
    std::string name;
    Bytes data;
    std::uint16_t method = 8;  // 0 stored, 8 deflate (as stored blocks), any other as given
    bool utf8 = false;          // the name's flag
    std::uint16_t date = 0x1C67;  // 1994-03-07
    std::uint16_t time = 0x48AF;  // 09:05:30
    bool encrypted = false;
    std::optional<Bytes> packed{};  // the packed bytes, where not made from data
    std::optional<std::uint32_t> crc{};  // where not data's
    std::optional<std::uint64_t> size{};  // the size said, where not data's
    Bytes extra{};  // the central directory's extra fields, as given
};
// Info-ZIP's extra field of a UTF-8 name, for the member stored as stored.
Bytes unicode_path_extra(const std::string& stored, const std::string& utf8);
// A ZIP of the members, with ZIP64's records and sizes where zip64.
Bytes zip(const std::vector<ZipMember>& members, bool zip64 = false);

// gzip of the bytes, one member or one for each piece, named where given.
Bytes gzip(const Bytes& bytes, const std::string& name = "", std::uint32_t mtime = 0);
Bytes gzip_members(const std::vector<Bytes>& pieces);

struct TarMember {
    std::string name;
    Bytes data;
    char type = '0';
    std::uint64_t mtime = 762505530;  // 1994-03-01 07:05:30 UTC
};
// ustar, with a GNU long-name header before a name of more than 100 bytes.
Bytes tar(const std::vector<TarMember>& members);

struct LzhMember {
    std::string name;  // as stored: '\' between names (levels 0 and 1), '/' (level 2)
    Bytes data;
    int level = 0;
    std::uint16_t date = 0x1C67;
    std::uint16_t time = 0x48AF;
    std::optional<std::uint16_t> crc{};  // where not data's
};
// An LZH of -lh0- (stored) members, ended by a header of size 0.
Bytes lzh_stored(const std::vector<LzhMember>& members);

}  // namespace bindlist::test
