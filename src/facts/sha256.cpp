// SHA-256 as FIPS 180-4 specifies it: 64-byte blocks, padded with 0x80,
// zeros and the length in bits, big-endian.
#include "facts/sha256.hpp"

#include <algorithm>
#include <bit>

#ifdef BINDLIST_HAVE_SHANI
#include <cpuid.h>
#endif

namespace bindlist {

namespace {

// The fastest compression this processor has (the processor is asked once).
Sha256Blocks blocks_here() {
    const Sha256Blocks wide = sha256_blocks_shani();
    return wide != nullptr ? wide : &sha256_blocks_portable;
}

}  // namespace

void sha256_blocks_portable(Sha256State& state, std::span<const std::uint8_t> blocks) {
    // An empty span, or one under 64 bytes, leaves state untouched, so update() may call this with
    // nothing whole to hand over.
    for (std::size_t at = 0; at + 64 <= blocks.size(); at += 64) {
        const std::uint8_t* block = blocks.data() + at;
        std::array<std::uint32_t, 64> w{};
        for (std::size_t t = 0; t < 16; ++t) {
            // Big-endian, whatever the host's byte order: bytes 61 62 63 80 become 0x61626380.
            // Each byte is widened before the shift, as a promoted int could overflow at 24 bits.
            w[t] = std::uint32_t{block[4 * t]} << 24U | std::uint32_t{block[4 * t + 1]} << 16U |
                   std::uint32_t{block[4 * t + 2]} << 8U | std::uint32_t{block[4 * t + 3]};
        }
        // Ascending order matters: w[16] needs w[0], w[1], w[9] and w[14], and from w[18] on the
        // words just made are read too.
        for (std::size_t t = 16; t < 64; ++t) {
            const std::uint32_t s0 = std::rotr(w[t - 15], 7) ^ std::rotr(w[t - 15], 18) ^ (w[t - 15] >> 3U);
            const std::uint32_t s1 = std::rotr(w[t - 2], 17) ^ std::rotr(w[t - 2], 19) ^ (w[t - 2] >> 10U);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        auto [a, b, c, d, e, f, g, h] = state;
        for (std::size_t t = 0; t < 64; ++t) {
            const std::uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                                     ((e & f) ^ (~e & g)) + kSha256Rounds[t] + w[t];
            const std::uint32_t t2 =
                (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // Each variable takes its neighbour's old value, so the moves run from h down to a; e
            // must take d + t1 before d is overwritten.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // Adding the rounds' result to the state they began from, modulo 2^32, chains one block to
        // the next.
        const std::array<std::uint32_t, 8> worked{a, b, c, d, e, f, g, h};
        for (std::size_t i = 0; i < state.size(); ++i) {
            state[i] += worked[i];
        }
    }
}

Sha256Blocks sha256_blocks_shani() {
#ifdef BINDLIST_HAVE_SHANI
    // CPUID leaf 7's EBX bit 29: the SHA extensions; leaf 1's ECX bits 9
    // and 19: SSSE3 and SSE4.1, which the loop uses beside them.
    static const bool supported = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & (1U << 9U)) == 0 || (c & (1U << 19U)) == 0) {
            return false;
        }
        // Asked second because it overwrites c, which held leaf 1's bits.
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & (1U << 29U)) != 0;
    }();
    return supported ? &sha256_blocks_with_shani : nullptr;
#else
    return nullptr;
#endif
}

// Between calls used_ stays below 64: a full block is compressed at once, and only a tail waits in
// block_.
Sha256& Sha256::update(std::span<const std::uint8_t> bytes) {
    length_ += bytes.size();
    if (used_ != 0) {
        const std::size_t take = std::min(bytes.size(), block_.size() - used_);
        std::copy_n(bytes.begin(), take, block_.begin() + static_cast<std::ptrdiff_t>(used_));
        used_ += take;
        bytes = bytes.subspan(take);
        // Still short of a block: going on would reset used_ and lose the bytes held.
        if (used_ < block_.size()) {
            return *this;
        }
        blocks_here()(state_, block_);
        used_ = 0;
    }
    // Whole blocks are compressed straight from the caller's bytes: of 496, 448 go now and 48 are
    // kept.
    const std::size_t whole = bytes.size() / block_.size() * block_.size();
    blocks_here()(state_, bytes.first(whole));
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(whole), bytes.end(), block_.begin());
    used_ = bytes.size() - whole;
    return *this;
}

Sha256::Digest Sha256::finish() {
    // Taken before the padding, since update() counts those bytes in length_ too.
    const std::uint64_t bits = length_ * 8;
    const std::array<std::uint8_t, 1> mark{0x80};
    update(mark);
    const std::array<std::uint8_t, 1> zero{0};
    // Stops with 8 bytes left for the length. After 496 bytes, 48 are held, the mark makes 49 and
    // seven zeros reach 56; from 60, the zeros fill this block and run on into another.
    while (used_ != 56) {
        update(zero);
    }
    std::array<std::uint8_t, 8> length{};
    for (std::size_t i = 0; i < 8; ++i) {
        length[i] = static_cast<std::uint8_t>(bits >> (56U - 8U * i));
    }
    // Fills the block exactly, so update() compresses it and state_ is final.
    update(length);
    Digest digest{};
    for (std::size_t i = 0; i < state_.size(); ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24U - 8U * j));
        }
    }
    return digest;
}

std::string hex_digest(const Sha256::Digest& digest) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        text += kDigits[byte >> 4U];
        text += kDigits[byte & 0x0FU];
    }
    return text;
}

}  // namespace bindlist
