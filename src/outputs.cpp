/*
 * Holds the table of output kinds, each with a name and the function that makes its renderer;
 * looking up a name and listing the names both read that table.
 */
#include "outputs.hpp"

#include <algorithm>
#include <array>

#include "json_output.hpp"
#include "listing.hpp"
#include "tsv_output.hpp"

namespace bindlist {

namespace {

// The form is taken and ignored so that these makers have the same type as make_listing and fit
// the table.
template <class Kind>
std::unique_ptr<Renderer> make_plain(TextWriter& out, TextForm /*form*/) {
    return std::make_unique<Kind>(out);
}

std::unique_ptr<Renderer> make_listing(TextWriter& out, TextForm form) {
    return std::make_unique<ListingRenderer>(out, form);
}

// The first row is what a run writes when no -f is given.
constexpr auto kOutputs = std::to_array<Output>({
    {"list", true, &make_listing},
    {"tsv", false, &make_plain<TsvRenderer>},
    {"json", false, &make_plain<JsonRenderer>},
});

}  // namespace

// Matches the exact name; null where there is none.
const Output* find_output(std::string_view name) {
    const auto* it = std::find_if(kOutputs.begin(), kOutputs.end(), [name](const Output& o) { return o.name == name; });
    return it == kOutputs.end() ? nullptr : it;
}

// The three rows give "list, tsv or json".
std::string output_names() {
    std::string names;
    for (std::size_t i = 0; i < kOutputs.size(); ++i) {
        names += i == 0 ? "" : i + 1 == kOutputs.size() ? " or " : ", ";
        names += kOutputs[i].name;
    }
    return names;
}

}  // namespace bindlist
