// Writes the facts as one JSON array, a file at a time.
#include "outputs/json_output.hpp"

#include <array>
#include <string>
#include <vector>

#include "facts/exit_status.hpp"
#include "facts/keys_digest.hpp"
#include "outputs/failure_text.hpp"
#include "outputs/file_name_text.hpp"
#include "text/cp932.hpp"
#include "text/utf8_text.hpp"

namespace bindlist {

namespace {

// "0" to "255", the codes' texts, made once.
const std::array<std::string, 256>& code_texts() {
    // Built on the first call and shared by all later ones, so the reference returned stays good
    // for the whole run.
    static const std::array<std::string, 256> texts = [] {
        std::array<std::string, 256> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = std::to_string(i);
        }
        return all;
    }();
    return texts;
}

// Codes from 0 to 255 are copied from the table; a negative or larger number is formatted on the
// spot.
void append_number(std::string& out, int number) {
    if (number >= 0 && number < 256) {
        out += code_texts()[static_cast<std::size_t>(number)];
    } else {
        out += std::to_string(number);
    }
}

// A dash becomes null, but its two codes are still written. The text ends without a comma or line
// end, because write_file places those between a function's two keys.
void append_key(std::string& out, const KeyName& name, std::int16_t shift, std::int16_t code) {
    out += "          {\n            \"name\": ";
    if (name.is_dash()) {
        out += "null";
    } else {
        append_json_string(out, name.in(Encoding::utf8));
    }
    out += ",\n            \"shift\": ";
    append_number(out, shift);
    out += ",\n            \"key\": ";
    append_number(out, code);
    out += "\n          }";
}

}  // namespace

// Copies text in runs: start marks the first byte not yet copied, and only a byte that needs an
// escape ends a run. For a"b the loop appends a and the escaped quote, sets start to 2, and the
// tail b follows after the loop.
void append_json_string(std::string& out, std::string_view text) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    out += '"';
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        // Unsigned, so that a UTF-8 byte such as 0xE3 compares as 227 and not as a negative
        // number, which would pass for a control character below.
        const auto byte = static_cast<unsigned char>(text[pos]);
        std::string_view escape;
        // The two hex digits are the byte's high and low halves: 0x1F gives 1 and f. The array
        // lives for this pass only, which is enough, as escape is appended before the pass ends.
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
            // Continuing here leaves start where it is, so the byte joins the current run. This
            // covers 0x7F and all bytes of multi-byte characters.
            if (byte >= 0x20) {
                continue;
            }
            escape = {control.data(), control.size()};
        }
        out += text.substr(start, pos - start);
        out += escape;
        start = pos + 1;
    }
    out += text.substr(start);
    out += '"';
}

// A key's object follows from its two codes alone: made once a pair.
const std::string& JsonRenderer::key_text(const KeyName& name, std::int16_t shift, std::int16_t code) {
    // Each code goes through uint16_t first, so a negative one cannot spread its sign bits into
    // the other's half. Shift 0 with key 96 gives 0x00000060, and 255 with 255 gives 0x00FF00FF.
    const auto pair = static_cast<std::uint32_t>(static_cast<std::uint16_t>(shift)) << 16U |
                      static_cast<std::uint16_t>(code);
    // An empty text means the pair is new, since append_key always writes something. The name
    // counts only on that first call. The reference outlives later insertions, as unordered_map
    // does not move its elements when it grows.
    std::string& text = keys_[pair];
    if (text.empty()) {
        append_key(text, name, shift, code);
    }
    return text;
}

namespace {

// Where a file in a disk image or an archive lies, as structure: the file
// on the host, the archives' members on the way (the last the file itself,
// where it is a member), the volume and the path's names in the image.
void append_inside(std::string& out, const StoredPath& path) {
    // Names inside an image or archive are CP932 bytes. They are converted and then made valid
    // UTF-8, which append_json_string requires; an empty list gives [].
    const auto list = [&out](const std::vector<std::string>& names) {
        out += '[';
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i != 0) {
                out += ", ";
            }
            append_json_string(out, valid_utf8(from_cp932(names[i])));
        }
        out += ']';
    };
    out += ",\n    \"inside\": {\"file\": ";
    append_json_string(out, valid_utf8(path.image));
    out += ", \"members\": ";
    std::vector<std::string> members = path.members;
    // In an archive the path's names belong to the members, so they are added there and "names" is
    // left empty below. Members A.ZIP with names DIR and X give three members and no names.
    if (path.in_archive) {
        members.insert(members.end(), path.names.begin(), path.names.end());
    }
    list(members);
    out += ", \"volume\": ";
    if (path.volume) {
        out += std::to_string(*path.volume);
    } else {
        out += "null";
    }
    out += ", \"names\": ";
    list(path.in_archive ? std::vector<std::string>() : path.names);
    out += '}';
}

}  // namespace

// Builds one array element. The path and any "inside" come first for every file; after them a
// failed file gets its status, reason and error, and a listed one its stamp, size, digest and
// functions.
void JsonRenderer::write_file(const FileFacts& facts) {
    // The file's object is made in one text and written at once.
    text_.assign(any_ ? ",\n  {\n    \"path\": " : "[\n  {\n    \"path\": ");
    // Set for failed files too, since they are elements as well. It makes the next file start with
    // a comma instead of the opening bracket, and tells end that there is an array to close.
    any_ = true;
    append_json_string(text_, name_text(facts.name, NameForm::json));
    if (facts.name.stored) {
        append_inside(text_, *facts.name.stored);
    }
    if (!facts.listed()) {
        text_ += ",\n    \"status\": ";
        append_number(text_, static_cast<int>(status_of(facts.scan)));
        text_ += ",\n    \"reason\": ";
        append_json_string(text_, reason_code(facts.failure));
        text_ += ",\n    \"error\": ";
        append_json_string(text_, failure_text(facts, Encoding::utf8, words_));
        text_ += "\n  }";
        out_.put(text_);
        return;
    }
    text_ += ",\n    \"modified\": ";
    if (const ShortText modified = stamp_text(facts.stamp, StampForm::iso); modified.size != 0) {
        append_json_string(text_, modified.view());
    } else {
        text_ += "null";
    }
    text_ += ",\n    \"size\": ";
    text_ += facts.size ? std::to_string(*facts.size) : std::string("null");
    text_ += ",\n    \"keys\": ";
    append_json_string(text_, keys_digest(facts));
    text_ += ",\n    \"functions\": [";
    for (const FunctionRow& row : facts.rows) {
        // The comma hangs on the function's number, not on its place in the loop, so the rows have
        // to start with function 1.
        if (row.number != 1) {
            text_ += ',';
        }
        const std::array<std::int16_t, 4> codes{row.codes.shift_code1, row.codes.key_code1, row.codes.shift_code2,
                                                row.codes.key_code2};
        // Function 1 uses slot 0, so a row's number must lie between 1 and kFunctionCount.
        Row& made = rows_[static_cast<std::size_t>(row.number - 1)];
        // The empty text has to be tested too: a fresh slot holds four zero codes, which would
        // match a function whose codes really are all zero. The name is not compared, so it must
        // depend on the function's number and codes alone.
        if (made.text.empty() || made.codes != codes) {
            made.codes = codes;
            made.text = "\n      {\n        \"number\": ";
            append_number(made.text, row.number);
            made.text += ",\n        \"name\": ";
            append_json_string(made.text, row.name(Encoding::utf8));
            made.text += ",\n        \"keys\": [\n";
            made.text += key_text(row.key1, row.codes.shift_code1, row.codes.key_code1);
            made.text += ",\n";
            made.text += key_text(row.key2, row.codes.shift_code2, row.codes.key_code2);
            made.text += "\n        ]\n      }";
        }
        text_ += made.text;
    }
    text_ += "\n    ]\n  }";
    out_.put(text_);
}

// With no file written the opening bracket was never put out, so the whole empty array is written
// here.
void JsonRenderer::end() {
    out_.put(any_ ? "\n]\n" : "[]\n");
}

}  // namespace bindlist
