// zlib's inflate, fed by place; in WebAssembly the same through the port.
#include "image/archives/inflate.hpp"

#include <algorithm>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#elif defined(BINDLIST_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace bindlist {

Failure inflate_failure(InflateEnd end, Fault past_limit) {
    switch (end) {
    case InflateEnd::done:
        break;
    case InflateEnd::past_limit:
        return past_limit;
    case InflateEnd::cut_short:
        return Fault::member_cut_short;
    case InflateEnd::corrupt:
        return Fault::member_damaged;
    case InflateEnd::unavailable:
        return {Fault::member_method, "Deflate"};
    }
    return {};
}

#ifdef __EMSCRIPTEN__

// The port's Inflate, pushed the packed bytes a piece at a time; its output
// is copied out as it comes, and the push stops once past the limit.
// result: [0] the end (as InflateEnd), [1] the packed bytes consumed.
// NOLINTBEGIN
EM_JS(void, bindlist_inflate_js, (const char* packed, double length, double limit, double* result), {
    const z = bindlistInflatePort;
    const input = HEAPU8.subarray(packed, packed + length);
    const out = [];
    let made = 0;
    let past = false;
    const inflater = new z.Inflate({raw: true, chunkSize: 262144});
    inflater.onData = function(chunk) {
        made += chunk.length;
        if (made > limit) {
            past = true;
            throw new Error("past");
        }
        out.push(chunk);
    };
    let end = 1;
    try {
        inflater.push(input, true);
        if (inflater.ended && inflater.err === 0) {
            end = 0;
        } else if (!inflater.ended || inflater.err === -5) {
            end = 3;
        }
    } catch (e) {
        end = past ? 2 : 1;
    }
    Module["bindlistInflated"] = out;
    HEAPF64[(result >> 3)] = end;
    HEAPF64[(result >> 3) + 1] = end === 0 ? length - inflater.strm.avail_in : 0;
});
EM_JS(double, bindlist_inflated_size_js, (), {
    return Module["bindlistInflated"].reduce(function(n, c) { return n + c.length; }, 0);
});
EM_JS(void, bindlist_inflated_copy_js, (char* to), {
    let at = to;
    for (const chunk of Module["bindlistInflated"]) {
        HEAPU8.set(chunk, at);
        at += chunk.length;
    }
    Module["bindlistInflated"] = null;
});
// NOLINTEND

Inflated inflate_raw(RandomAccess& in, std::uint64_t offset, std::uint64_t available, std::string& out,
                     std::uint64_t limit) {
    // The port takes its input whole: the page reads a picked file by
    // slices, so this is one read of the packed bytes.
    available = std::min(available, in.size() > offset ? in.size() - offset : 0);
    std::vector<char> packed(static_cast<std::size_t>(available));
    if (!in.read_at(offset, packed)) {
        return {InflateEnd::cut_short, 0};
    }
    double result[2] = {1, 0};
    bindlist_inflate_js(packed.data(), static_cast<double>(packed.size()), static_cast<double>(limit), result);
    const auto made = static_cast<std::size_t>(bindlist_inflated_size_js());
    const std::size_t at = out.size();
    out.resize(at + made);
    bindlist_inflated_copy_js(out.data() + at);
    return {static_cast<InflateEnd>(static_cast<int>(result[0])), static_cast<std::uint64_t>(result[1])};
}

#elif !defined(BINDLIST_HAVE_ZLIB)

Inflated inflate_raw(RandomAccess& /*in*/, std::uint64_t /*offset*/, std::uint64_t /*available*/, std::string& /*out*/,
                     std::uint64_t /*limit*/) {
    return {InflateEnd::unavailable, 0};
}

#else

namespace {

// Read a piece at a time: a member's packed bytes are never all in memory.
constexpr std::size_t kPiece = std::size_t{256} * 1024;

// How much out grows by at most at once: so that a stream's output is
// made in place, and a bomb's memory grows only as its output does.
constexpr std::size_t kGrowth = std::size_t{16} << 20;

}  // namespace

Inflated inflate_raw(RandomAccess& in, std::uint64_t offset, std::uint64_t available, std::string& out,
                     std::uint64_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return {InflateEnd::corrupt, 0};
    }
    std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, std::max<std::uint64_t>(available, 1))));
    const std::size_t start = out.size();
    std::uint64_t fed = 0;
    Inflated result{InflateEnd::corrupt, 0};
    for (;;) {
        if (stream.avail_in == 0 && fed < available) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), available - fed));
            if (!in.read_at(offset + fed, std::span<char>(piece.data(), n))) {
                result.end = InflateEnd::cut_short;
                break;
            }
            fed += n;
            stream.next_in = reinterpret_cast<Bytef*>(piece.data());
            stream.avail_in = static_cast<uInt>(n);
        }
        const std::size_t made = out.size() - start - stream.avail_out;
        if (stream.avail_out == 0) {
            // One past the limit tells a stream that goes on past it.
            const std::uint64_t room = limit + 1 - made;
            if (room == 0) {
                result.end = InflateEnd::past_limit;
                break;
            }
            const auto grow = static_cast<std::size_t>(
                std::min<std::uint64_t>(room, std::clamp<std::uint64_t>(made, kPiece, kGrowth)));
            out.resize(start + made + grow);
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + start + made);
            stream.avail_out = static_cast<uInt>(grow);
        }
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            result = {InflateEnd::done, fed - stream.avail_in};
            break;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && fed == available && stream.avail_out != 0) {
            result.end = InflateEnd::cut_short;
            break;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            break;
        }
    }
    out.resize(out.size() - stream.avail_out);
    if (result.end == InflateEnd::done && out.size() - start > limit) {
        result.end = InflateEnd::past_limit;
    }
    if (result.end == InflateEnd::past_limit) {
        out.resize(start + static_cast<std::size_t>(limit));
    }
    inflateEnd(&stream);
    return result;
}

#endif

}  // namespace bindlist
