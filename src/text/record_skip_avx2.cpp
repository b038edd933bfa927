// The record skipping loop for processors with AVX2: 32 bytes a compare.
// This file alone is built with -mavx2, and it is called only after a check
// of the processor. It includes no library header with inline functions, so
// that none compiled here for AVX2 can be linked in place of the usual one.
#include <immintrin.h>

#include "text/record_skip_loop.hpp"

namespace bindlist {

namespace {

class Avx2Masks {
public:
    Avx2Masks(char first, char second)
        : lf_(_mm256_set1_epi8('\n')),
          cr_(_mm256_set1_epi8('\r')),
          fold_(_mm256_set1_epi8(kFold)),
          first_(_mm256_set1_epi8(static_cast<char>(first | kFold))),
          second_(_mm256_set1_epi8(static_cast<char>(second | kFold))) {}

    bool quiet(const char* block, std::uint64_t& lf) const {
        const Quiet low = quiet_half(block);
        const Quiet high = quiet_half(block + 32);
        const __m256i cand = _mm256_or_si256(low.cand, high.cand);
        if (_mm256_testz_si256(cand, cand) == 0) {
            return false;
        }
        lf = bits(low.lf) | (bits(high.lf) << 32);
        return true;
    }

    // The LFs and CRs alone: all a block inside a long record needs.
    void lines(const char* block, std::uint64_t& lf, std::uint64_t& cr) const {
        // NOLINTBEGIN(bugprone-casting-through-void): the unaligned-load intrinsic takes this type
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
        // NOLINTEND(bugprone-casting-through-void)
        lf = bits(_mm256_cmpeq_epi8(low, lf_)) | (bits(_mm256_cmpeq_epi8(high, lf_)) << 32);
        cr = bits(_mm256_cmpeq_epi8(low, cr_)) | (bits(_mm256_cmpeq_epi8(high, cr_)) << 32);
    }

    BlockMasks operator()(const char* block) const {
        const Half low = half(block);
        const Half high = half(block + 32);
        return {low.lf | (high.lf << 32), low.cr | (high.cr << 32), low.cand | (high.cand << 32)};
    }

private:
    struct Half {
        std::uint64_t lf;
        std::uint64_t cr;
        std::uint64_t cand;
    };

    struct Quiet {
        __m256i lf;
        __m256i cand;
    };

    // Whether a byte could start a candidate, whatever comes before it.
    __m256i cand_of(__m256i here, __m256i next, __m256i cr) const {
        const __m256i next_lf = _mm256_cmpeq_epi8(next, lf_);
        const __m256i next_cr = _mm256_cmpeq_epi8(next, cr_);
        const __m256i first = _mm256_cmpeq_epi8(_mm256_or_si256(here, fold_), first_);
        const __m256i second = _mm256_cmpeq_epi8(_mm256_or_si256(next, fold_), second_);
        return _mm256_or_si256(_mm256_andnot_si256(next_lf, cr),
                               _mm256_and_si256(first, _mm256_or_si256(second, next_cr)));
    }

    Quiet quiet_half(const char* p) const {
        // NOLINTBEGIN(bugprone-casting-through-void): the unaligned-load intrinsic takes this type
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        // NOLINTEND(bugprone-casting-through-void)
        return {_mm256_cmpeq_epi8(here, lf_), cand_of(here, next, _mm256_cmpeq_epi8(here, cr_))};
    }

    static std::uint64_t bits(__m256i mask) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(mask));
    }

    Half half(const char* p) const {
        // NOLINTBEGIN(bugprone-casting-through-void): the unaligned-load intrinsic takes this type
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        // NOLINTEND(bugprone-casting-through-void)
        const __m256i lf = _mm256_cmpeq_epi8(here, lf_);
        const __m256i cr = _mm256_cmpeq_epi8(here, cr_);
        return {bits(lf), bits(cr), bits(cand_of(here, next, cr))};
    }

    __m256i lf_;
    __m256i cr_;
    __m256i fold_;
    __m256i first_;
    __m256i second_;
};

}  // namespace

void skip_records_avx2(const char* data, std::size_t size, char first, char second, LoopState& state) {
    skip_loop<Avx2Masks>(data, size, first, second, state);
}

}  // namespace bindlist
