// The table of outputs.
#include "outputs/outputs.hpp"

#include <algorithm>
#include <array>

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

template <class Kind>
std::unique_ptr<Renderer> make_plain(const RenderTarget& target, std::string& /*error*/) {
    return std::make_unique<Kind>(target.out);
}

template <class Kind>
std::unique_ptr<Renderer> make_worded(const RenderTarget& target, std::string& /*error*/) {
    return std::make_unique<Kind>(target.out, target.words);
}

std::unique_ptr<Renderer> make_listing(const RenderTarget& target, std::string& /*error*/) {
    return std::make_unique<ListingRenderer>(target.out, target.form);
}

// The first row is what a run writes when no -f is given.
constexpr auto kOutputs = std::to_array<Output>({
    // name, follows the terminal, UTF-8 by its standard, one file's document, its own bytes, its option, what that names
    {"list", true, false, false, false, {}, {}, &make_listing},
    {"tsv", false, false, false, false, {}, {}, &make_plain<TsvRenderer>},
    {"json", false, true, false, false, {}, {}, &make_worded<JsonRenderer>},
    {"mozc", false, false, true, false, kMozcBaseOption, kMozcBaseIs, &make_mozc_renderer},
    {"svg", false, false, true, false, {}, {}, &make_worded<SvgRenderer>},
    {"ucf", false, false, true, true, {}, {}, &make_plain<UcfRenderer>},
});
static_assert(kOutputs.front().follows_terminal && kOutputs.front().file_option.empty(),
              "the default output is the listing, which takes no option of its own");
static_assert(std::none_of(kOutputs.begin(), kOutputs.end(), [](const Output& o) { return o.follows_terminal && o.utf8_by_standard; }),
              "an output that follows the terminal may be the DOS bytes");
static_assert(std::all_of(kOutputs.begin(), kOutputs.end(), [](const Output& o) { return !o.own_bytes || o.one_file; }),
              "a file's own bytes are a document of that one file");

}  // namespace

std::span<const Output> all_outputs() {
    return kOutputs;
}

const Output* find_output(std::string_view name) {
    // In any letter case, as "-f TSV" is typed.
    const auto* it = std::find_if(kOutputs.begin(), kOutputs.end(), [name](const Output& o) {
        return o.name.size() == name.size() &&
               std::equal(name.begin(), name.end(), o.name.begin(), [](char a, char b) { return ascii_lower(a) == b; });
    });
    return it == kOutputs.end() ? nullptr : it;
}

std::string output_names(const Words& words) {
    std::string names;
    for (std::size_t i = 0; i + 1 < kOutputs.size(); ++i) {
        if (i != 0) {
            names += words.tr(", ");
        }
        names += kOutputs[i].name;
    }
    return words.tr_format("%s or %s", {names, kOutputs.back().name});
}

}  // namespace bindlist
