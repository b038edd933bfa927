// The Mozc keymap of one environment file (mozc_keymap.hpp), for Mozc's
// keymap editor to import ("Import from file...") in place of its own.
//
// UTF-8 with LF line ends, the keymap alone, or a base keymap with the
// environment's keys put in: the one that --mozc-base names, read whole (at
// most 1 MiB) and checked before any file is listed. Each binding left out
// is a note: "function 37 (全文字削除) [CTRL]+U: left out of Composition,
// where Ctrl u is function 3 (ひらがな(後)変換)'s". A file that was not
// listed gives no keymap.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "facts/file_facts.hpp"
#include "outputs/mozc/mozc_keymap.hpp"
#include "outputs/renderer.hpp"
#include "text/text_stream.hpp"
#include "text/words.hpp"

namespace bindlist {

// The option that names the base keymap, and what it names, for messages.
inline constexpr std::string_view kMozcBaseOption = "mozc-base";
inline constexpr std::string_view kMozcBaseIs = to_translate("the Mozc keymap");
// What a user is told on a terminal where no base is given.
inline constexpr std::string_view kMozcWithoutBase =
    to_translate("Mozc replaces its whole keymap with the one it imports, so its other keys (F10 while typing, Esc "
                 "and Backspace while converting) stop working: export Mozc's keymap first and give it as "
                 "--mozc-base=KEYMAP to keep them");

class MozcRenderer final : public Renderer {
public:
    MozcRenderer(TextWriter& out, Notes& notes, const Words& words, std::optional<BaseKeymap> base)
        : Renderer(out), out_(out), notes_(notes), words_(words), base_(std::move(base)) {}

protected:
    void write_file(const FileFacts& facts) override;

private:
    TextWriter& out_;
    Notes& notes_;
    const Words& words_;
    std::optional<BaseKeymap> base_;
};

// The renderer for target, with the base keymap its option file holds;
// nullptr, and a usage error's text, where that cannot be read or is no
// keymap.
std::unique_ptr<Renderer> make_mozc_renderer(const RenderTarget& target, std::string& error);

}  // namespace bindlist
