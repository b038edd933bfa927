// Skipping line records many bytes at a time.
//
// A scan for the key-definition line reads a file record by record, but it
// only needs each record's first bytes and where it ends. skip_records looks
// at 64 bytes at a time for the three things that matter: LFs (where records
// end), CRs (which do not count toward a record's 1,299 bytes) and record
// starts that might begin with the prefix. It moves from record start to
// record start over records that provably do not begin with the prefix, and
// stops at the first record it cannot rule out, or where its data runs out;
// the byte-by-byte reader takes over from there.
//
// A record is ruled out when its first byte, taken as a..z folded, is not the
// prefix's first byte, or when its second byte is not the prefix's second and
// is no CR (a CR would be dropped and bring the next byte forward). A record
// that starts with a CR is ruled out only when a LF follows it at once.
#pragma once

#include <cstddef>
#include <string_view>

namespace bindlist {

// Where a skip begins: at a record start, or inside a record that an
// earlier skip ruled out and left unfinished (SkipResult::inside).
struct SkipStart {
    // cppcheck-suppress noExplicitConstructor
    SkipStart(std::size_t at) : pos(at) {}  // NOLINT(google-explicit-constructor): a record start
    SkipStart(std::size_t at, std::size_t counted_before) : pos(at), inside(true), counted(counted_before) {}

    std::size_t pos;
    bool inside = false;
    std::size_t counted = 0;  // inside: the record's bytes before pos that count toward its limit
};

struct SkipResult {
    std::size_t pos;  // a record start; with inside, a place inside a record
    bool candidate;   // the record at pos may begin with the prefix; else the data ran out
    // The data ran out inside a record that is ruled out and longer than
    // the limit in raw bytes (a line of many CRs): skipping goes on from pos
    // with SkipStart{pos, counted} once more data follows.
    bool inside = false;
    std::size_t counted = 0;
};

// No byte of data is 0x1A, and start is a record start or a place that an
// earlier skip handed back as inside. Returns the first record start at or
// after it that is a candidate, or where fewer than 65 bytes remain the start
// of the record in progress, or a place inside it (inside).
using RecordSkipper = SkipResult (*)(std::string_view data, const SkipStart& start, std::string_view prefix);

// The fastest skipper this processor can run: a vector loop, or, where the
// processor has none, no skipping at all.
SkipResult skip_records(std::string_view data, const SkipStart& start, std::string_view prefix);

// Skips nothing: every record start is a candidate, and the reader reads
// each record whole.
SkipResult skip_records_none(std::string_view data, const SkipStart& start, std::string_view prefix);

// The portable loop, the masks' meaning written plainly, and those for AVX2
// and AVX-512BW where the build has them (nullptr where not, or where this
// processor lacks the instructions); for the tests and benchmarks to compare.
SkipResult skip_records_portable(std::string_view data, const SkipStart& start, std::string_view prefix);
RecordSkipper avx2_skipper();
RecordSkipper avx512_skipper();

}  // namespace bindlist
