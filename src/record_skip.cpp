/*
 * Skips over records that cannot begin with a given two-character prefix, choosing the widest
 * vector loop the processor supports on first use. Each loop is wrapped by one adapter into the
 * same signature, so the choice is a function pointer. A result pairs a record start with whether
 * it may match; a candidate still needs a real comparison.
 */
#include "record_skip.hpp"

#include "record_skip_loop.hpp"

namespace bindlist {

namespace {

// A byte at a time; any compiler, any processor.
class PortableMasks {
public:
    PortableMasks(char first, char second)
        : first_(static_cast<unsigned char>(first | kFold)), second_(static_cast<unsigned char>(second | kFold)) {}

    bool quiet(const char* block, std::uint64_t& lf) const {
        const BlockMasks m = (*this)(block);
        lf = m.lf;
        return m.cand == 0;
    }

    // Reads 65 bytes, since byte 63 is judged with its successor.
    BlockMasks operator()(const char* block) const {
        BlockMasks m{0, 0, 0};
        for (std::size_t i = 0; i < kBlock; ++i) {
            const auto byte = static_cast<unsigned char>(block[i]);
            const auto next = static_cast<unsigned char>(block[i + 1]);
            // Errs towards candidates: OR with 0x20 makes 'A' (0x41) equal 'a' (0x61), but also
            // '@' equal '`'. A CR not before LF might hide the prefix behind it, so it counts too.
            const bool cand = (byte == '\r' && next != '\n') ||
                              ((byte | kFold) == first_ && ((next | kFold) == second_ || next == '\r'));
            // Widened before the shift, because i reaches 63.
            m.lf |= std::uint64_t{byte == '\n'} << i;
            m.cr |= std::uint64_t{byte == '\r'} << i;
            m.cand |= std::uint64_t{cand} << i;
        }
        return m;
    }

private:
    unsigned first_;
    unsigned second_;
};

using RawSkipper = void (*)(const char* data, std::size_t size, std::size_t start, char first, char second,
                            std::size_t& pos, bool& candidate);

// The prefix must hold at least two characters; both are read unchecked.
template <RawSkipper raw>
SkipResult skip_with(std::string_view data, std::size_t start, std::string_view prefix) {
    SkipResult result{start, false};
    raw(data.data(), data.size(), start, prefix[0], prefix[1], result.pos, result.candidate);
    return result;
}

}  // namespace

SkipResult skip_records_portable(std::string_view data, std::size_t start, std::string_view prefix) {
    return skip_with<skip_loop<PortableMasks>>(data, start, prefix);
}

RecordSkipper avx2_skipper() {
#ifdef BINDLIST_HAVE_AVX2
    static const bool supported = __builtin_cpu_supports("avx2") != 0;
    return supported ? &skip_with<skip_records_avx2> : nullptr;
#else
    return nullptr;
#endif
}

RecordSkipper avx512_skipper() {
#ifdef BINDLIST_HAVE_AVX512
    static const bool supported = __builtin_cpu_supports("avx512bw") != 0;
    return supported ? &skip_with<skip_records_avx512> : nullptr;
#else
    return nullptr;
#endif
}

// Skips nothing: reporting a candidate at start leaves that record to the caller.
SkipResult skip_records_none(std::string_view /*data*/, std::size_t start, std::string_view /*prefix*/) {
    return {start, true};
}

SkipResult skip_records(std::string_view data, std::size_t start, std::string_view prefix) {
    // Without vector instructions the plain reader is faster than the
    // portable loop (about 930 against 630 MB/s): it then reads every record.
    static const RecordSkipper fastest = []() -> RecordSkipper {
        if (const RecordSkipper widest = avx512_skipper()) {
            return widest;
        }
        if (const RecordSkipper wide = avx2_skipper()) {
            return wide;
        }
        return &skip_records_none;
    }();
    return fastest(data, start, prefix);
}

}  // namespace bindlist
