// The Mozc keymap of one environment file (mozc_keymap.hpp), for Mozc's
// keymap editor to import ("Import from file...") in place of its own.
//
// UTF-8 with LF line ends, the keymap alone, or a base keymap with the
// environment's keys put in. Each binding left out is a line on the error
// stream: "bindlist: PATH: function 37 (全文字削除) [CTRL]+U: left out of
// Composition, where Ctrl u is function 3 (ひらがな(後)変換)'s". A file that
// was not listed gives no keymap.
#pragma once

#include "facts/file_facts.hpp"
#include "outputs/mozc/mozc_keymap.hpp"
#include "outputs/renderer.hpp"
#include "text/text_stream.hpp"

namespace bindlist {

class MozcRenderer final : public Renderer {
public:
    MozcRenderer(TextWriter& out, TextWriter& notes, Encoding notes_encoding, const BaseKeymap* base)
        : out_(out), notes_(notes), notes_encoding_(notes_encoding), base_(base) {}
    void file(const FileFacts& facts) override;

private:
    TextWriter& out_;
    TextWriter& notes_;
    Encoding notes_encoding_;
    const BaseKeymap* base_;
};

}  // namespace bindlist
