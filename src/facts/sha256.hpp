// SHA-256 (FIPS 180-4), for the digest of a file's bindings: every target,
// the WebAssembly one and Windows among them, has it alike, with no library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace bindlist {

// The first 32 bits of the fractional parts of the cube roots of the first
// 64 primes (section 4.2.2), a round's constant each.
inline constexpr std::array<std::uint32_t, 64> kSha256Rounds{
    0x428a2f98U, 0x71374491U, 0xb5c0fbcfU, 0xe9b5dba5U, 0x3956c25bU, 0x59f111f1U, 0x923f82a4U, 0xab1c5ed5U,
    0xd807aa98U, 0x12835b01U, 0x243185beU, 0x550c7dc3U, 0x72be5d74U, 0x80deb1feU, 0x9bdc06a7U, 0xc19bf174U,
    0xe49b69c1U, 0xefbe4786U, 0x0fc19dc6U, 0x240ca1ccU, 0x2de92c6fU, 0x4a7484aaU, 0x5cb0a9dcU, 0x76f988daU,
    0x983e5152U, 0xa831c66dU, 0xb00327c8U, 0xbf597fc7U, 0xc6e00bf3U, 0xd5a79147U, 0x06ca6351U, 0x14292967U,
    0x27b70a85U, 0x2e1b2138U, 0x4d2c6dfcU, 0x53380d13U, 0x650a7354U, 0x766a0abbU, 0x81c2c92eU, 0x92722c85U,
    0xa2bfe8a1U, 0xa81a664bU, 0xc24b8b70U, 0xc76c51a3U, 0xd192e819U, 0xd6990624U, 0xf40e3585U, 0x106aa070U,
    0x19a4c116U, 0x1e376c08U, 0x2748774cU, 0x34b0bcb5U, 0x391c0cb3U, 0x4ed8aa4aU, 0x5b9cca4fU, 0x682e6ff3U,
    0x748f82eeU, 0x78a5636fU, 0x84c87814U, 0x8cc70208U, 0x90befffaU, 0xa4506cebU, 0xbef9a3f7U, 0xc67178f2U,
};

using Sha256State = std::array<std::uint32_t, 8>;

// Compresses each whole 64-byte block of blocks into state, in order; a
// piece shorter than a block at the end is left.
using Sha256Blocks = void (*)(Sha256State& state, std::span<const std::uint8_t> blocks);
void sha256_blocks_portable(Sha256State& state, std::span<const std::uint8_t> blocks);
// In the x86 SHA extensions: where this build holds them and the processor
// has them, else none.
Sha256Blocks sha256_blocks_shani();
// That loop itself (sha256_shani.cpp), built for those instructions alone:
// called only where sha256_blocks_shani() hands it out.
void sha256_blocks_with_shani(Sha256State& state, std::span<const std::uint8_t> blocks);

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256& update(std::span<const std::uint8_t> bytes);
    // The digest of everything given; the object is spent.
    Digest finish();

private:
    Sha256State state_{0x6a09e667U, 0xbb67ae85U, 0x3c6ef372U, 0xa54ff53aU,
                       0x510e527fU, 0x9b05688cU, 0x1f83d9abU, 0x5be0cd19U};
    std::array<std::uint8_t, 64> block_{};
    std::size_t used_ = 0;       // bytes in block_
    std::uint64_t length_ = 0;   // bytes given in all
};

// The digest in lower-case hexadecimal, as sha256sum writes it.
std::string hex_digest(const Sha256::Digest& digest);

}  // namespace bindlist
