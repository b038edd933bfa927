// The table of outputs.
#include "outputs/outputs.hpp"

#include <algorithm>
#include <array>

#include "outputs/diff_output.hpp"
#include "outputs/files_output.hpp"
#include "outputs/json_output.hpp"
#include "outputs/list_output.hpp"
#include "outputs/mozc/mozc_output.hpp"
#include "outputs/svg/svg_output.hpp"
#include "outputs/tsv_output.hpp"
#include "outputs/ucf_output.hpp"
#include "text/ascii.hpp"
#include "text/words.hpp"

namespace bindlist {

namespace {

// The maker functions share the signature of Output::make so that the table can point to any of
// them. Those that read no option file cannot fail this way, and leave the error text untouched.
template <class Kind>
std::unique_ptr<Renderer> make_plain(const RenderTarget& target, std::string& /*error*/) {
    return std::make_unique<Kind>(target.out);
}

// For renderers whose constructor takes the writer and the words, in that order.
template <class Kind>
std::unique_ptr<Renderer> make_worded(const RenderTarget& target, std::string& /*error*/) {
    return std::make_unique<Kind>(target.out, target.words);
}

// The only maker here that passes on whether a terminal reads the stream.
std::unique_ptr<Renderer> make_files(const RenderTarget& target, std::string& /*error*/) {
    return std::make_unique<FilesRenderer>(target.out, target.form, target.words, target.terminal);
}

std::unique_ptr<Renderer> make_diff(const RenderTarget& target, std::string& /*error*/) {
    return std::make_unique<DiffRenderer>(target.out, target.form, target.words);
}

std::unique_ptr<Renderer> make_listing(const RenderTarget& target, std::string& /*error*/) {
    return std::make_unique<ListingRenderer>(target.out, target.form);
}

// The first row is what a run writes when no -f is given.
constexpr auto kOutputs = std::to_array<Output>({
    // name, follows the terminal, UTF-8 by its standard, the files it holds, its own bytes, its option, what that
    // names, what a terminal is told without it
    {"list", true, false, 0, false, {}, {}, {}, &make_listing},
    {"tsv", false, false, 0, false, {}, {}, {}, &make_plain<TsvRenderer>},
    {"json", false, true, 0, false, {}, {}, {}, &make_worded<JsonRenderer>},
    {"files", false, false, 0, false, {}, {}, {}, &make_files},
    {"diff", false, false, 2, false, {}, {}, {}, &make_diff},
    {"mozc", false, false, 1, false, kMozcBaseOption, kMozcBaseIs, kMozcWithoutBase, &make_mozc_renderer},
    {"svg", false, false, 1, false, kSvgWidthOption, {}, {}, &make_svg_renderer},
    {"ucf", false, false, 1, true, {}, {}, {}, &make_plain<UcfRenderer>},
});
// These checks run at compile time, so a new or moved row that breaks a rule of the table stops
// the build. This one guards the first place, which is the default.
static_assert(kOutputs.front().follows_terminal && kOutputs.front().file_option.empty(),
              "the default output is the listing, which takes no option of its own");
static_assert(std::none_of(kOutputs.begin(), kOutputs.end(), [](const Output& o) { return o.follows_terminal && o.utf8_by_standard; }),
              "an output that follows the terminal may be the DOS bytes");
// The reverse is not required: mozc and svg also hold one file, but write no bytes of its own.
static_assert(std::all_of(kOutputs.begin(), kOutputs.end(), [](const Output& o) { return !o.own_bytes || o.files == 1; }),
              "a file's own bytes are a document of that one file");
static_assert(std::all_of(kOutputs.begin(), kOutputs.end(), [](const Output& o) { return o.files <= 2; }),
              "a document holds one file, two compared, or any number");

}  // namespace

// The span points into a constant table that lives as long as the program, so callers may keep it,
// or a pointer from find_output.
std::span<const Output> all_outputs() {
    return kOutputs;
}

const Output* find_output(std::string_view name) {
    // In any letter case, as "-f TSV" is typed.
    const auto* it = std::find_if(kOutputs.begin(), kOutputs.end(), [name](const Output& o) {
        // The sizes are compared first because std::equal takes its length from name alone and
        // would otherwise read past a shorter table name. Only the typed letter is put in lower
        // case, so names in the table must be in lower case already.
        return o.name.size() == name.size() &&
               std::equal(name.begin(), name.end(), o.name.begin(), [](char a, char b) { return ascii_lower(a) == b; });
    });
    return it == kOutputs.end() ? nullptr : it;
}

std::string output_names(const Words& words) {
    std::string names;
    // The loop stops before the last name, which "or" joins at the end: the present table gives
    // "list, tsv, json, files, diff, mozc, svg or ucf" in English. A new row appears in the
    // message without a change here.
    for (std::size_t i = 0; i + 1 < kOutputs.size(); ++i) {
        if (i != 0) {
            names += words.tr(", ");
        }
        names += kOutputs[i].name;
    }
    return words.tr_format("%s or %s", {names, kOutputs.back().name});
}

}  // namespace bindlist
