// Writes the facts as one JSON array, a file at a time.
#include "outputs/json_output.hpp"

#include <array>
#include <string>

#include "facts/exit_status.hpp"
#include "outputs/failure_text.hpp"
#include "outputs/file_name_text.hpp"

namespace bindlist {

namespace {

void put_number(TextWriter& out, int number) {
    out.put(std::to_string(number));
}

void put_key(TextWriter& out, const KeyName& name, std::int16_t shift, std::int16_t code) {
    out.put("          {\n            \"name\": ");
    if (name.is_dash()) {
        out.put("null");
    } else {
        put_json_string(out, name.in(Encoding::utf8));
    }
    out.put(",\n            \"shift\": ");
    put_number(out, shift);
    out.put(",\n            \"key\": ");
    put_number(out, code);
    out.put("\n          }");
}

}  // namespace

void put_json_string(TextWriter& out, std::string_view text) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    out.put("\"");
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        std::string_view escape;
        std::array<char, 6> control{'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 15U]};
        switch (byte) {
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        case '\b': escape = "\\b"; break;
        case '\f': escape = "\\f"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        default:
            if (byte >= 0x20) {
                continue;
            }
            escape = {control.data(), control.size()};
        }
        out.put(text.substr(start, pos - start));
        out.put(escape);
        start = pos + 1;
    }
    out.put(text.substr(start));
    out.put("\"");
}

void JsonRenderer::write_file(const FileFacts& facts) {
    out_.put(any_ ? ",\n  {\n    \"path\": " : "[\n  {\n    \"path\": ");
    any_ = true;
    put_json_string(out_, name_text(facts.name, NameForm::json));
    if (!facts.listed()) {
        out_.put(",\n    \"status\": ");
        put_number(out_, static_cast<int>(status_of(facts.scan)));
        out_.put(",\n    \"reason\": ");
        put_json_string(out_, reason_code(facts.failure));
        out_.put(",\n    \"error\": ");
        put_json_string(out_, failure_text(facts, Encoding::utf8));
        out_.put("\n  }");
        return;
    }
    out_.put(",\n    \"modified\": ");
    if (const ShortText modified = stamp_text(facts.stamp, StampForm::iso); modified.size != 0) {
        put_json_string(out_, modified.view());
    } else {
        out_.put("null");
    }
    out_.put(",\n    \"functions\": [");
    bool first = true;
    for (const FunctionRow& row : facts.rows) {
        out_.put(first ? "\n      {\n        \"number\": " : ",\n      {\n        \"number\": ");
        first = false;
        put_number(out_, row.number);
        out_.put(",\n        \"name\": ");
        put_json_string(out_, row.name(Encoding::utf8));
        out_.put(",\n        \"keys\": [\n");
        put_key(out_, row.key1, row.codes.shift_code1, row.codes.key_code1);
        out_.put(",\n");
        put_key(out_, row.key2, row.codes.shift_code2, row.codes.key_code2);
        out_.put("\n        ]\n      }");
    }
    out_.put("\n    ]\n  }");
}

void JsonRenderer::end() {
    out_.put(any_ ? "\n]\n" : "[]\n");
}

}  // namespace bindlist
