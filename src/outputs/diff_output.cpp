// Writes the functions two files bind otherwise.
#include "outputs/diff_output.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "outputs/file_name_text.hpp"
#include "text/ascii.hpp"

namespace bindlist {

namespace {

constexpr std::string_view kKeysIndent = "      ";  // under the function's name
constexpr std::size_t kKeyField = 24;               // the listing's first key's field

bool same_codes(const KeyDefinition& a, const KeyDefinition& b) {
    return a.key_code == b.key_code && a.shift_code == b.shift_code;
}

// The key's name, with its shift and key codes in hexadecimal where the
// other file's key shows the same name though it is another.
std::string key_text(const KeyDefinition& key, const KeyDefinition& other) {
    std::string text(key.name->in(Encoding::utf8));
    if (text == other.name->in(Encoding::utf8) && !same_codes(key, other)) {
        text += " (";
        append_hex_byte(text, static_cast<unsigned>(key.shift_code) & 0xFFU);
        text += ' ';
        append_hex_byte(text, static_cast<unsigned>(key.key_code) & 0xFFU);
        text += ')';
    }
    return text;
}

void append_keys(std::string& text, std::string_view which, const std::array<KeyDefinition, 2>& keys,
                 const std::array<KeyDefinition, 2>& other, Measure measure) {
    text += kKeysIndent;
    text += which;
    text += ": ";
    const std::string first = key_text(keys[0], other[0]);
    text += first;
    // At least one blank between the two, as the listing's fields.
    const std::size_t width = text_width(first, measure);
    text.append(width < kKeyField ? kKeyField - width : 1, ' ');
    text += key_text(keys[1], other[1]);
    text += '\n';
}

}  // namespace

void DiffRenderer::write_file(const FileFacts& facts) {
    files_.push_back(std::make_unique<FileFacts>(facts));
}

void DiffRenderer::end() {
    if (files_.size() != 2 || !files_[0]->listed() || !files_[1]->listed()) {
        return;
    }
    // The two names, their stamps lined up after them.
    const std::array<std::string, 2> names{name_text(files_[0]->name, NameForm::shown),
                                           name_text(files_[1]->name, NameForm::shown)};
    const std::size_t widest =
        std::max(text_width(names[0], form_.measure), text_width(names[1], form_.measure));
    std::string text;
    for (std::size_t i = 0; i < 2; ++i) {
        text += i == 0 ? "A: " : "B: ";
        text += names[i];
        text.append(widest - text_width(names[i], form_.measure) + 2, ' ');
        text += stamp_text(files_[i]->stamp, StampForm::picture).view();
        text += '\n';
    }
    bool any = false;
    for (std::size_t index = 0; index < kFunctionCount; ++index) {
        const FunctionRow& a = files_[0]->rows[index];
        const FunctionRow& b = files_[1]->rows[index];
        const auto keys_a = a.definitions();
        const auto keys_b = b.definitions();
        if (same_codes(keys_a[0], keys_b[0]) && same_codes(keys_a[1], keys_b[1])) {
            continue;
        }
        any = true;
        text += '\n';
        std::string_view label = a.label(Encoding::utf8);
        label.remove_suffix(label.size() - (label.find_last_not_of(' ') + 1));
        text += label;
        text += '\n';
        append_keys(text, "A", keys_a, keys_b, form_.measure);
        append_keys(text, "B", keys_b, keys_a, form_.measure);
    }
    if (!any) {
        text += '\n';
        text += words_.tr("no function binds otherwise");
        text += '\n';
    }
    out_.put(text);
}

}  // namespace bindlist
