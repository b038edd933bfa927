// Writes a line for each listed file: TSV, or columns on a terminal.
#include "outputs/files_output.hpp"

#include <algorithm>
#include <string_view>

#include "facts/keys_digest.hpp"
#include "outputs/file_name_text.hpp"
#include "outputs/tsv_output.hpp"
#include "text/text_format.hpp"

namespace bindlist {

namespace {

// Gives each listed file one line, as TSV or as a row of a terminal table. TSV lines go out as
// soon as they are made, while a terminal's rows, headings included, wait in held_ until a batch
// is full or the run ends, since widths need the cells first. Both ways share first_, so which
// file counts as the first of its kind depends on the order of the calls. begin must come first
// and end last, or the headings or the last rows are lost.
constexpr std::string_view kHeader = "path\tmodified\tsize\tkeys\tsame_as\n";
// The terminal's header, in the user's language.
constexpr auto kHeadings = std::to_array<std::string_view>({
    to_translate("FILE"), to_translate("MODIFIED"), to_translate("SIZE"), to_translate("KEYS"), to_translate("SAME AS"),
});
constexpr std::size_t kSizeColumn = 2;  // right-aligned, as ls aligns sizes
constexpr std::size_t kShortDigest = 12;
constexpr std::string_view kGap = "  ";

}  // namespace

void FilesRenderer::begin() {
    if (!terminal_) {
        out_.put(kHeader);
        return;
    }
    Row heading;
    std::transform(kHeadings.begin(), kHeadings.end(), heading.begin(),
                   [this](std::string_view text) { return std::string(words_.tr(text)); });
    held_.push_back(std::move(heading));
}

void FilesRenderer::write_file(const FileFacts& facts) {
    if (!facts.listed()) {
        return;
    }
    const std::string digest = keys_digest(facts);
    const NameForm form = terminal_ ? NameForm::shown : NameForm::field;
    std::string path = name_text(facts.name, form);
    // try_emplace leaves an existing entry alone, so later files with this digest all name the
    // first path. The whole digest decides, not its shown digits.
    const auto [first, fresh] = first_.try_emplace(digest, path);
    const std::string same = fresh ? std::string() : first->second;
    const std::string size = facts.size ? std::to_string(*facts.size) : std::string();
    if (!terminal_) {
        std::string line;
        escape_field(line, path);
        line += '\t';
        line += stamp_text(facts.stamp, StampForm::iso).view();
        line += '\t';
        line += size;
        line += '\t';
        line += digest;
        line += '\t';
        escape_field(line, same);
        line += '\n';
        out_.put(line);
        return;
    }
    held_.push_back({std::move(path), std::string(stamp_text(facts.stamp, StampForm::picture).view()),
                     size.empty() ? std::string("-") : size, digest.substr(0, kShortDigest), same});
    if (held_.size() >= kHeldRows) {
        write_held();
    }
}

void FilesRenderer::end() {
    write_held();
}

void FilesRenderer::write_held() {
    for (const Row& row : held_) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            // Widths only grow, and every held row is measured before one is written, so the
            // unsigned pad below cannot wrap.
            widths_[column] = std::max(widths_[column], text_width(row[column], form_.measure));
        }
    }
    std::string text;
    for (const Row& row : held_) {
        // The last column is not padded: no line ends in blanks.
        std::size_t last = kColumns;
        // With same_as empty, last is 4 and the digest ends the line.
        while (last > 1 && row[last - 1].empty()) {
            --last;
        }
        for (std::size_t column = 0; column < last; ++column) {
            const std::size_t pad = widths_[column] - text_width(row[column], form_.measure);
            // In a column 6 wide, 1407 gets its two blanks in front.
            if (column == kSizeColumn) {
                text.append(pad, ' ');
            }
            text += row[column];
            if (column + 1 < last) {
                if (column != kSizeColumn) {
                    text.append(pad, ' ');
                }
                text += kGap;
            }
        }
        text += '\n';
    }
    held_.clear();
    out_.put(text);
}

}  // namespace bindlist
