/*
 * Writes key-binding tables as tab-separated text: a header line, then one line for each function
 * number of a file, with the path repeated on each. Free text goes through put_field, so a tab or
 * line end inside a name cannot split a row. Codes go out as two hex digits.
 */
#include "tsv_output.hpp"

#include <array>
#include <string>
#include <string_view>

#include "utf8_text.hpp"

namespace bindlist {

namespace {

// The column order must match the order of writes in print_tsv_rows.
constexpr std::string_view kHeader = "path\tnumber\tfunction\tkey1\tkey2\tshift1\tcode1\tshift2\tcode2\n";

void put_field(TextWriter& out, std::string_view field) {
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < field.size(); ++pos) {
        std::string_view escape;
        switch (field[pos]) {
        case '\t':
            escape = "\\t";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        // Escaped too, so that a backslash followed by "t" in a name stays distinct from a tab.
        case '\\':
            escape = "\\\\";
            break;
        default:
            // Continues the for loop: ordinary bytes, UTF-8 multibyte ones included, wait to be
            // written as one run from start.
            continue;
        }
        out.put(field.substr(start, pos - start));
        out.put(escape);
        start = pos + 1;
    }
    out.put(field.substr(start));
}

void put_code(TextWriter& out, std::int16_t code) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    // Keeps the low byte only, so -1 gives FF and 10 gives 0A.
    const auto value = static_cast<unsigned>(code) & 0xFFU;
    const std::array<char, 2> digits{kHex[value >> 4], kHex[value & 15U]};
    out.put({digits.data(), digits.size()});
}

std::string_view key_field(std::string_view name) {
    return name == kDashMark ? std::string_view{} : name;
}

}  // namespace

void print_tsv_header(TextWriter& out) {
    out.put(kHeader);
}

void print_tsv_rows(TextWriter& out, const FileFacts& facts) {
    // Control characters survive this call; put_field escapes tab, LF and CR afterwards.
    const std::string path = valid_utf8(facts.typed);
    NameBuffer name1{};
    NameBuffer name2{};
    for (int number = 1; number <= kFunctionCount; ++number) {
        const FunctionRow row = function_row(facts.table, number, Encoding::utf8, name1, name2);
        put_field(out, path);
        out.put("\t");
        out.put(std::to_string(number));
        out.put("\t");
        put_field(out, row.name);
        out.put("\t");
        put_field(out, key_field(row.key_name1));
        out.put("\t");
        put_field(out, key_field(row.key_name2));
        for (const std::int16_t code : {row.codes.shift_code1, row.codes.key_code1, row.codes.shift_code2,
                                        row.codes.key_code2}) {
            out.put("\t");
            put_code(out, code);
        }
        out.put("\n");
    }
}

}  // namespace bindlist
