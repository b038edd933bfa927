// Chooses the record skipper's widest loop this processor runs.
#include "text/record_skip.hpp"

#include "text/record_skip_loop.hpp"

namespace bindlist {

namespace {

// A byte at a time; any compiler, any processor.
class PortableMasks {
public:
    // Setting bit 0x20 on both the prefix and the data makes letter case irrelevant. Some bytes
    // that are not letters fold together too, which can only add candidates, never lose one.
    PortableMasks(char first, char second)
        : first_(static_cast<unsigned char>(first | kFold)), second_(static_cast<unsigned char>(second | kFold)) {}

    // Builds all three masks, so here it is no cheaper than operator(). lf is filled in even when
    // the result is false, but skip_loop uses it only when the result is true.
    bool quiet(const char* block, std::uint64_t& lf) const {
        const BlockMasks m = (*this)(block);
        lf = m.lf;
        return m.cand == 0;
    }

    void lines(const char* block, std::uint64_t& lf, std::uint64_t& cr) const {
        lf = 0;
        cr = 0;
        for (std::size_t i = 0; i < kBlock; ++i) {
            lf |= std::uint64_t{block[i] == '\n'} << i;
            cr |= std::uint64_t{block[i] == '\r'} << i;
        }
    }

    BlockMasks operator()(const char* block) const {
        BlockMasks m{0, 0, 0};
        for (std::size_t i = 0; i < kBlock; ++i) {
            // Unsigned, as first_ and second_ are: where char is signed, a byte of 0x80 or more
            // would become a huge value in the comparison and match neither.
            const auto byte = static_cast<unsigned char>(block[i]);
            const auto next = static_cast<unsigned char>(block[i + 1]);
            // With the prefix "ab", the pairs "Ab" and "a\r" set the bit, while "ax" and "\r\n" do
            // not. Bits in mid-record are set too; skip_loop keeps only those at record starts.
            const bool cand = (byte == '\r' && next != '\n') ||
                              ((byte | kFold) == first_ && ((next | kFold) == second_ || next == '\r'));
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

using RawSkipper = void (*)(const char* data, std::size_t size, char first, char second, LoopState& state);

// The raw loop is a template argument, so each instance is a plain function that fits the
// RecordSkipper pointer. prefix must hold at least two bytes, since the first two are read here.
template <RawSkipper raw>
SkipResult skip_with(std::string_view data, const SkipStart& start, std::string_view prefix) {
    LoopState state{start.pos, false, start.inside, start.counted};
    raw(data.data(), data.size(), prefix[0], prefix[1], state);
    return {state.pos, state.candidate, state.inside, state.counted};
}

}  // namespace

SkipResult skip_records_portable(std::string_view data, const SkipStart& start, std::string_view prefix) {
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

// It never hands back an inside, so it is never started inside a record.
SkipResult skip_records_none(std::string_view /*data*/, const SkipStart& start, std::string_view /*prefix*/) {
    return {start.pos, true};
}

SkipResult skip_records(std::string_view data, const SkipStart& start, std::string_view prefix) {
    // Without vector instructions the plain reader is faster than the
    // portable loop (about 930 against 630 MB/s): it then reads every record.
    static const RecordSkipper fastest = []() -> RecordSkipper {
        // Widest first: a processor with AVX-512BW has AVX2 as well and would otherwise settle for
        // the narrower loop. The choice is made once, on the first call.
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
