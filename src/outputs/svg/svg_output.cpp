// Draws one file's bindings on the PC-98 keyboard as SVG.
#include "outputs/svg/svg_output.hpp"

#include <algorithm>
#include <cctype>
#include <array>
#include <initializer_list>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/svg/function_kinds.hpp"
#include "outputs/svg/keyboard_layout.hpp"
#include "text/words.hpp"
#include "text/utf8_text.hpp"
#include "outputs/file_name_text.hpp"
#include "text/ascii.hpp"

namespace bindlist {

namespace {

// A key of one width is 100 pixels square: its legend, then six lines of
// 11-pixel labels, each line holding eight full-width characters. In a
// narrower picture it is 80 or 90 pixels, with four or five lines of seven
// or eight characters, as the labels stay 11 pixels.
constexpr int kScale = 10;  // pixels to a tenth of a key
constexpr int kNarrowestScale = 8;
constexpr int kMargin = 10;
constexpr int kTop = 40;            // the keyboard's, below a title of one line
constexpr int kTitleSize = 16;
constexpr int kTitleLine = 20;
constexpr int kNoteSize = 13;        // the legend's lines: the kinds, the layers, the keyless
constexpr int kNoteLine = 18;
constexpr int kLegendBaseline = 13;  // below the key's top
constexpr int kLegendSize = 11;
constexpr int kFirstBaseline = 27;   // the first label's, below the key's top
constexpr int kLineHeight = 13;
constexpr int kLabelSize = 11;
constexpr int kPadding = 5;          // between a label and the key's sides
// How wide a label's characters are at kLabelSize, on the wide side of the
// fonts named: a full-width one, and any other.
constexpr int kWideWidth = 11;
constexpr int kNarrowWidth = 7;
static_assert(kFirstBaseline - kLineHeight >= kLegendBaseline && kLabelSize >= 11);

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

// The characters of UTF-8 text, each with its width on the picture.
struct Glyph {
    std::string_view text;  // cppcheck-suppress unusedStructMember
    int width;
};

std::vector<Glyph> glyphs_of(std::string_view text) {
    std::vector<Glyph> glyphs;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char c = decode_utf8(text.data(), text.size(), pos);
        const std::string_view one = text.substr(pos, std::max<std::size_t>(c.length, 1));
        glyphs.push_back({one, display_width(one, AmbiguousWidth::wide) >= 2 ? kWideWidth : kNarrowWidth});
        pos += one.size();
    }
    return glyphs;
}

// Characters that begin no line and that end none, as Japanese text is
// broken: a closing bracket, a prolonged sound mark, a small kana or a
// sound mark stays with what comes before it, an opening bracket with what
// follows.
constexpr auto kNoLineStart = std::to_array<std::string_view>({
    ")", "]", "）", "」", "』", "】", "、", "。", "，", "．", "・", "ー", "ｰ", "ﾞ", "ﾟ", "゛", "゜", "ぁ", "ぃ", "ぅ",
    "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ｧ", "ｨ", "ｩ", "ｪ",
    "ｫ", "ｯ", "ｬ", "ｭ", "ｮ", "…", "！", "？", "!", "?", ":", "/",
});
constexpr auto kNoLineEnd = std::to_array<std::string_view>({"(", "[", "（", "「", "『", "【", "/"});

// A Latin letter or digit: a word of them is broken only where it is
// longer than a line.
bool latin(std::string_view text) {
    return text.size() == 1 && std::isalnum(static_cast<unsigned char>(text[0])) != 0;
}

bool in(std::span<const std::string_view> set, std::string_view text) {
    return std::find(set.begin(), set.end(), text) != set.end();
}

// Glyphs in lines of at most room pixels, broken between characters as
// Japanese text is, never before a character that begins no line or after
// one that ends none (such a pair goes down whole), nor inside a Latin
// word; every line after the first indent pixels in, under the text after
// the label's prefix.
std::vector<std::string> lines_of(std::span<const Glyph> glyphs, int room, int indent = 0) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < glyphs.size()) {
        const int width = lines.empty() ? room : room - indent;
        std::size_t end = start;
        for (int used = 0; end < glyphs.size() && (end == start || used + glyphs[end].width <= width); ++end) {
            used += glyphs[end].width;
        }
        // Back to a place where a line may break, if the line has one.
        std::size_t at = end;
        while (at < glyphs.size() && at > start + 1 &&
               (in(kNoLineStart, glyphs[at].text) || in(kNoLineEnd, glyphs[at - 1].text) ||
                (latin(glyphs[at - 1].text) && latin(glyphs[at].text)))) {
            --at;
        }
        if (at > start + 1 || at == end) {
            end = at;
        }
        std::string line;
        for (std::size_t i = start; i < end; ++i) {
            line.append(glyphs[i].text);
        }
        lines.push_back(std::move(line));
        start = end;
    }
    if (lines.empty()) {
        lines.emplace_back();
    }
    return lines;
}

// The head and the tail of glyphs within keep pixels, "…" between them:
// functions whose names differ differ at one end (右 and 左, (前) and (後)).
// The first fixed glyphs (the layer's tag and a number) stay whole.
std::vector<Glyph> middle_shortened(std::span<const Glyph> glyphs, int keep, std::size_t fixed) {
    std::vector<Glyph> head(glyphs.begin(), glyphs.begin() + static_cast<std::ptrdiff_t>(fixed));
    std::vector<Glyph> tail;
    int used = std::accumulate(head.begin(), head.end(), 0, [](int sum, const Glyph& g) { return sum + g.width; });
    for (std::size_t front = fixed, back = glyphs.size(); front < back;) {
        const bool from_front = head.size() - fixed <= tail.size() * 2;  // two parts head, one part tail
        const Glyph& next = from_front ? glyphs[front] : glyphs[back - 1];
        if (used + next.width > keep) {
            break;
        }
        used += next.width;
        if (from_front) {
            head.push_back(next);
            ++front;
        } else {
            tail.insert(tail.begin(), next);
            --back;
        }
    }
    head.push_back({"…", kWideWidth});
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// How far a label's lines after its first are indented: under the text
// after its prefix ("G: "), where that leaves room for a few characters.
int prefix_indent(std::span<const Glyph> prefix, int room) {
    const int width = std::accumulate(prefix.begin(), prefix.end(), 0, [](int sum, const Glyph& g) { return sum + g.width; });
    return width <= room / 2 ? width : 0;
}

// Text in at most most lines of room pixels, shortened in its middle only
// where it does not fit them, its first fixed bytes never.
std::vector<std::string> wrapped(std::string_view text, std::size_t fixed, int room, std::size_t most) {
    const std::vector<Glyph> glyphs = glyphs_of(text);
    const std::vector<Glyph> prefix = glyphs_of(text.substr(0, fixed));
    const int indent = prefix_indent(prefix, room);
    std::vector<std::string> lines = lines_of(glyphs, room, indent);
    for (int keep = room * static_cast<int>(most) - kWideWidth; lines.size() > most && keep > 0; keep -= kWideWidth) {
        lines = lines_of(middle_shortened(glyphs, keep, prefix.size()), room, indent);
    }
    return lines;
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

// "6A"
std::string hex_byte(unsigned byte) {
    std::string text;
    append_hex_byte(text, byte);
    return text;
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
                // A key the program has no name for shows its code, so
                // that two such bindings differ: "????(6A)".
                std::string text;
                add(text, {number(row.number), " ", row.name(Encoding::utf8), " ", name->in(Encoding::utf8)});
                if (name->in(Encoding::utf8).find('?') != std::string_view::npos) {
                    add(text, {"(", hex_byte(static_cast<unsigned>(key_code) & 0xFFU), ")"});
                }
                bindings.unplaced.push_back(std::move(text));
            }
        }
    }
    for (std::vector<Bound>& on : bindings.on_key) {
        std::stable_sort(on.begin(), on.end(), [](const Bound& a, const Bound& b) { return a.layer < b.layer; });
    }
    return bindings;
}

// A key's labels as drawn: each binding's lines, those the key has no line
// for hidden (a single layer's view on the page shows them), and how many
// those are. Where the binding's layer alone would give it more lines than
// all layers at once do, alone holds those lines, for that view.
struct Label {
    const Bound* bound;
    std::vector<std::string> lines;
    bool shortened = false;
    bool hidden = false;
    int indent = 0;  // of the lines after the first
    std::vector<std::string> alone;
};
struct KeyLabels {
    std::vector<Label> labels;
    std::size_t more = 0;
};

std::size_t lines_on(const KeyCap& key, int scale) {
    const int lines = (key.height * scale - kFirstBaseline - 4) / kLineHeight + 1;
    return static_cast<std::size_t>(lines);
}

// The labels of the bindings on a key, each as many lines as the key
// shares out, the lines left over going in order to the labels that want
// them to be read whole; a function in numbered shows its number, so that
// it is not taken for another function whose shortened name reads the same.
KeyLabels lay_out(const KeyCap& key, const std::vector<Bound>& on, const std::set<int>& numbered, int scale) {
    KeyLabels laid;
    const std::size_t lines = lines_on(key, scale);
    const std::size_t shown = on.size() <= lines ? on.size() : lines - 1;
    laid.more = on.size() - shown;
    const std::size_t share = std::max<std::size_t>(1, lines / std::max<std::size_t>(shown, 1));
    std::size_t spare = lines - laid.more - std::min(lines - laid.more, share * shown);
    const int room = key.width * scale - 2 * kPadding;
    for (std::size_t i = 0; i < on.size(); ++i) {
        const Bound& b = on[i];
        std::string text(layer_row(b.layer).tag);
        if (numbered.count(b.function) != 0) {
            add(text, {number(b.function), " "});
        }
        const std::size_t fixed = text.size();  // the tag and the number: the name is what is shortened
        text.append(b.name);
        const int indent = prefix_indent(glyphs_of(std::string_view(text).substr(0, fixed)), room);
        const std::size_t whole = lines_of(glyphs_of(text), room, indent).size();
        std::size_t most = 1;
        if (i < shown) {
            const std::size_t extra = std::min(spare, whole > share ? whole - share : 0);
            spare -= extra;
            most = share + extra;
        }
        Label label{&b, wrapped(text, fixed, room, most), false, i >= shown, indent, {}};
        std::string joined;
        for (const std::string& line : label.lines) {
            joined += line;
        }
        label.shortened = joined != text;
        const auto in_layer = static_cast<std::size_t>(
            std::count_if(on.begin(), on.end(), [&](const Bound& other) { return other.layer == b.layer; }));
        const std::size_t most_alone = std::max<std::size_t>(1, lines / in_layer);
        if (label.shortened && most_alone > most) {
            label.alone = wrapped(text, fixed, room, most_alone);
        }
        laid.labels.push_back(std::move(label));
    }
    return laid;
}

// A label's lines, each a tspan; those after the first indent pixels in.
void put_lines(std::string& svg, int x, int indent, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        add(svg, {"<tspan x=\"", number(x + (i == 0 ? 0 : indent)), "\" dy=\"", i == 0 ? "0" : number(kLineHeight),
                  "\">", escaped(lines[i]), "</tspan>"});
    }
}

// One key: its group, its tooltip with every binding whole, its cap in the
// colour of its first function's kind, its legend and its labels.
void put_key(std::string& svg, int keyboard_top, const KeyCap& key, const std::vector<Bound>& on,
             const KeyLabels& laid, const Words& words, const SvgLayout& layout) {
    const int x = kMargin + layout.x_of(key) * layout.scale;
    const int y = keyboard_top + layout.y_of(key) * layout.scale;
    const int w = key.width * layout.scale;
    const int h = key.height * layout.scale;
    const std::size_t lines = lines_on(key, layout.scale);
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
              "\" stroke=\"#333333\"/>\n<text class=\"legend\" x=\"", number(x + kPadding), "\" y=\"",
              number(y + kLegendBaseline), R"(" font-size=")", number(kLegendSize), R"(" font-weight="bold" fill=")",
              ink, "\">", escaped(key.legend), "</text>\n"});
    int line = 0;
    for (const Label& label : laid.labels) {
        const Bound& b = *label.bound;
        const int top = y + kFirstBaseline + std::min<int>(line, static_cast<int>(lines) - 1) * kLineHeight;
        add(svg, {"<text class=\"binding kind-", kind_of(b.function).id, "\" data-key=\"", key.id,
                  "\" data-layer=\"", layer_row(b.layer).id, "\" data-function=\"", number(b.function),
                  "\" data-lines=\"", number(static_cast<int>(label.lines.size())), "\" x=\"", number(x + kPadding),
                  "\" y=\"", number(top), "\" font-size=\"", number(kLabelSize), "\" fill=\"", ink, "\"",
                  label.hidden ? " visibility=\"hidden\"" : "", ">"});
        put_lines(svg, x + kPadding, label.indent, label.lines);
        svg += "</text>\n";
        if (!label.alone.empty()) {
            add(svg, {"<text class=\"alone kind-", kind_of(b.function).id, "\" data-key=\"", key.id,
                      "\" data-layer=\"", layer_row(b.layer).id, "\" data-function=\"", number(b.function),
                      "\" data-lines=\"", number(static_cast<int>(label.alone.size())), "\" x=\"",
                      number(x + kPadding), "\" y=\"", number(top), "\" font-size=\"", number(kLabelSize),
                      "\" fill=\"", ink, R"(" display="none">)"});
            put_lines(svg, x + kPadding, label.indent, label.alone);
            svg += "</text>\n";
        }
        if (!label.hidden) {
            line += static_cast<int>(label.lines.size());
        }
    }
    if (laid.more > 0) {
        add(svg, {R"(<text class="more" data-key=")", key.id, "\" x=\"", number(x + kPadding), "\" y=\"",
                  number(y + kFirstBaseline + static_cast<int>(lines - 1) * kLineHeight), "\" font-size=\"",
                  number(kLabelSize), "\" fill=\"", ink, "\">",
                  escaped(words.tr_format("+%s more", {number(static_cast<int>(laid.more))})), "</text>\n"});
    }
    svg += "</g>\n";
}

// Keys side by side, or one above the other: at most half a key apart.
bool neighbours(const KeyCap& a, const KeyCap& b) {
    const int dx = std::max(a.x, b.x) - std::min(a.x + a.width, b.x + b.width);
    const int dy = std::max(a.y, b.y) - std::min(a.y + a.height, b.y + b.height);
    return dx <= 5 && dy <= 5;
}

// Every key's labels, numbered where a shortened label on a key or its
// neighbour would read as another function's.
std::vector<KeyLabels> labels_of(const Bindings& bindings, int scale) {
    const auto keys = keyboard();
    std::vector<std::set<int>> numbered(keys.size());
    std::vector<KeyLabels> laid(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        laid[k] = lay_out(keys[k], bindings.on_key[k], numbered[k], scale);
    }
    const auto joined = [](const Label& label) {
        std::string text;
        for (const std::string& line : label.lines) {
            text += line;
        }
        return text;
    };
    std::vector<bool> again(keys.size(), false);
    for (std::size_t a = 0; a < keys.size(); ++a) {
        for (std::size_t b = a; b < keys.size(); ++b) {
            if (!neighbours(keys[a], keys[b])) {
                continue;
            }
            for (const Label& one : laid[a].labels) {
                for (const Label& other : laid[b].labels) {
                    if ((one.shortened || other.shortened) && one.bound->function != other.bound->function &&
                        joined(one) == joined(other)) {
                        numbered[a].insert(one.bound->function);
                        numbered[b].insert(other.bound->function);
                        again[a] = again[b] = true;
                    }
                }
            }
        }
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (again[k]) {
            laid[k] = lay_out(keys[k], bindings.on_key[k], numbered[k], scale);
        }
    }
    return laid;
}

// The legend: a swatch and a name for each kind; then the bindings no key
// shows.
void put_legend(std::string& svg, int legend_top, const std::vector<std::string>& unplaced_lines, const Words& words) {
    svg += "<g class=\"kinds\">\n";
    int at = kMargin;
    for (const FunctionKind& kind : function_kinds()) {
        const std::string name(words.tr(kind.name));
        add(svg, {"<rect class=\"swatch kind-", kind.id, "\" x=\"", number(at), "\" y=\"", number(legend_top),
                  R"(" width="16" height="16" fill=")", kind.fill, "\" stroke=\"#333333\"/>\n<text x=\"",
                  number(at + 22), "\" y=\"", number(legend_top + 13), R"(" font-size="13" fill="#000000">)",
                  escaped(name), "</text>\n"});
        const std::vector<Glyph> glyphs = glyphs_of(name);
        const int width = std::accumulate(glyphs.begin(), glyphs.end(), 0,
                                          [](int sum, const Glyph& g) { return sum + g.width * 13 / kLabelSize; });
        at += 40 + width;
    }
    svg += "</g>\n";
    // What a label's prefix says: the layer it is on.
    std::string layers;
    for (const LayerRow& row : kLayers) {
        if (row.layer != Layer::plain) {
            if (!layers.empty()) {
                layers += words.tr(", ");
            }
            // "S: SHIFT": the tag without its ": ".
            layers += words.tr_format("%s: %s", {row.tag.substr(0, row.tag.size() - 2), row.name});
        }
    }
    add(svg, {R"(<text class="layers" x=")", number(kMargin), "\" y=\"", number(legend_top + 40),
              R"(" font-size="13" fill="#000000">)",
              escaped(words.tr_format("Before a label: %s; none: the key alone", {layers})), "</text>\n"});
    if (!unplaced_lines.empty()) {
        add(svg, {R"(<text class="unplaced" x=")", number(kMargin), "\" y=\"", number(legend_top + 62),
                  R"(" font-size="13" fill="#000000">)"});
        for (std::size_t i = 0; i < unplaced_lines.size(); ++i) {
            add(svg, {"<tspan x=\"", number(kMargin), "\" dy=\"", i == 0 ? "0" : number(kNoteLine), "\">",
                      escaped(unplaced_lines[i]), "</tspan>"});
        }
        svg += "</text>\n";
    }
}

// Text of size pixels in lines of at most room pixels, broken as a label
// is: the title and the list of bindings no key shows grow the picture,
// never leave it.
std::vector<std::string> text_lines(std::string_view text, int size, int room) {
    std::vector<Glyph> glyphs = glyphs_of(text);
    for (Glyph& g : glyphs) {
        g.width = (g.width * size + kLabelSize - 1) / kLabelSize;
    }
    return lines_of(glyphs, room);
}

constexpr std::int16_t kStackGap = 5;  // in tenths, between the main block and the block under it

}  // namespace

int SvgLayout::x_of(const KeyCap& key) const {
    // Under the main block, right-aligned with it.
    return stacked && key.x >= kCursorBlockX ? key.x - kKeyboardWidth + kMainBlockWidth : key.x;
}

int SvgLayout::y_of(const KeyCap& key) const {
    return stacked && key.x >= kCursorBlockX ? key.y + kKeyboardHeight + kStackGap : key.y;
}

int SvgLayout::width() const {
    return stacked ? kMainBlockWidth : kKeyboardWidth;
}

int SvgLayout::height() const {
    return stacked ? 2 * kKeyboardHeight + kStackGap : kKeyboardHeight;
}

int SvgLayout::widest() {
    return 2 * kMargin + kKeyboardWidth * kScale;
}

int SvgLayout::narrowest() {
    return 2 * kMargin + kMainBlockWidth * kNarrowestScale;
}

std::optional<SvgLayout> SvgLayout::fitting(int pixels) {
    if (pixels >= widest()) {
        return SvgLayout{};
    }
    if (pixels < narrowest()) {
        return std::nullopt;
    }
    return SvgLayout{std::min(kScale, (pixels - 2 * kMargin) / kMainBlockWidth), true};
}

void SvgRenderer::write_file(const FileFacts& facts) {
    if (!facts.listed()) {
        return;
    }
    const Bindings bindings = bindings_of(facts);
    const int width = kMargin * 2 + layout_.width() * layout_.scale;
    // The date as today's reader writes it ("1994-03-07 09:02:10"), where
    // the stamp is one; else the DOS words as the listing shows them.
    std::string title = name_text(facts.name, NameForm::shown);
    add(title, {"  ", stamp_text(facts.stamp, StampForm::picture).view()});
    const std::vector<std::string> title_lines = text_lines(title, kTitleSize, width - 2 * kMargin);
    std::string unplaced;
    for (std::size_t i = 0; i < bindings.unplaced.size(); ++i) {
        add(unplaced, {i == 0 ? "" : words_.tr("; "), bindings.unplaced[i]});
    }
    const std::vector<std::string> unplaced_lines =
        unplaced.empty() ? std::vector<std::string>()
                         : text_lines(words_.tr_format("On no key: %s", {unplaced}), kNoteSize, width - 2 * kMargin);
    const int top = kTop + static_cast<int>(title_lines.size() - 1) * kTitleLine;
    const int legend_top = top + layout_.height() * layout_.scale + 20;
    const int height = legend_top + 52 +
                       (unplaced_lines.empty() ? 0 : 22 + static_cast<int>(unplaced_lines.size() - 1) * kNoteLine);
    std::string svg;
    add(svg, {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
              R"(<svg xmlns="http://www.w3.org/2000/svg" class="bindlist-keyboard" width=")", number(width),
              "\" height=\"", number(height), "\" viewBox=\"0 0 ", number(width), " ", number(height),
              "\" font-family=\"", kFonts, "\">\n<title>", escaped(title), "</title>\n",
              "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n<text class=\"title\" x=\"",
              number(kMargin), R"(" y="24" font-size="16" fill="#000000">)"});
    for (std::size_t i = 0; i < title_lines.size(); ++i) {
        add(svg, {"<tspan x=\"", number(kMargin), "\" dy=\"", i == 0 ? "0" : number(kTitleLine), "\">",
                  escaped(title_lines[i]), "</tspan>"});
    }
    svg += "</text>\n";
    const auto keys = keyboard();
    const std::vector<KeyLabels> laid = labels_of(bindings, layout_.scale);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        put_key(svg, top, keys[k], bindings.on_key[k], laid[k], words_, layout_);
    }
    put_legend(svg, legend_top, unplaced_lines, words_);
    svg += "</svg>\n";
    out_.put(svg);
}

}  // namespace bindlist

namespace bindlist {

std::unique_ptr<Renderer> make_svg_renderer(const RenderTarget& target, std::string& error) {
    SvgLayout layout;
    if (target.option_given) {
        // Decimal digits only, as a width is typed; a long one is wide.
        const std::string_view word = target.option_word;
        const bool digits = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int pixels = !digits ? 0 : word.size() > 5 ? SvgLayout::widest() : std::stoi(std::string(word));
        const std::optional<SvgLayout> fitting = SvgLayout::fitting(pixels);
        if (!fitting) {
            error = target.words.tr_format("option '--%s' takes a width of %s pixels or more, not %s",
                                           {kSvgWidthOption, std::to_string(SvgLayout::narrowest()), quoted_ascii(word)});
            return nullptr;
        }
        layout = *fitting;
    }
    return std::make_unique<SvgRenderer>(target.out, target.words, layout);
}

}  // namespace bindlist
