// Fuzz target over the whole in-memory path: the input's bytes are an
// environment file, scanned, decoded and listed into memory, in the DOS bytes
// and in the modern outputs with the input's first bytes as its path; and its
// bytes, taken in pairs, are key codes to name. Every promise the listing
// makes a user is checked, and a broken one aborts with a reason.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "facts/file_facts.hpp"
#include "generated_inputs.hpp"
#include "outputs/json_output.hpp"
#include "facts/key_line_scan.hpp"
#include "outputs/list_output.hpp"
#include "outputs/mozc/mozc_keymap.hpp"
#include "text/record_skip.hpp"
#include "test_support.hpp"
#include "outputs/tsv_output.hpp"
#include "text/utf8_text.hpp"

namespace {

using namespace bindlist;

// Prints the promise, then aborts, which libFuzzer takes as a crash and so keeps the input. Unlike
// assert, the test stays in when NDEBUG is defined.
void check(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

// Cuts the text at its CR LFs and counts the lines from 0. Empty text passes the loop untouched
// and fails at the final count.
void check_listing(const std::string& text) {
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        check(end != std::string::npos, "every line ends in CR LF");
        const std::string_view line(text.data() + start, end - start);
        // The line stops at the first CR LF, so an LF still inside it has no CR before it.
        check(line.find('\n') == std::string_view::npos, "no lone LF");
        if (lines >= 4) {
            check(label_function_number(line) == static_cast<int>(lines) - 3,
                  "rows carry functions 1 to 124 in order");
        }
        ++lines;
        start = end + 2;
    }
    check(lines == 4 + 124, "a listing is 4 + 124 lines");
}

// Takes the first 256 bytes at most, as up to 128 pairs of key and shift code; an odd last byte is
// left out. Testing i + 1 against the size, not i against size - 1, keeps an empty input from
// wrapping round.
void check_key_names(std::string_view bytes) {
    NameBuffer name{};
    for (std::size_t i = 0; i + 1 < bytes.size() && i < 256; i += 2) {
        // The step through unsigned char keeps the codes at 0 to 255: where char is signed, the
        // byte FF would otherwise become -1.
        const auto key = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]));
        const auto shift = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i + 1]));
        const std::string_view got = make_key_name(name, key, shift);
        check(got.size() <= kMaxKeyName, "a key name is at most 33 bytes");
        // The buffer is shared by all the pairs, so a name written without its NUL can run on into
        // what a longer one left there. Equal lengths also rule out a NUL within the name.
        check(std::strlen(name.data()) == got.size(), "a key name ends in its NUL");
    }
}

// Every record skipper this processor can run finds the same record.
void check_every_skipper(std::string_view file, std::size_t piece, const std::optional<std::string>& expected) {
    for (const RecordSkipper skipper :
         {&skip_records_portable, &skip_records_none, avx2_skipper(), avx512_skipper()}) {
        // A null skipper is one this processor or build cannot run; calling through it would
        // crash.
        if (skipper == nullptr) {
            continue;
        }
        // Source and reader are made anew for each skipper, since a search uses up its input.
        test::MemorySource source(file, piece);
        TextReader reader(source, skipper);
        std::array<char, kMaxRecord> record{};
        const std::size_t size = reader.find_record(record, "/KEY=");
        check((size != 0) == expected.has_value(), "every skipper agrees with the plain reader");
        // Without an expected record the first test settles it, and the empty optional is never
        // dereferenced.
        check(!expected || std::string_view(record.data(), size) == *expected, "every skipper finds its record");
    }
}

// The modern outputs of the same facts, with any bytes as the path.
void check_modern_outputs(const FileFacts& facts, bool with_json) {
    test::StringSink listing;
    TextWriter out(listing, LineEnd::lf);
    print_listing(out, facts, {Encoding::utf8, Measure::columns});
    // The flush comes before any look at the text, which may lack its end until then.
    check(out.flush(), "the UTF-8 listing is written");
    check(valid_utf8(listing.text) == listing.text, "the UTF-8 listing is valid UTF-8, whatever the path");
    check(listing.text.find('\r') == std::string::npos, "the UTF-8 listing has no CR");
    // The same 4 + 124 lines as in the DOS listing, here counted by their LFs.
    check(std::count(listing.text.begin(), listing.text.end(), '\n') == 128, "the UTF-8 listing is 128 lines");
    const std::string title = listing.text.substr(0, listing.text.find('\n'));
    check(display_width(title, AmbiguousWidth::narrow) >= 79, "the title reaches column 79");

    test::StringSink tsv;
    TextWriter tsv_out(tsv, LineEnd::lf);
    TsvRenderer(tsv_out).file(facts);
    check(tsv_out.flush(), "the TSV is written");
    std::size_t rows = 0;
    for (std::size_t start = 0; start < tsv.text.size(); ++rows) {
        const std::size_t end = tsv.text.find('\n', start);
        check(end != std::string::npos, "every TSV row ends in LF");
        const std::string_view row(tsv.text.data() + start, end - start);
        // Nine fields have eight tabs between them, so a tab let through from the path would show
        // as a ninth.
        check(std::count(row.begin(), row.end(), '\t') == 8, "every TSV row has 9 fields");
        check(row.find('\r') == std::string_view::npos, "no CR in a TSV row");
        start = end + 1;
    }
    check(rows == 124, "the TSV has 124 rows");

    if (with_json) {
        test::StringSink text;
        TextWriter json_out(text, LineEnd::lf);
        JsonRenderer json(json_out, test::kEnglish);
        json.file(facts);
        json.end();
        check(json_out.flush(), "the JSON is written");
        // With exceptions turned off, bad JSON gives a discarded value, which the next check
        // reports. The ordered type keeps the members as written, without which the dump below
        // could not match the text.
        const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text.text, nullptr, false);
        // The order matters: doc[0] is looked at after the document is known to have parsed and to
        // hold one element.
        check(!doc.is_discarded() && doc.size() == 1 && doc[0]["functions"].size() == 124,
              "the JSON parses back, whatever the path");
        check(doc.dump(2, ' ', false) + "\n" == text.text, "the JSON is laid out as nlohmann dumps it");
    }
}

// The Mozc keymap of the facts: one row per status and key, sorted, every
// field without a tab or line end; and the input's bytes read as a base
// keymap (after a header), which either names a line or takes every row.
void check_mozc_keymap(const FileFacts& facts, std::string_view bytes) {
    const MozcKeymap keymap = build_mozc_keymap(facts, test::kEnglish);
    std::set<std::pair<MozcStatus, std::string>> keys;
    for (const MozcRow& row : keymap.rows) {
        check(!row.key.empty() && !row.command.empty(), "a Mozc row has a key and a command");
        check(row.key.find_first_of("\t\r\n") == std::string::npos, "a Mozc key has no tab or line end");
        // Keys are compared in normalized form, so two spellings that normalize alike count as a
        // duplicate; emplace then reports false.
        check(keys.emplace(row.status, normalized_mozc_key(row.key)).second, "one Mozc row per status and key");
    }
    for (const std::string& note : keymap.notes) {
        check(valid_utf8(note) == note && note.find('\n') == std::string::npos, "a note is one line of UTF-8");
    }
    const std::vector<std::string> alone = keymap_lines(keymap, nullptr);
    check(alone.size() == keymap.rows.size() + 1 && alone.front() == kMozcHeader, "the keymap is its header and rows");

    BaseKeymap base;
    const std::string text = std::string(kMozcHeader) + "\n" + std::string(bytes.substr(0, 512));
    if (const auto error = parse_base_keymap(text, base)) {
        check(error->line >= 2 && error->line <= base.lines.size(), "a base's error names one of its lines");
        return;
    }
    const std::vector<std::string> merged = keymap_lines(keymap, &base);
    check(merged.size() <= base.lines.size() + keymap.rows.size(), "a merge adds at most the keymap's rows");
    // The lines compared include the header, so the merge must have kept that too.
    for (const std::string& line : alone) {
        check(std::count(merged.begin(), merged.end(), line) >= 1, "a merge holds every row of the keymap");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    // The reader's refills fall wherever the first byte says.
    const std::size_t piece = size == 0 ? 1 : 1 + std::size_t{data[0]} % 64 * 67;
    // The piece is 1 to 4,222 bytes: a first byte of 65 gives 1 + 1 * 67 = 68, and one of 63 the
    // largest. It depends on the input alone, so a replay refills at the same places.
    test::MemorySource source(file, piece);
    LineBuffer line;
    const ScanResult result = find_key_line(source, line);
    check(result == ScanResult::found || result == ScanResult::no_key_line,
          "an in-memory scan finds the line or reports none");
    check(line.size <= kMaxRecord, "a record is at most 1,299 bytes");

    const std::optional<std::string> expected = test::reference_key_line(file);
    check((result == ScanResult::found) == expected.has_value(), "the scan agrees with the plain reader");
    check_every_skipper(file, piece, expected);
    check_key_names(file);
    // The checks above hold with or without a key line; those below need one to decode.
    if (!expected) {
        return 0;
    }
    check(line.record() == *expected, "the scan finds the plain reader's record");

    BindingTable table{};
    decode_key_line(line.record(), table);
    // Starts at 1, as the function numbers do; entry 0 is not looked at.
    for (std::size_t n = 1; n < table.size(); ++n) {
        const BindingRecord& r = table[n];
        check(r.slot_index >= 0 && r.slot_index < static_cast<int>(kSlotCount), "slot index 0 to 159");
        for (const std::int16_t code : {r.key_code1, r.shift_code1, r.key_code2, r.shift_code2}) {
            check(code >= 0 && code <= 255, "codes 0 to 255");
        }
    }
    // 1994-03-07 09:05:30
    test::MemoryInput input(file, DosDateTime{0x1C67, 0x48AF}, piece);
    // Scans the file a second time, through an input of its own, as the first source is already
    // read.
    const FileFacts facts = read_facts("a:\\ime\\keys.ucf", input);
    check(facts.listed(), "the facts find the scan's line");
    test::StringSink sink;
    TextWriter out(sink);
    print_listing(out, facts);
    check(out.flush(), "the listing is written");
    check_listing(sink.text);
    // Date 1C67 unpacks to 14 + 80 = 94, month 3, day 7; time 48AF to 9, 5 and 15 * 2 = 30. The
    // path went in in small letters and must come out in capitals.
    check(sink.text.find("A:\\IME\\KEYS.UCF  94-03-07 09:05:30") != std::string::npos, "the title shows path and stamp");
    // The modern outputs cost several times the listing under the
    // sanitizers: one input in four renders them, one in 64 the JSON too.
    if (size % 4 == 0) {
        test::MemoryInput named(file, std::nullopt, piece);
        // The path is up to 64 raw bytes of the input, so it can hold tabs, line ends or a UTF-8
        // character cut in two.
        const FileFacts named_facts = read_facts(file.substr(0, 64), named);
        check_modern_outputs(named_facts, size % 64 == 0);
        check_mozc_keymap(named_facts, file);
    }
    return 0;
}
