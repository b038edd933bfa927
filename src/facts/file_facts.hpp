// One environment file read and decoded once, for every output to show.
//
// The facts are everything the listing, the TSV and the JSON show of a file:
// its name, how the reading ended and why, the stamp's numbers, and the 124
// rows with their labels and key names; the outputs make the texts.
// They are a pure function of the word, the bytes and the stamp: renderers
// only format them, and tests make them in memory.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "facts/dos_time.hpp"
#include "facts/failure.hpp"
#include "facts/file_name.hpp"
#include "text/encoding.hpp"
#include "facts/function_slots.hpp"
#include "facts/input_source.hpp"
#include "facts/key_decoding.hpp"
#include "facts/key_line_scan.hpp"
#include "facts/key_names.hpp"
#include "text/text_format.hpp"

namespace bindlist {

// One of a function's two key definitions: its name and its two codes.
struct KeyDefinition {
    const KeyName* name;
    std::int16_t key_code;
    std::int16_t shift_code;
};

// What every output shows of one function.
struct FunctionRow {
    int number = 0;
    BindingRecord codes;  // its slot and its four codes
    KeyName key1;
    KeyName key2;

    // "  1 : 変換(次候補)１"
    std::string_view label(Encoding encoding) const {
        return function_label(static_cast<std::size_t>(codes.slot_index), encoding);
    }
    // "変換(次候補)１"
    std::string_view name(Encoding encoding) const {
        return function_name(static_cast<std::size_t>(codes.slot_index), encoding);
    }
    // Its first and its second key definition.
    std::array<KeyDefinition, 2> definitions() const {
        return {{{&key1, codes.key_code1, codes.shift_code1}, {&key2, codes.key_code2, codes.shift_code2}}};
    }
};

struct FileFacts {
    FileName name;
    ScanResult scan = ScanResult::cannot_open;
    Failure failure;  // why it was not listed
    // The last write, where the source has one, as the numbers of its DOS
    // date and time words.
    std::optional<StampNumbers> stamp;
    // Its size in bytes, where the source knows it (not a pipe's).
    std::optional<std::uint64_t> size;
    std::array<FunctionRow, kFunctionCount> rows{};  // rows[n - 1] is function n, once listed
    // The functions whose slot holds characters that are not hexadecimal
    // digits, read as 0, in function-number order.
    std::vector<int> not_hexadecimal;
    // The functions whose slot the line ends before, read as 0 from there.
    std::vector<int> past_line_end;
    // The file's own bytes, where they were asked for (-f ucf) and the file
    // opened: every byte, the key-definition line or not.
    std::string bytes;

    bool listed() const { return scan == ScanResult::found; }
};

// Reads what input opened, as the DOS program did: the scan, then the stamp
// of any input that opened, then the decoding. Word is the word of the
// command line that named it, which is its name unless input has one.
// With keep_bytes, the file's bytes are kept too, up to kKeptBytes of
// them: a larger file fails (file_too_large_to_copy).
inline constexpr std::size_t kKeptBytes = std::size_t{16} << 20;
FileFacts read_facts(std::string_view word, InputSource& input, bool keep_bytes = false);

}  // namespace bindlist
