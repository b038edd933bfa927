// The Mozc keymap's renderer, and the base keymap its option reads.
#include "outputs/mozc/mozc_output.hpp"

#include <array>
#include <string>

#include "outputs/failure_text.hpp"
#include "text/ascii.hpp"
#include "text/words.hpp"

namespace bindlist {

namespace {

// The base keymap, read whole (it is small) and checked; what is wrong, as
// a usage error says it, or nothing.
std::string read_base_keymap(std::string_view word, InputSource& input, BaseKeymap& base, const Words& words) {
    const std::string name = std::string(words.tr(kMozcBaseIs)) + " " + quoted_ascii(word);
    // Opening the file happened before this call; a failure to open shows up only here, where it
    // can be put into words.
    if (!input.is_open()) {
        return words.tr_format("cannot read %s: %s", {name, reason_text(input.failure(), words)});
    }
    std::string text;
    std::array<char, std::size_t{16} * 1024> chunk{};
    // Reading stops once the limit is passed, so a huge file costs at most 1 MiB and one chunk of
    // 16 KiB. A text of exactly 1 MiB goes round once more, to learn whether anything follows.
    while (text.size() <= kMaxBaseKeymap) {
        const std::size_t got = input.read(chunk);
        if (got == 0) {
            break;
        }
        text.append(chunk.data(), got);
    }
    if (text.size() > kMaxBaseKeymap) {
        return words.tr_format("%s is larger than 1 MiB, which no Mozc keymap is", {name});
    }
    if (const auto error = parse_base_keymap(text, base)) {
        return words.tr_format("%s, line %s: %s", {name, std::to_string(error->line), words.tr(error->what)});
    }
    return {};
}

}  // namespace

void MozcRenderer::write_file(const FileFacts& facts) {
    if (!facts.listed()) {
        return;
    }
    const MozcKeymap keymap = build_mozc_keymap(facts, words_);
    // The base is only read here, so each file the renderer is given starts from the same base
    // lines.
    for (const std::string& line : keymap_lines(keymap, base_ ? &*base_ : nullptr)) {
        out_.put(line);
        out_.put("\n");
    }
    // Notes come after all lines of the keymap have been put, and no summary is given when nothing
    // was left out.
    if (!keymap.notes.empty()) {
        const std::size_t count = keymap.notes.size();
        const std::string number = std::to_string(count);
        notes_.details(facts, keymap.notes,
                       count == 1 ? words_.tr_format("%s binding left out of the keymap; '--verbose' names it", {number})
                                  : words_.tr_format("%s bindings left out of the keymap; '--verbose' names each", {number}));
    }
}

std::unique_ptr<Renderer> make_mozc_renderer(const RenderTarget& target, std::string& error) {
    std::optional<BaseKeymap> base;
    // No option file means no base, which is no error: the keymap is then written alone.
    if (target.option_file != nullptr) {
        base.emplace();
        error = read_base_keymap(target.option_word, *target.option_file, *base, target.words);
        // An empty text is the sign of success, so every failure in read_base_keymap must return
        // some words.
        if (!error.empty()) {
            return nullptr;
        }
    }
    return std::make_unique<MozcRenderer>(target.out, target.notes, target.words, std::move(base));
}

}  // namespace bindlist
