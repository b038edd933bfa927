// The record skipping loop, written once and compiled once per instruction
// set: each source that includes this header gets its own copy (everything
// here has internal linkage), so a copy built for AVX2 never stands in for
// the portable one. It uses builtins and raw pointers only, for the same
// reason: no shared inline function may be compiled with AVX2 enabled.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bindlist {

// What one run of the loop starts from and hands back (SkipStart and
// SkipResult, without the library's types).
struct LoopState {
    std::size_t pos;      // in: the start; out: where the loop stopped
    bool candidate;       // out
    bool inside;          // in and out: pos lies inside a long record ruled out
    std::size_t counted;  // in and out: that record's counted bytes before pos
};

// The loop for each wide instruction set, built each in a source of its own
// (record_skip_avx2.cpp, record_skip_avx512.cpp) and called only on a
// processor that has the instructions.
void skip_records_avx2(const char* data, std::size_t size, char first, char second, LoopState& state);
void skip_records_avx512(const char* data, std::size_t size, char first, char second, LoopState& state);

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
// and gives the block's LFs when none could; its lines() gives the LFs and
// CRs alone.
template <class Masks>
void skip_loop(const char* data, std::size_t size, char first, char second, LoopState& state) {
    const Masks masks(first, second);
    std::size_t base = state.pos;
    std::size_t record_start = state.pos;  // of the record in progress
    // The record in progress began before this run, inside a record that an
    // earlier run ruled out: it is long, and its start is no candidate.
    bool resumed = state.inside;
    // The counted bytes of a record longer than the limit in raw bytes, up
    // to counted_end: kept as the record grows block by block, so that a
    // record of many CRs, which only a LF or its 1,299th counted byte ends,
    // costs one pass and not a recount at every block, across reads too.
    std::size_t counted = resumed ? state.counted : 0;
    std::size_t counted_end = resumed ? base : 0;
    const auto is_long = [&] { return resumed || base + kBlock - record_start >= kRecordLimit; };
    while (base + kBlock + 1 <= size) {
        // Most blocks hold nothing that could start a candidate, and the
        // record in progress cannot reach its limit in them: only their LFs
        // matter.
        std::uint64_t quiet_lf = 0;
        if (!is_long() && masks.quiet(data + base, quiet_lf)) {
            if (quiet_lf != 0) {
                record_start = base + kBlock - static_cast<std::size_t>(__builtin_clzll(quiet_lf));
            }
            base += kBlock;
            continue;
        }
        // Inside a long record that the block does not end, only the count
        // of its bytes moves on.
        if (is_long() && counted_end == base) {
            std::uint64_t lf = 0;
            std::uint64_t cr = 0;
            masks.lines(data + base, lf, cr);
            const std::size_t in_block = kBlock - static_cast<std::size_t>(__builtin_popcountll(cr));
            if (lf == 0 && counted + in_block < kRecordLimit) {
                counted += in_block;
                counted_end = base + kBlock;
                base += kBlock;
                continue;
            }
        }
        const BlockMasks m = masks(data + base);
        // Only a record longer than the limit in raw bytes can reach its
        // 1,299th counted byte before its LF; count such a one exactly.
        if (is_long()) {
            if (counted_end != base) {
                // The record's first block on this path: what it holds
                // before the block is less than the limit, counted once.
                counted = counted_bytes(data + record_start, base - record_start);
            }
            const unsigned first_lf = m.lf != 0 ? static_cast<unsigned>(__builtin_ctzll(m.lf)) : 64U;
            const std::uint64_t before_lf =
                first_lf == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << first_lf) - 1;
            const auto upto_lf = first_lf - static_cast<std::size_t>(__builtin_popcountll(m.cr & before_lf));
            if (counted + upto_lf >= kRecordLimit) {
                // It ends at its 1,299th counted byte and the next record
                // starts right there, inside the line: go on from it.
                base += after_nth_counted(m.cr, kRecordLimit - counted);
                record_start = base;
                resumed = false;
                continue;
            }
        }
        // Records start after each LF, and at the block's first byte when one
        // begins there.
        const std::uint64_t starts = (m.lf << 1) | (!resumed && base == record_start ? 1U : 0U);
        const std::uint64_t hits = starts & m.cand;
        if (hits != 0) {
            state = {base + static_cast<std::size_t>(__builtin_ctzll(hits)), true, false, 0};
            return;
        }
        if (m.lf != 0) {
            record_start = base + kBlock - static_cast<std::size_t>(__builtin_clzll(m.lf));
            resumed = false;
        } else if (is_long()) {
            // The long record goes on through the whole block.
            counted += kBlock - static_cast<std::size_t>(__builtin_popcountll(m.cr));
            counted_end = base + kBlock;
        }
        base += kBlock;
    }
    // A long record whose count is up to date is handed back from inside,
    // so that its bytes need not be carried to the next read; any other
    // from its start.
    if (is_long() && counted_end == base && (resumed || base != record_start)) {
        state = {base, false, true, counted};
    } else {
        state = {record_start, false, false, 0};
    }
}

}  // namespace
}  // namespace bindlist
