// Raw deflate (RFC 1951), as ZIP members and gzip members hold it. The
// inflater is zlib's: linked natively, and in WebAssembly the JavaScript
// port of zlib the page and the node program carry, so that every target
// unpacks with the same code and meets damage the same way.
#pragma once

#include <cstdint>
#include <string>

#include "facts/failure.hpp"
#include "image/random_access.hpp"

namespace bindlist {

enum class InflateEnd : std::uint8_t {
    done,        // the stream's last block ended
    corrupt,     // the stream cannot be inflated
    past_limit,  // more than limit bytes would come out: stopped there
    cut_short,   // the bytes ran out before the stream's end
    unavailable, // this build has no inflater (built without zlib)
};

struct Inflated {
    InflateEnd end = InflateEnd::corrupt;
    std::uint64_t consumed = 0;  // the stream's packed bytes, where it is done
};

// Inflates the stream that starts at offset in `in`, at most available
// bytes of it, appending what comes out to out, never more than limit
// bytes: memory and time stay within the limit whatever the stream says.
Inflated inflate_raw(RandomAccess& in, std::uint64_t offset, std::uint64_t available, std::string& out,
                     std::uint64_t limit);

// Why a member whose stream ended so cannot be listed; none where it is
// done. past_limit: the member's own kind of it (past the bound, or a
// size that lies, where the limit was the size it said).
Failure inflate_failure(InflateEnd end, Fault past_limit);

}  // namespace bindlist
