// A bit reader over the packed bytes, canonical Huffman tables read fast
// for short codes, and the block loop.
#include "image/archives/lzh_decode.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace bindlist {

namespace {

constexpr unsigned kLiteralsAndLengths = 510;  // 256 literals, then copies of 3 to 256 bytes
constexpr unsigned kLengthCodes = 19;          // the lengths' own code: 0..16, and the runs of zeros
constexpr unsigned kLengthCodeBits = 5;
constexpr unsigned kLiteralCountBits = 9;
constexpr unsigned kMostCodeLength = 16;
constexpr unsigned kThreshold = 3;             // the shortest copy

struct MethodShape {
    LzhMethod method;
    unsigned positions;      // cppcheck-suppress unusedStructMember
    unsigned position_bits;  // cppcheck-suppress unusedStructMember
};
// Position codes: dictionary bits + 1 of them, counted in 4 or 5 bits.
constexpr std::array<MethodShape, 3> kShapes{{
    {LzhMethod::lh5, 14, 4},
    {LzhMethod::lh6, 16, 5},
    {LzhMethod::lh7, 17, 5},
}};
static_assert(kShapes[0].positions == 13 + 1 && kShapes[1].positions == 15 + 1 && kShapes[2].positions == 16 + 1);

// The packed bytes, most significant bit first, a piece at a time; past
// their end it reads zeros, and tells when they were used.
class BitReader {
public:
    BitReader(RandomAccess& in, std::uint64_t offset, std::uint64_t packed)
        : in_(in), offset_(offset), left_(packed), bits_(packed * 8),
          piece_(static_cast<std::size_t>(std::min<std::uint64_t>(packed, 65536)) + 8) {}

    unsigned peek(unsigned bits) {
        fill();
        return static_cast<unsigned>(buffer_ >> (64U - bits));
    }
    void skip(unsigned bits) {
        buffer_ <<= bits;
        held_ -= bits;
        used_ += bits;
    }
    unsigned get(unsigned bits) {
        if (bits == 0) {
            return 0;
        }
        const unsigned value = peek(bits);
        skip(bits);
        return value;
    }
    // Whether the decoder has used bits past the packed bytes.
    bool overrun() const { return used_ > bits_; }
    bool failed() const { return failed_; }

private:
    void fill() {
        while (held_ <= 56) {
            if (at_ == size_) {
                refill();
            }
            const std::uint64_t byte = at_ < size_ ? static_cast<unsigned char>(piece_[at_++]) : 0U;
            buffer_ |= byte << (56U - held_);
            held_ += 8;
        }
    }
    void refill() {
        at_ = size_ = 0;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left_, piece_.size()));
        if (n != 0 && in_.read_at(offset_, std::span<char>(piece_.data(), n))) {
            size_ = n;
            offset_ += n;
            left_ -= n;
        } else if (n != 0) {
            failed_ = true;
            left_ = 0;
        }
    }

    RandomAccess& in_;
    std::uint64_t offset_;
    std::uint64_t left_;
    std::uint64_t bits_;
    std::vector<char> piece_;
    std::size_t at_ = 0;
    std::size_t size_ = 0;
    std::uint64_t buffer_ = 0;
    unsigned held_ = 0;
    std::uint64_t used_ = 0;
    bool failed_ = false;
};

// A canonical Huffman code from its lengths: the codes of each length in
// the order of their symbols, shorter lengths first. Codes of up to kFast
// bits are found by one lookup, longer ones length by length.
class Huffman {
public:
    // A code of one symbol, which takes no bits.
    void single(unsigned symbol) { single_ = static_cast<int>(symbol); }

    // False where the lengths oversubscribe the code.
    bool build(std::span<const std::uint8_t> lengths) {
        single_ = -1;
        count_.fill(0);
        for (const std::uint8_t length : lengths) {
            ++count_[length];
        }
        count_[0] = 0;
        std::uint32_t code = 0;
        std::array<std::uint16_t, kMostCodeLength + 2> index{};
        for (unsigned length = 1; length <= kMostCodeLength; ++length) {
            first_[length] = code;
            // cppcheck-suppress containerOutOfBounds ; index holds kMostCodeLength + 2
            index[length + 1] = static_cast<std::uint16_t>(index[length] + count_[length]);
            code += count_[length];
            if (code > (std::uint32_t{1} << length)) {
                return false;
            }
            code <<= 1U;
        }
        offset_ = index;
        sorted_.assign(lengths.size(), 0);
        fast_.fill(kLong);
        for (unsigned symbol = 0; symbol < lengths.size(); ++symbol) {
            const unsigned length = lengths[symbol];
            if (length == 0) {
                continue;
            }
            const unsigned rank = index[length]++;
            sorted_[rank] = static_cast<std::uint16_t>(symbol);
            if (length <= kFast) {
                const unsigned start = (first_[length] + rank - offset_[length]) << (kFast - length);
                for (unsigned i = 0; i < (1U << (kFast - length)); ++i) {
                    fast_[start + i] = static_cast<std::uint16_t>(symbol << 5U | length);
                }
            }
        }
        return true;
    }

    // The next symbol, or none where the bits are no code.
    std::optional<unsigned> decode(BitReader& in) const {
        if (single_ >= 0) {
            return static_cast<unsigned>(single_);
        }
        const unsigned bits = in.peek(kMostCodeLength);
        const std::uint16_t fast = fast_[bits >> (kMostCodeLength - kFast)];
        if (fast != kLong) {
            in.skip(fast & 31U);
            return fast >> 5U;
        }
        for (unsigned length = kFast + 1; length <= kMostCodeLength; ++length) {
            const std::uint32_t code = bits >> (kMostCodeLength - length);
            if (code - first_[length] < count_[length]) {
                in.skip(length);
                return sorted_[offset_[length] + code - first_[length]];
            }
        }
        return std::nullopt;
    }

private:
    static constexpr unsigned kFast = 10;
    static constexpr std::uint16_t kLong = 0xFFFF;
    int single_ = -1;
    std::array<std::uint32_t, kMostCodeLength + 1> count_{};
    std::array<std::uint32_t, kMostCodeLength + 1> first_{};
    std::array<std::uint16_t, kMostCodeLength + 2> offset_{};
    std::vector<std::uint16_t> sorted_;
    std::array<std::uint16_t, 1U << kFast> fast_{};
};

// A table of lengths of the small codes (the lengths' code, the positions'):
// each length in 3 bits, 7 and more as 7 and a run of ones; after `zeros`
// of them, 2 bits of zero lengths to follow.
bool read_small_lengths(BitReader& in, unsigned symbols, unsigned count_bits, int zeros, Huffman& code) {
    const unsigned count = in.get(count_bits);
    if (count == 0) {
        const unsigned symbol = in.get(count_bits);
        if (symbol >= symbols) {
            return false;
        }
        code.single(symbol);
        return true;
    }
    if (count > symbols) {
        return false;
    }
    std::array<std::uint8_t, 32> lengths{};
    for (unsigned i = 0; i < count;) {
        unsigned length = in.get(3);
        if (length == 7) {
            while (in.get(1) == 1) {
                if (++length > kMostCodeLength) {
                    return false;
                }
            }
        }
        lengths[i++] = static_cast<std::uint8_t>(length);
        if (static_cast<int>(i) == zeros) {
            for (unsigned run = in.get(2); run > 0 && i < symbols; --run) {
                lengths[i++] = 0;
            }
        }
    }
    return code.build(std::span<const std::uint8_t>(lengths.data(), symbols));
}

// The literal and length code's lengths, coded by the lengths' code: 0 a
// zero length, 1 and 2 runs of zeros (3 to 18, 20 to 531), n a length n - 2.
bool read_literal_lengths(BitReader& in, const Huffman& length_code, Huffman& code) {
    const unsigned count = in.get(kLiteralCountBits);
    if (count == 0) {
        const unsigned symbol = in.get(kLiteralCountBits);
        if (symbol >= kLiteralsAndLengths) {
            return false;
        }
        code.single(symbol);
        return true;
    }
    if (count > kLiteralsAndLengths) {
        return false;
    }
    std::array<std::uint8_t, kLiteralsAndLengths> lengths{};
    for (unsigned i = 0; i < count;) {
        const std::optional<unsigned> c = length_code.decode(in);
        if (!c) {
            return false;
        }
        if (*c <= 2) {
            unsigned run = *c == 0 ? 1 : *c == 1 ? in.get(4) + 3 : in.get(kLiteralCountBits) + 20;
            for (; run > 0 && i < kLiteralsAndLengths; --run) {
                lengths[i++] = 0;
            }
        } else {
            lengths[i++] = static_cast<std::uint8_t>(*c - 2);
        }
    }
    return code.build(lengths);
}

}  // namespace

LzhEnd lzh_decode(RandomAccess& in, std::uint64_t offset, std::uint64_t packed, LzhMethod method, std::string& out) {
    const MethodShape& shape = *std::find_if(kShapes.begin(), kShapes.end(),
                                             [method](const MethodShape& s) { return s.method == method; });
    BitReader bits(in, offset, packed);
    Huffman length_code;
    Huffman literals;
    Huffman positions;
    const std::size_t size = out.size();
    std::size_t at = 0;
    unsigned block = 0;
    while (at < size) {
        if (block == 0) {
            block = bits.get(16);
            if (block == 0 || !read_small_lengths(bits, kLengthCodes, kLengthCodeBits, 3, length_code) ||
                !read_literal_lengths(bits, length_code, literals) ||
                !read_small_lengths(bits, shape.positions, shape.position_bits, -1, positions)) {
                return bits.overrun() || bits.failed() ? LzhEnd::cut_short : LzhEnd::damaged;
            }
        }
        --block;
        const std::optional<unsigned> c = literals.decode(bits);
        if (!c) {
            return bits.overrun() ? LzhEnd::cut_short : LzhEnd::damaged;
        }
        if (*c < 256) {
            out[at++] = static_cast<char>(*c);
        } else {
            const std::size_t length = *c - 256 + kThreshold;
            const std::optional<unsigned> j = positions.decode(bits);
            if (!j) {
                return bits.overrun() ? LzhEnd::cut_short : LzhEnd::damaged;
            }
            const std::size_t distance = (*j <= 1 ? *j : (std::size_t{1} << (*j - 1)) + bits.get(*j - 1)) + 1;
            const std::size_t end = std::min(size, at + length);
            if (distance > at) {
                // Before the first byte the dictionary holds spaces.
                for (; at < end; ++at) {
                    out[at] = at >= distance ? out[at - distance] : ' ';
                }
            } else {
                for (; at < end; ++at) {
                    out[at] = out[at - distance];
                }
            }
        }
        if (bits.overrun() || bits.failed()) {
            return LzhEnd::cut_short;
        }
    }
    return LzhEnd::done;
}

}  // namespace bindlist
