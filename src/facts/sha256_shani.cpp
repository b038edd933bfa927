// SHA-256's compression in the x86 SHA extensions: two rounds an
// instruction, the message schedule four words at a time. Built for those
// instructions alone, and called only where the processor has them.
#include "facts/sha256.hpp"

#include <immintrin.h>

#include <cstddef>

namespace bindlist {

void sha256_blocks_with_shani(Sha256State& state, std::span<const std::uint8_t> blocks) {
    // NOLINTBEGIN(*-reinterpret-cast): the intrinsics load and store through
    // __m128i pointers.
    const __m128i byte_order = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The state as the instructions hold it: A B E F in one register, C D G
    // H in the other, each highest word first.
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state.data()));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state.data() + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (std::size_t at = 0; at + 64 <= blocks.size(); at += 64) {
        const __m128i abef_before = abef;
        const __m128i cdgh_before = cdgh;
        // The last four groups of the schedule, W[i - 4] to W[i - 1]; a C
        // array, as std::array would drop the vector type's attributes.
        __m128i w[4]{};  // NOLINT(*-avoid-c-arrays)
        for (std::size_t i = 0; i < 16; ++i) {
            __m128i& words = w[i % 4];
            if (i < 4) {
                words = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks.data() + at + 16 * i)), byte_order);
            } else {
                // W[t-16] + s0(W[t-15]), then W[t-7], then s1(W[t-2]).
                const __m128i before = w[(i + 3) % 4];
                const __m128i seventh = _mm_alignr_epi8(before, w[(i + 2) % 4], 4);
                words = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(words, w[(i + 1) % 4]), seventh),
                                             before);
            }
            __m128i message = _mm_add_epi32(
                words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha256Rounds.data() + 4 * i)));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            message = _mm_shuffle_epi32(message, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
        }
        abef = _mm_add_epi32(abef, abef_before);
        cdgh = _mm_add_epi32(cdgh, cdgh_before);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state.data()), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state.data() + 4), _mm_alignr_epi8(dchg, feba, 8));
    // NOLINTEND(*-reinterpret-cast)
}

}  // namespace bindlist
