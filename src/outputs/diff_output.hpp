// -f diff: two files compared, function by function, as they bind.
//
// A header names both, A and B, with their stamps; then each function whose
// keys differ, its number and name on a line, A's two keys and B's on the
// two lines under it, in the listing's spelling. Where a key shows as the
// same name in both though its codes differ ("????", a shift code of no
// modifier), both show the codes too, so that no difference is hidden.
// Two files that bind alike give "no function binds otherwise".
//
//   A: old/KEYS.UCF     1994-03-07 09:02:10
//   B: new/ATOK/ME.UCF  1995-01-10 12:00:00
//
//     3 : ひらがな(後)変換
//         A: [f.6]                   [CTRL]+U
//         B: [f.6]                   [CTRL]+Y
//
// UTF-8 with LF wherever it goes. A document of two files: the run names
// exactly two; where either failed, the document is empty and the run's
// message says why.
#pragma once

#include <memory>
#include <vector>

#include "outputs/renderer.hpp"
#include "text/words.hpp"

namespace bindlist {

class DiffRenderer final : public Renderer {
public:
    DiffRenderer(TextWriter& out, TextForm form, const Words& words)
        : Renderer(out), out_(out), form_(form), words_(words) {}
    void end() override;

protected:
    void write_file(const FileFacts& facts) override;

private:
    TextWriter& out_;
    TextForm form_;
    const Words& words_;
    std::vector<std::unique_ptr<FileFacts>> files_;  // A and B, as they came
};

}  // namespace bindlist
