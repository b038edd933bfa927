// Draws one file's bindings on the PC-98 keyboard as SVG.
#include "outputs/svg/svg_output.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/svg/function_kinds.hpp"
#include "outputs/svg/keyboard_layout.hpp"

namespace bindlist {

namespace {

constexpr int kScale = 6;  // pixels to a tenth of a key
constexpr int kMargin = 10;
constexpr int kTop = 40;
constexpr int kLineHeight = 9;
constexpr int kLabelSize = 8;
constexpr int kMostLines = 5;

constexpr std::string_view kFonts =
    "'Noto Sans CJK JP', 'Noto Sans JP', 'IPAGothic', 'IPAexGothic', 'Hiragino Sans', 'Yu Gothic', "
    "'Meiryo', sans-serif";


std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The first count characters of UTF-8 text, and "…" where it had more.
std::string shortened(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t seen = 0; pos < text.size() && seen < count; ++seen) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        pos += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    }
    return pos >= text.size() ? std::string(text) : std::string(text.substr(0, pos)) + "…";
}

struct Bound {
    Layer layer;
    int function;
    std::string_view name;  // UTF-8
};

// Appends each piece.
void add(std::string& out, std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        out.append(piece);
    }
}

std::string number(int n) {
    return std::to_string(n);
}

// Every binding of the file on its key, in the keyboard's order, and the
// names of those no key shows.
struct Bindings {
    std::vector<std::vector<Bound>> on_key;
    std::vector<std::string> unplaced;
};

Bindings bindings_of(const FileFacts& facts) {
    Bindings bindings{std::vector<std::vector<Bound>>(keyboard().size()), {}};
    for (const FunctionRow& row : facts.rows) {
        for (const auto& [name, key_code, shift_code] : row.definitions()) {
            if (name->is_dash()) {
                continue;
            }
            if (const std::optional<Placement> at = place(key_code, shift_code)) {
                bindings.on_key[at->key].push_back({at->layer, row.number, row.name(Encoding::utf8)});
            } else {
                std::string text;
                add(text, {number(row.number), " ", row.name(Encoding::utf8), " ", name->in(Encoding::utf8)});
                bindings.unplaced.push_back(std::move(text));
            }
        }
    }
    for (std::vector<Bound>& on : bindings.on_key) {
        std::stable_sort(on.begin(), on.end(), [](const Bound& a, const Bound& b) { return a.layer < b.layer; });
    }
    return bindings;
}

// One key: its group, its tooltip with every binding whole, its cap in the
// colour of its first function's kind, its legend and a label per binding.
void put_key(std::string& svg, const KeyCap& key, const std::vector<Bound>& on) {
    const int x = kMargin + key.x * kScale;
    const int y = kTop + key.y * kScale;
    const int w = key.width * kScale;
    const int h = key.height * kScale;
    const FunctionKind* kind = on.empty() ? nullptr : &kind_of(on.front().function);
    const std::string_view ink = kind != nullptr ? kind->text : "#000000";
    add(svg, {"<g id=\"key-", key.id, "\" class=\"key", on.empty() ? "" : " bound\" tabindex=\"0",
              "\">\n<title>", escaped(key.legend)});
    for (const Bound& b : on) {
        add(svg, {"\n", layer_row(b.layer).name, b.layer == Layer::plain ? "" : ": ", number(b.function), " ",
                  escaped(b.name)});
    }
    add(svg, {"</title>\n<rect x=\"", number(x + 1), "\" y=\"", number(y + 1), "\" width=\"", number(w - 2),
              "\" height=\"", number(h - 2), R"(" rx="4" fill=")", kind != nullptr ? kind->fill : "#FFFFFF",
              "\" stroke=\"#333333\"/>\n<text class=\"legend\" x=\"", number(x + 5), "\" y=\"", number(y + 12),
              R"(" font-size="9" font-weight="bold" fill=")", ink, "\">", escaped(key.legend), "</text>\n"});
    const auto fits = static_cast<std::size_t>(std::max(1, (w - 10) / kLabelSize));
    for (std::size_t i = 0; i < on.size(); ++i) {
        const Bound& b = on[i];
        const auto line = static_cast<int>(std::min<std::size_t>(i, kMostLines - 1));
        // The last line that shows says how many more there are.
        std::string whole(layer_row(b.layer).tag);
        whole.append(b.name);
        const std::string own = escaped(shortened(whole, fits));
        std::string label = own;
        if (i + 1 == kMostLines && on.size() > kMostLines) {
            label.clear();
            add(label, {"+", number(static_cast<int>(on.size() - kMostLines + 1)), "…"});
        }
        add(svg, {"<text class=\"binding kind-", kind_of(b.function).id, "\" data-key=\"", key.id,
                  "\" data-layer=\"", layer_row(b.layer).id, "\" data-function=\"", number(b.function),
                  "\" data-label=\"", own, "\" x=\"",
                  number(x + 5), "\" y=\"", number(y + 22 + line * kLineHeight), "\" font-size=\"",
                  number(kLabelSize), "\" fill=\"", ink, "\"", i >= kMostLines ? " visibility=\"hidden\"" : "", ">",
                  label, "</text>\n"});
    }
    svg += "</g>\n";
}

// The legend: a swatch and a name for each kind; then the bindings no key
// shows.
void put_legend(std::string& svg, int legend_top, const std::vector<std::string>& unplaced) {
    svg += "<g class=\"kinds\">\n";
    int at = kMargin;
    for (const FunctionKind& kind : function_kinds()) {
        add(svg, {"<rect class=\"swatch kind-", kind.id, "\" x=\"", number(at), "\" y=\"", number(legend_top),
                  R"(" width="14" height="14" fill=")", kind.fill, "\" stroke=\"#333333\"/>\n<text x=\"",
                  number(at + 20), "\" y=\"", number(legend_top + 12), R"(" font-size="12" fill="#000000">)",
                  kind.name, "</text>\n"});
        at += 30 + static_cast<int>(kind.name.size()) * 7;
    }
    svg += "</g>\n";
    if (!unplaced.empty()) {
        std::string note = "On no key: ";
        for (std::size_t i = 0; i < unplaced.size(); ++i) {
            add(note, {i == 0 ? "" : "; ", unplaced[i]});
        }
        add(svg, {R"(<text class="unplaced" x=")", number(kMargin), "\" y=\"", number(legend_top + 40),
                  R"(" font-size="12" fill="#000000">)", escaped(note), "</text>\n"});
    }
}

}  // namespace

void SvgRenderer::write_file(const FileFacts& facts) {
    if (!facts.listed()) {
        return;
    }
    const Bindings bindings = bindings_of(facts);
    const int width = kMargin * 2 + kKeyboardWidth * kScale;
    const int legend_top = kTop + kKeyboardHeight * kScale + 20;
    const int height = legend_top + 40 + (bindings.unplaced.empty() ? 0 : 20);
    std::string title = escaped(facts.shown_path);
    add(title, {"  ", facts.stamp_text.view()});
    std::string svg;
    add(svg, {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
              R"(<svg xmlns="http://www.w3.org/2000/svg" class="bindlist-keyboard" width=")", number(width),
              "\" height=\"", number(height), "\" viewBox=\"0 0 ", number(width), " ", number(height),
              "\" font-family=\"", kFonts, "\">\n<title>", title, "</title>\n",
              "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n<text class=\"title\" x=\"",
              number(kMargin), R"(" y="24" font-size="16" fill="#000000">)", title, "</text>\n"});
    const auto keys = keyboard();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        put_key(svg, keys[k], bindings.on_key[k]);
    }
    put_legend(svg, legend_top, bindings.unplaced);
    svg += "</svg>\n";
    out_.put(svg);
}

}  // namespace bindlist
