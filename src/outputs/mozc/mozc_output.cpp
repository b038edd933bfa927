#include "outputs/mozc/mozc_output.hpp"

#include <string>

#include "text/cp932.hpp"

namespace bindlist {

void MozcRenderer::file(const FileFacts& facts) {
    if (!facts.listed()) {
        return;
    }
    const MozcKeymap keymap = build_mozc_keymap(facts);
    for (const std::string& line : keymap_lines(keymap, base_)) {
        out_.put(line);
        out_.put("\n");
    }
    if (keymap.notes.empty()) {
        return;
    }
    // The keymap first, so that a terminal shows the notes after it.
    out_.flush();
    const bool dos_bytes = notes_encoding_ == Encoding::sjis;
    const std::string path = dos_bytes ? facts.dos_path : facts.shown_path;
    for (const std::string& note : keymap.notes) {
        notes_.put("bindlist: ");
        notes_.put(path);
        notes_.put(": ");
        notes_.put(dos_bytes ? to_cp932(note) : note);
        notes_.put("\n");
    }
    notes_.flush();
}

}  // namespace bindlist
