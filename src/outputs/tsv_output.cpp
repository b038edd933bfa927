// Writes the facts as TSV, a row per function.
#include "outputs/tsv_output.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>


namespace bindlist {

namespace {

constexpr std::string_view kHeader = "path\tnumber\tfunction\tkey1\tkey2\tshift1\tcode1\tshift2\tcode2\n";

// The field's text with a tab, LF, CR or backslash as \t, \n, \r or \\.
template <class Put>
void escaped(std::string_view field, Put put) {
    // Most fields hold nothing to escape: one plain pass over them first.
    if (std::none_of(field.begin(), field.end(), [](char c) { return c == '\\' || (c <= '\r' && c >= '\t'); })) {
        put(field);
        return;
    }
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
        case '\\':
            escape = "\\\\";
            break;
        default:
            continue;
        }
        put(field.substr(start, pos - start));
        put(escape);
        start = pos + 1;
    }
    put(field.substr(start));
}

void put_field(TextWriter& out, std::string_view field) {
    escaped(field, [&out](std::string_view part) { out.put(part); });
}

void escape_field(std::string& text, std::string_view field) {
    escaped(field, [&text](std::string_view part) { text += part; });
}

void put_code(TextWriter& out, std::int16_t code) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    const auto value = static_cast<unsigned>(code) & 0xFFU;
    const std::array<char, 2> digits{kHex[value >> 4], kHex[value & 15U]};
    out.put({digits.data(), digits.size()});
}

std::string_view key_field(const KeyName& name) {
    return name.is_dash() ? std::string_view{} : name.in(Encoding::utf8);
}

}  // namespace

void TsvRenderer::begin() {
    out_.put(kHeader);
}

void TsvRenderer::write_file(const FileFacts& facts) {
    if (!facts.listed()) {
        return;
    }
    // The path leads every row: escaped once.
    path_field_.clear();
    escape_field(path_field_, facts.field_path);
    path_field_ += '\t';
    for (const FunctionRow& row : facts.rows) {
        out_.put(path_field_);
        out_.put(std::to_string(row.number));
        out_.put("\t");
        put_field(out_, row.name(Encoding::utf8));
        out_.put("\t");
        put_field(out_, key_field(row.key1));
        out_.put("\t");
        put_field(out_, key_field(row.key2));
        for (const std::int16_t code :
             {row.codes.shift_code1, row.codes.key_code1, row.codes.shift_code2, row.codes.key_code2}) {
            out_.put("\t");
            put_code(out_, code);
        }
        out_.put("\n");
    }
}

}  // namespace bindlist
