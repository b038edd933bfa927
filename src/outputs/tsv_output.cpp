// Writes the facts as TSV, a row per function.
#include "outputs/tsv_output.hpp"
#include "outputs/file_name_text.hpp"
#include "text/ascii.hpp"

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

void put_code(std::string& text, std::int16_t code) {
    append_hex_byte(text, static_cast<unsigned>(code) & 0xFFU);
}

std::string_view key_field(const KeyName& name) {
    return name.is_dash() ? std::string_view{} : name.in(Encoding::utf8);
}

}  // namespace

void escape_field(std::string& text, std::string_view field) {
    escaped(field, [&text](std::string_view part) { text += part; });
}

void TsvRenderer::begin() {
    out_.put(kHeader);
}

void TsvRenderer::write_file(const FileFacts& facts) {
    if (!facts.listed()) {
        return;
    }
    // The file's rows are made in one text and written at once; the path,
    // which leads every row, is escaped once.
    std::string path;
    escape_field(path, name_text(facts.name, NameForm::field));
    text_.clear();
    for (const FunctionRow& row : facts.rows) {
        // A function's number and name are the same in every file: made once.
        std::string& head = heads_[static_cast<std::size_t>(row.number - 1)];
        if (head.empty()) {
            head = '\t' + std::to_string(row.number) + '\t';
            escape_field(head, row.name(Encoding::utf8));
            head += '\t';
        }
        text_ += path;
        text_ += head;
        escape_field(text_, key_field(row.key1));
        text_ += '\t';
        escape_field(text_, key_field(row.key2));
        for (const std::int16_t code :
             {row.codes.shift_code1, row.codes.key_code1, row.codes.shift_code2, row.codes.key_code2}) {
            text_ += '\t';
            put_code(text_, code);
        }
        text_ += '\n';
    }
    out_.put(text_);
}

}  // namespace bindlist
