// The record skipping loop for processors with AVX-512BW: a whole block a
// compare, the masks straight from the compares. This file alone is built
// with -mavx512bw, and it is called only after a check of the processor. It
// includes no library header with inline functions, so that none compiled
// here for AVX-512 can be linked in place of the usual one.
#include <immintrin.h>

#include "text/record_skip_loop.hpp"

namespace bindlist {

namespace {

class Avx512Masks {
public:
    Avx512Masks(char first, char second)
        : lf_(_mm512_set1_epi8('\n')),
          cr_(_mm512_set1_epi8('\r')),
          fold_(_mm512_set1_epi8(kFold)),
          first_(_mm512_set1_epi8(static_cast<char>(first | kFold))),
          second_(_mm512_set1_epi8(static_cast<char>(second | kFold))) {}

    bool quiet(const char* block, std::uint64_t& lf) const {
        const BlockMasks m = (*this)(block);
        lf = m.lf;
        return m.cand == 0;
    }

    // The LFs and CRs alone: all a block inside a long record needs.
    void lines(const char* block, std::uint64_t& lf, std::uint64_t& cr) const {
        const __m512i here = _mm512_loadu_si512(block);
        lf = _mm512_cmpeq_epi8_mask(here, lf_);
        cr = _mm512_cmpeq_epi8_mask(here, cr_);
    }

    BlockMasks operator()(const char* block) const {
        const __m512i here = _mm512_loadu_si512(block);
        const __m512i next = _mm512_loadu_si512(block + 1);
        const __mmask64 lf = _mm512_cmpeq_epi8_mask(here, lf_);
        const __mmask64 cr = _mm512_cmpeq_epi8_mask(here, cr_);
        const __mmask64 next_lf = _mm512_cmpeq_epi8_mask(next, lf_);
        const __mmask64 next_cr = _mm512_cmpeq_epi8_mask(next, cr_);
        const __mmask64 first = _mm512_cmpeq_epi8_mask(_mm512_or_si512(here, fold_), first_);
        const __mmask64 second = _mm512_cmpeq_epi8_mask(_mm512_or_si512(next, fold_), second_);
        return {lf, cr, (cr & ~next_lf) | (first & (second | next_cr))};
    }

private:
    __m512i lf_;
    __m512i cr_;
    __m512i fold_;
    __m512i first_;
    __m512i second_;
};

}  // namespace

void skip_records_avx512(const char* data, std::size_t size, char first, char second, LoopState& state) {
    skip_loop<Avx512Masks>(data, size, first, second, state);
}

}  // namespace bindlist
