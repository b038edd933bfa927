// SHA-256 (FIPS 180-4), for the digest of a file's bindings: every target,
// the WebAssembly one and Windows among them, has it alike, with no library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace bindlist {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256& update(std::span<const std::uint8_t> bytes);
    // The digest of everything given; the object is spent.
    Digest finish();

private:
    void compress(std::span<const std::uint8_t, 64> block);

    std::array<std::uint32_t, 8> state_{0x6a09e667U, 0xbb67ae85U, 0x3c6ef372U, 0xa54ff53aU,
                                        0x510e527fU, 0x9b05688cU, 0x1f83d9abU, 0x5be0cd19U};
    std::array<std::uint8_t, 64> block_{};
    std::size_t used_ = 0;       // bytes in block_
    std::uint64_t length_ = 0;   // bytes given in all
};

// The digest in lower-case hexadecimal, as sha256sum writes it.
std::string hex_digest(const Sha256::Digest& digest);

}  // namespace bindlist
