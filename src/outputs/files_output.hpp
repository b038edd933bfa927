// -f files: the files themselves, a line each, as ls -l shows files: the
// path, the stamp, the size, the keys' digest, and the first file before
// it with the same keys, so that copies of one setting show as such.
//
// To a file or a pipe it is TSV for scripts, UTF-8 with LF, a header row
// first, the fields escaped as the TSV listing's are:
//
//   path  modified  size  keys  same_as
//
// modified is ISO 8601 as JSON's, keys the digest JSON's "keys" holds,
// size and same_as empty where there is none. On a terminal the columns
// are lined up by their width there, under a header in the user's
// language, with the digest's first 12 digits. A file that failed has no
// line: its message is the run's.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "outputs/renderer.hpp"
#include "text/words.hpp"

namespace bindlist {

class FilesRenderer final : public Renderer {
public:
    FilesRenderer(TextWriter& out, TextForm form, const Words& words, bool terminal)
        : Renderer(out), out_(out), form_(form), words_(words), terminal_(terminal) {}
    void begin() override;
    void end() override;

    // The rows a terminal's columns are measured over before they are
    // written: the widths of the first so many hold for the rest, widened
    // where a later batch needs it, so that memory stays flat.
    static constexpr std::size_t kHeldRows = 1000;

protected:
    void write_file(const FileFacts& facts) override;

private:
    static constexpr std::size_t kColumns = 5;
    using Row = std::array<std::string, kColumns>;

    TextWriter& out_;
    TextForm form_;
    const Words& words_;
    bool terminal_;
    // Each digest seen, with the path of the first file that had it.
    std::unordered_map<std::string, std::string> first_;
    std::vector<Row> held_;
    std::array<std::size_t, kColumns> widths_{};

    void write_held();
};

}  // namespace bindlist
