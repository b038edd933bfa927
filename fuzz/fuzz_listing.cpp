// Fuzz target over the whole in-memory path: the input's bytes are an
// environment file, scanned, decoded and listed into memory; and its bytes,
// taken in pairs, are key codes to name. Every promise the listing makes a
// user is checked, and a broken one aborts with a reason.
#include <cstddef>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "env_file.hpp"
#include "generated_inputs.hpp"
#include "key_decoding.hpp"
#include "listing_layout.hpp"
#include "record_skip.hpp"
#include "test_support.hpp"

namespace {

using namespace bindlist;

void check(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

void check_listing(const std::string& text) {
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        check(end != std::string::npos, "every line ends in CR LF");
        const std::string_view line(text.data() + start, end - start);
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

void check_key_names(std::string_view bytes) {
    NameBuffer name{};
    for (std::size_t i = 0; i + 1 < bytes.size() && i < 256; i += 2) {
        const auto key = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]));
        const auto shift = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i + 1]));
        const std::string_view got = make_key_name(name, key, shift);
        check(got.size() <= kMaxKeyName, "a key name is at most 33 bytes");
        check(std::strlen(name.data()) == got.size(), "a key name ends in its NUL");
    }
}

// Every record skipper this processor can run finds the same record.
void check_every_skipper(std::string_view file, std::size_t piece, const std::optional<std::string>& expected) {
    for (const RecordSkipper skipper : {&skip_records_portable, avx2_skipper(), avx512_skipper()}) {
        if (skipper == nullptr) {
            continue;
        }
        test::MemorySource source(file, piece);
        TextReader reader(source, skipper);
        std::array<char, kMaxRecord> record{};
        const std::size_t size = reader.find_record(record, "/KEY=");
        check((size != 0) == expected.has_value(), "every skipper agrees with the plain reader");
        check(!expected || std::string_view(record.data(), size) == *expected, "every skipper finds its record");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    // The reader's refills fall wherever the first byte says.
    const std::size_t piece = size == 0 ? 1 : 1 + std::size_t{data[0]} % 64 * 67;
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
    if (!expected) {
        return 0;
    }
    check(line.record() == *expected, "the scan finds the plain reader's record");

    BindingTable table{};
    decode_key_line(line.record(), table);
    for (std::size_t n = 1; n < table.size(); ++n) {
        const BindingRecord& r = table[n];
        check(r.slot_index >= 0 && r.slot_index < static_cast<int>(kSlotCount), "slot index 0 to 159");
        for (const std::int16_t code : {r.key_code1, r.shift_code1, r.key_code2, r.shift_code2}) {
            check(code >= 0 && code <= 255, "codes 0 to 255");
        }
    }
    test::StringSink sink;
    TextWriter out(sink);
    print_list_header(out, "A:\\IME\\KEYS.UCF", "94-03-07 09:05:30");
    NameBuffer name1{};
    NameBuffer name2{};
    print_list_body(out, table, name1, name2);
    check(out.flush(), "the listing is written");
    check_listing(sink.text);
    return 0;
}
