// The record skipping loop, written once and compiled once per instruction
// set: each source that includes this header gets its own copy (everything
// here has internal linkage), so a copy built for AVX2 never stands in for
// the portable one. It uses builtins and raw pointers only, for the same
// reason: no shared inline function may be compiled with AVX2 enabled.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bindlist {

// The loop for each wide instruction set, built each in a source of its own
// (record_skip_avx2.cpp, record_skip_avx512.cpp) and called only on a
// processor that has the instructions.
void skip_records_avx2(const char* data, std::size_t size, std::size_t start, char first, char second,
                       std::size_t& pos, bool& candidate);
void skip_records_avx512(const char* data, std::size_t size, std::size_t start, char first, char second,
                         std::size_t& pos, bool& candidate);

namespace {

// One bit per byte of a 64-byte block, bit i for byte i.
struct BlockMasks {
    std::uint64_t lf;    // LF bytes
    std::uint64_t cr;    // CR bytes
    std::uint64_t cand;  // record starts here could not be ruled out
};

constexpr std::size_t kBlock = 64;
// The reader's longest record (kMaxRecord); text_stream.cpp checks that the
// two agree.
constexpr std::size_t kRecordLimit = 1299;

constexpr char kFold = 0x20;

// The position just after the n'th byte of the block that is not a CR.
inline std::size_t after_nth_counted(std::uint64_t cr, std::size_t n) {
    std::size_t counted = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        if (((cr >> i) & 1U) == 0 && ++counted == n) {
            return i + 1;
        }
    }
    return kBlock;  // not reached: callers ask only for a byte the block holds
}

// The bytes of [p, p + n) that count toward a record: all but the CRs.
inline std::size_t counted_bytes(const char* p, std::size_t n) {
    std::size_t counted = 0;
    for (std::size_t i = 0; i < n; ++i) {
        counted += p[i] != '\r' ? 1U : 0U;
    }
    return counted;
}

// Masks(first, second) builds the masks of a block from 65 readable bytes
// (the 65th tells whether a start at byte 63 is a candidate); its quiet()
// tells, more cheaply, whether no byte of the block could start a candidate,
// and gives the block's LFs when none could.
template <class Masks>
void skip_loop(const char* data, std::size_t size, std::size_t start, char first, char second,
               std::size_t& pos, bool& candidate) {
    const Masks masks(first, second);
    std::size_t base = start;
    std::size_t record_start = start;  // of the record in progress
    while (base + kBlock + 1 <= size) {
        // Most blocks hold nothing that could start a candidate, and the
        // record in progress cannot reach its limit in them: only their LFs
        // matter.
        std::uint64_t quiet_lf = 0;
        if (base + kBlock - record_start < kRecordLimit && masks.quiet(data + base, quiet_lf)) {
            if (quiet_lf != 0) {
                record_start = base + kBlock - static_cast<std::size_t>(__builtin_clzll(quiet_lf));
            }
            base += kBlock;
            continue;
        }
        const BlockMasks m = masks(data + base);
        // Only a record longer than the limit in raw bytes can reach its
        // 1,299th counted byte before its LF; count such a one exactly.
        if (base + kBlock - record_start >= kRecordLimit) {
            const std::size_t counted = counted_bytes(data + record_start, base - record_start);
            const unsigned first_lf = m.lf != 0 ? static_cast<unsigned>(__builtin_ctzll(m.lf)) : 64U;
            const std::uint64_t before_lf =
                first_lf == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << first_lf) - 1;
            const auto upto_lf = first_lf - static_cast<std::size_t>(__builtin_popcountll(m.cr & before_lf));
            if (counted + upto_lf >= kRecordLimit) {
                // It ends at its 1,299th counted byte and the next record
                // starts right there, inside the line: go on from it.
                base += after_nth_counted(m.cr, kRecordLimit - counted);
                record_start = base;
                continue;
            }
        }
        // Records start after each LF, and at the block's first byte when one
        // begins there.
        const std::uint64_t starts = (m.lf << 1) | (base == record_start ? 1U : 0U);
        const std::uint64_t hits = starts & m.cand;
        if (hits != 0) {
            pos = base + static_cast<std::size_t>(__builtin_ctzll(hits));
            candidate = true;
            return;
        }
        if (m.lf != 0) {
            record_start = base + kBlock - static_cast<std::size_t>(__builtin_clzll(m.lf));
        }
        base += kBlock;
    }
    pos = record_start;
    candidate = false;
}

}  // namespace
}  // namespace bindlist
