// The picture of the bindings: where each key definition goes on the
// keyboard, by rows; for generated environments, every binding on its key
// and layer and nothing else marked; the kinds' colours by a table. That
// the SVG is XML that another renderer draws is svg_test.sh's.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "facts/function_slots.hpp"
#include "outputs/svg/function_kinds.hpp"
#include "outputs/svg/keyboard_layout.hpp"
#include "outputs/svg/svg_output.hpp"
#include "test_support.hpp"
#include "text/utf8_text.hpp"

namespace bindlist {
namespace {

std::string placed(std::int16_t key, std::int16_t shift) {
    const std::optional<Placement> at = place(key, shift);
    if (!at) {
        return "";
    }
    return std::string(keyboard()[at->key].id) + "/" + std::string(layer_row(at->layer).id);
}

TEST(KeyboardLayout, EachKeyDefinitionGoesOnItsKeyAndLayer) {
    struct Case {
        std::int16_t key, shift;
        const char* where;  // empty: on no key
    } const cases[] = {
        {0x60, 0x00, "XFER/plain"},
        {0x60, 0x05, "XFER/shift"},
        {0x60, 0x11, "XFER/ctrl"},
        {0x62, 0x35, "ROLLDOWN/shift-grph-ctrl"},
        {0x20, 0x00, "SPACE/plain"},
        {0x20, 0x30, "SPACE/grph-ctrl"},
        {0x08, 0x00, "BS/plain"},
        {0x08, 0x10, "H/ctrl"},  // [CTRL]+H is the H key's CTRL layer
        {0x0D, 0x10, "M/ctrl"},
        {0x1B, 0x10, "LBRACKET/ctrl"},
        {0x1C, 0x10, "YEN/ctrl"},
        {0x00, 0x10, "AT/ctrl"},
        {0x2A, 0x21, "F10/grph"},
        {0x69, 0x05, "HOMECLR/shift"},
        {0x6A, 0x00, ""},  // "????"
        {0x41, 0x10, ""},  // "[CTRL]+" alone
        {0x60, 0x07, ""},  // a shift code of no modifier set
        {0x20, 0x05, ""},  // a key's shift code on SPACE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.shift << " " << c.key);
        EXPECT_EQ(placed(c.key, c.shift), c.where);
    }
}

// The contrast ratio of two colours "#RRGGBB", as WCAG 2 computes it.
double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::string_view colour) {
    const auto hex = [&colour](std::size_t at) {
        const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        return digit(colour[at]) * 16 + digit(colour[at + 1]);
    };
    return 0.2126 * channel(hex(1)) + 0.7152 * channel(hex(3)) + 0.0722 * channel(hex(5));
}

double contrast_ratio(std::string_view a, std::string_view b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour's CIELAB coordinates, as a person with full colour vision sees
// it, or one with protanopia, deuteranopia or tritanopia (Machado, Oliveira
// and Fernandes's matrices, severity 1, on linear RGB).
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr std::array<Matrix, 4> kVisions{{
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
}};

std::array<double, 3> lab_as_seen(std::string_view colour, const Matrix& vision) {
    const auto hex = [&colour](std::size_t at) {
        const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        return digit(colour[at]) * 16 + digit(colour[at + 1]);
    };
    const std::array<double, 3> rgb{channel(hex(1)), channel(hex(3)), channel(hex(5))};
    std::array<double, 3> seen{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double v = vision[i][0] * rgb[0] + vision[i][1] * rgb[1] + vision[i][2] * rgb[2];
        seen[i] = std::clamp(v, 0.0, 1.0);
    }
    const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The seven kinds stay apart, as CIELAB distances, for full colour vision
// and for each of the common colour-vision deficiencies.
TEST(FunctionKinds, TheKindsStayApartUnderTheCommonColourVisionDeficiencies) {
    const auto kinds = function_kinds();
    for (std::size_t v = 0; v < kVisions.size(); ++v) {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            for (std::size_t j = i + 1; j < kinds.size(); ++j) {
                const auto a = lab_as_seen(kinds[i].fill, kVisions[v]);
                const auto b = lab_as_seen(kinds[j].fill, kVisions[v]);
                const double distance = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
                EXPECT_GE(distance, 12.0) << "vision " << v << ": " << kinds[i].name << " and " << kinds[j].name;
            }
        }
    }
}

TEST(FunctionKinds, EachColourKeepsItsTextReadableAndApartFromTheOthers) {
    std::set<std::string_view> fills;
    for (const FunctionKind& kind : function_kinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_GE(contrast_ratio(kind.text, kind.fill), 4.5);
        EXPECT_TRUE(fills.insert(kind.fill).second);
        // The keyboard's own ink, on the white page, is readable beside it.
        EXPECT_GE(contrast_ratio(kind.fill, "#FFFFFF"), 1.3);
    }
    EXPECT_EQ(fills.size(), 7U);
    EXPECT_NEAR(contrast_ratio("#000000", "#FFFFFF"), 21.0, 1e-9);
    EXPECT_EQ(kind_of(1).id, "conversion");
    EXPECT_EQ(kind_of(32).id, "commit");
    EXPECT_EQ(kind_of(52).id, "cursor");
    EXPECT_EQ(kind_of(47).id, "candidates");
    EXPECT_EQ(kind_of(56).id, "modes");
    EXPECT_EQ(kind_of(65).id, "menus");
    EXPECT_EQ(kind_of(59).id, "other");
}

std::string svg_of(const std::string& file, std::string_view word = "KEYS.UCF") {
    test::StringSink sink;
    TextWriter out(sink, LineEnd::lf);
    SvgRenderer(out, test::kEnglish).file(test::facts_of(word, file));
    out.flush();
    return sink.text;
}

std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Generated environments: each definition is a random key of the listing's
// or a code that names none; every one on a key is marked there, on its
// layer, with its function, and the others are named in the note.
TEST(SvgOutput, EveryBindingIsOnItsKeyAndNothingElseIsMarked) {
    std::mt19937 random(20261220);
    constexpr std::array<std::int16_t, 26> kCodes{0x08, 0x09, 0x0D, 0x1B, 0x20, 0x21, 0x22, 0x23, 0x24,
                                                  0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x60, 0x61, 0x62,
                                                  0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6B};
    constexpr std::array<std::int16_t, 8> kShifts{0x00, 0x05, 0x11, 0x15, 0x21, 0x31, 0x35, 0x10};
    for (int file = 0; file < 20; ++file) {
        SCOPED_TRACE(file);
        std::string line = "/KEY=";
        for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
            for (int def = 0; def < 2; ++def) {
                const auto pick = random() % 10;
                std::int16_t key = kCodes[random() % kCodes.size()];
                std::int16_t shift = kShifts[random() % kShifts.size()];
                if (pick == 0) {
                    key = 0xFF, shift = 0xFF;  // nothing
                } else if (pick == 1) {
                    key = 0x6A;  // "????"
                } else if (shift == 0x10) {
                    key = static_cast<std::int16_t>(random() % 0x20);  // a control letter
                }
                std::array<char, 5> text{};
                std::snprintf(text.data(), text.size(), "%02X%02X", static_cast<unsigned>(shift),
                              static_cast<unsigned>(key));
                line += text.data();
            }
        }
        const std::string file_bytes = line + "\r\n";
        const FileFacts facts = test::facts_of("KEYS.UCF", file_bytes);
        const std::string svg = svg_of(file_bytes);
        // The bindings no key shows, their lines joined.
        std::string unplaced;
        const std::size_t list = svg.find("class=\"unplaced\"");
        for (std::size_t span = svg.find("<tspan", list); list != std::string::npos && span != std::string::npos &&
                                                          span < svg.find("</text>", list);
             span = svg.find("<tspan", span + 1)) {
            const std::size_t text = svg.find('>', span) + 1;
            unplaced += svg.substr(text, svg.find("</tspan>", text) - text);
        }
        std::size_t on_keys = 0;
        std::set<std::string> bound_keys;
        for (const FunctionRow& row : facts.rows) {
            for (const auto& [name, key, shift] : row.definitions()) {
                if (name->is_dash()) {
                    continue;
                }
                const std::optional<Placement> at = place(key, shift);
                if (!at) {
                    EXPECT_NE(unplaced.find(std::to_string(row.number) + " " + std::string(row.name(Encoding::utf8)) +
                                            " " + std::string(name->in(Encoding::utf8))),
                              std::string::npos)
                        << "unplaced " << row.number;
                    continue;
                }
                const std::string id(keyboard()[at->key].id);
                bound_keys.insert(id);
                ++on_keys;
                const std::string mark = "data-key=\"" + id + "\" data-layer=\"" + std::string(layer_row(at->layer).id) +
                                         "\" data-function=\"" + std::to_string(row.number) + "\"";
                EXPECT_NE(svg.find(mark), std::string::npos) << mark;
            }
        }
        // One label a binding, besides its single layer's form.
        EXPECT_EQ(count(svg, "data-function=\"") - count(svg, "class=\"alone "), on_keys);
        EXPECT_EQ(count(svg, "class=\"key bound\""), bound_keys.size());
        EXPECT_EQ(count(svg, "<g id=\"key-"), keyboard().size());
    }
}

TEST(SvgOutput, TheTitleNamesTheFileAndItsDate) {
    const std::string svg = svg_of(test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.UCF"));
    EXPECT_NE(svg.find("<title>KEYS.UCF  1994-03-07 09:02:10</title>"), std::string::npos);
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
    // The sample's conversion key, its SPACE and a CTRL letter.
    EXPECT_NE(svg.find("data-key=\"XFER\" data-layer=\"plain\" data-function=\"1\""), std::string::npos);
    EXPECT_NE(svg.find("data-key=\"SPACE\" data-layer=\"shift\" data-function=\"2\""), std::string::npos);
    EXPECT_NE(svg.find("data-key=\"H\" data-layer=\"ctrl\" data-function=\"39\""), std::string::npos);
}

// A name's &, < and > are escaped, and U+FFFE and U+FFFF, which XML
// forbids, show as U+FFFD: the picture stays well-formed whatever the name.
TEST(SvgOutput, ANameOfMarkupCharactersKeepsThePictureWellFormed) {
    const std::string sample = test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.UCF");
    test::StringSink sink;
    TextWriter out(sink, LineEnd::lf);
    SvgRenderer(out, test::kEnglish).file(test::facts_of("a&b<c>\xEF\xBF\xBE.UCF", sample));
    out.flush();
    EXPECT_NE(sink.text.find("<title>a&amp;b&lt;c&gt;\xEF\xBF\xBD.UCF  1994-03-07 09:02:10</title>"), std::string::npos)
        << sink.text.substr(0, 400);
    EXPECT_EQ(sink.text.find("a&b"), std::string::npos);
    EXPECT_EQ(sink.text.find("\xEF\xBF\xBE"), std::string::npos);
}

// A key line whose functions' first definitions are given ("0021": F1
// with no shift), every other definition none.
std::string line_of(const std::map<int, std::string>& first) {
    std::string line = "/KEY=";
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        const auto it = first.find(function_number(slot));
        line += (it == first.end() ? std::string("FFFF") : it->second) + "FFFF";
    }
    return line + "\r\n";
}

// The labels on a key, as drawn: each binding's lines, and whether it is
// hidden; the key's "+N more", or nothing.
struct DrawnLabel {
    std::vector<std::string> lines;
    bool hidden;
};
// The labels on key of a class: "binding" for all layers at once, "alone"
// for one layer's view.
std::vector<DrawnLabel> labels_on(const std::string& svg, std::string_view key, std::string_view kind = "binding") {
    std::vector<DrawnLabel> labels;
    const std::string mark = "class=\"" + std::string(kind);
    for (std::size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
        const std::size_t open = svg.find('>', at);
        const std::string head = svg.substr(at, open - at);
        if (head.find("data-key=\"" + std::string(key) + "\"") == std::string::npos) {
            continue;
        }
        DrawnLabel label{{}, head.find("visibility=\"hidden\"") != std::string::npos};
        const std::size_t end = svg.find("</text>", open);
        for (std::size_t span = svg.find("<tspan", open); span < end; span = svg.find("<tspan", span + 1)) {
            const std::size_t text = svg.find('>', span) + 1;
            label.lines.push_back(svg.substr(text, svg.find("</tspan>", text) - text));
        }
        labels.push_back(std::move(label));
    }
    return labels;
}
std::string more_on(const std::string& svg, std::string_view key) {
    const std::size_t at = svg.find("class=\"more\" data-key=\"" + std::string(key) + "\"");
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t text = svg.find('>', at) + 1;
    return svg.substr(text, svg.find('<', text) - text);
}
std::string joined(const DrawnLabel& label) {
    std::string text;
    for (const std::string& line : label.lines) {
        text += line;
    }
    return text;
}

// A name is wrapped inside its key over the lines the key holds, and
// shortened only where it cannot fit them, keeping both its ends; a key of
// one width holds six lines, and shows five and "+N more" past six.
TEST(SvgOutput, ALabelIsWrappedInItsKeyAndShortenedOnlyWhereItCannotFit) {
    std::map<int, std::string> first{{39, "0021"}, {5, "0022"}};
    for (int function = 11; function <= 16; ++function) {
        first[function] = "0023";  // F3: six
    }
    for (int function = 17; function <= 23; ++function) {
        first[function] = "0024";  // F4: seven
    }
    for (int function = 94; function <= 99; ++function) {
        first[function] = "0025";  // F5: six long names
    }
    const std::string svg = svg_of(line_of(first));
    const auto alone = labels_on(svg, "F1");
    ASSERT_EQ(alone.size(), 1U);
    EXPECT_EQ(alone[0].lines.size(), 2U);
    EXPECT_EQ(joined(alone[0]), "１文字削除(カーソルの左側)");  // whole, over two lines
    const auto short_one = labels_on(svg, "F2");
    ASSERT_EQ(short_one.size(), 1U);
    EXPECT_EQ(short_one[0].lines, std::vector<std::string>{"半角(後)変換"});
    const auto six = labels_on(svg, "F3");
    ASSERT_EQ(six.size(), 6U);
    EXPECT_TRUE(std::none_of(six.begin(), six.end(), [](const DrawnLabel& l) { return l.hidden; }));
    EXPECT_EQ(more_on(svg, "F3"), "");
    const auto seven = labels_on(svg, "F4");
    ASSERT_EQ(seven.size(), 7U);
    EXPECT_EQ(std::count_if(seven.begin(), seven.end(), [](const DrawnLabel& l) { return l.hidden; }), 2);
    EXPECT_EQ(more_on(svg, "F4"), "+2 more");
    const auto long_names = labels_on(svg, "F5");
    ASSERT_EQ(long_names.size(), 6U);
    std::set<std::string> texts;
    for (const DrawnLabel& label : long_names) {
        EXPECT_EQ(label.lines.size(), 1U);
        EXPECT_NE(joined(label).find("…"), std::string::npos) << joined(label);
        texts.insert(joined(label));
    }
    EXPECT_EQ(texts.size(), 6U);  // their ends kept, no two alike
    const std::string hiragana = joined(long_names[0]);  // 入力文字種全角ひらがな(あ)
    EXPECT_EQ(hiragana.substr(0, 15), "入力文字種") << hiragana;
    EXPECT_EQ(hiragana.substr(hiragana.size() - 4), "あ)") << hiragana;
}

// The lines a key has beyond its labels' shares go to those that want them,
// and a label shortened among its key's layers is there whole for its own
// layer's view; a Latin word is never broken where it fits a line.
TEST(SvgOutput, ALabelTakesTheRoomItsKeyHasToSpare) {
    const std::string sample = svg_of(test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.UCF"));
    const auto xfer = labels_on(sample, "XFER");  // four layers on six lines
    ASSERT_EQ(xfer.size(), 4U);
    for (const DrawnLabel& label : xfer) {
        EXPECT_EQ(joined(label).find("…"), std::string::npos) << joined(label);
    }
    EXPECT_EQ(xfer[2].lines, (std::vector<std::string>{"C: ＡＴＯＫ ", "ON/OFF"}));
    EXPECT_TRUE(labels_on(sample, "XFER", "alone").empty());  // nothing more to show alone

    // Six long names on F5, one in each of six layers: a line each at once,
    // all six lines in its own layer's view, where each reads whole.
    std::map<int, std::string> first;
    const std::array<const char*, 6> codes{"0025", "0525", "1125", "1525", "2125", "3125"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        first[94 + static_cast<int>(i)] = codes[i];
    }
    const std::string svg = svg_of(line_of(first));
    const auto at_once = labels_on(svg, "F5");
    const auto alone = labels_on(svg, "F5", "alone");
    ASSERT_EQ(at_once.size(), 6U);
    ASSERT_EQ(alone.size(), 6U);
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(at_once[i].lines.size(), 1U);
        EXPECT_NE(joined(at_once[i]).find("…"), std::string::npos) << joined(at_once[i]);
        EXPECT_EQ(joined(alone[i]).find("…"), std::string::npos) << joined(alone[i]);
        EXPECT_GT(alone[i].lines.size(), 1U);
    }
    // Drawn by nothing but that view.
    for (std::size_t at = svg.find("class=\"alone"); at != std::string::npos; at = svg.find("class=\"alone", at + 1)) {
        EXPECT_NE(svg.substr(at, svg.find('>', at) - at).find("display=\"none\""), std::string::npos);
    }
}

// No two neighbouring keys show one shortened text for two functions, in
// the sample and in generated environments.
TEST(SvgOutput, NeighbouringKeysNeverShowOneShortenedTextForTwoFunctions) {
    std::mt19937 random(20261221);
    std::vector<std::string> files{test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.UCF")};
    for (int file = 0; file < 20; ++file) {
        std::map<int, std::string> first;
        for (int function = 1; function <= kFunctionCount; ++function) {
            std::array<char, 5> code{};
            std::snprintf(code.data(), code.size(), "%02X%02X", random() % 2 == 0 ? 0x00U : 0x11U,
                          static_cast<unsigned>(random() % 0x20));
            first[function] = code.data();
        }
        files.push_back(line_of(first));
    }
    const auto keys = keyboard();
    for (const std::string& file : files) {
        const std::string svg = svg_of(file);
        for (std::size_t a = 0; a < keys.size(); ++a) {
            for (std::size_t b = a + 1; b < keys.size(); ++b) {
                const int dx = std::max(keys[a].x, keys[b].x) - std::min(keys[a].x + keys[a].width, keys[b].x + keys[b].width);
                const int dy = std::max(keys[a].y, keys[b].y) - std::min(keys[a].y + keys[a].height, keys[b].y + keys[b].height);
                if (dx > 5 || dy > 5) {
                    continue;
                }
                for (const DrawnLabel& one : labels_on(svg, keys[a].id)) {
                    for (const DrawnLabel& other : labels_on(svg, keys[b].id)) {
                        if (joined(one).find("…") != std::string::npos) {
                            EXPECT_NE(joined(one), joined(other)) << keys[a].id << " " << keys[b].id;
                        }
                    }
                }
            }
        }
    }
}

// Two labels on one key that would read alike are numbered, and their
// numbers kept whole, so that they differ; a label that fills its line
// exactly is whole.
TEST(SvgOutput, TwoLabelsOnOneKeyNeverReadAlike) {
    std::map<int, std::string> first{{112, "3525"}, {113, "3525"}, {1, "0025"}, {2, "0025"}, {3, "0025"}, {4, "0025"}};
    const std::string svg = svg_of(line_of(first));
    const auto labels = labels_on(svg, "F5");
    ASSERT_EQ(labels.size(), 6U);
    std::set<std::string> texts;
    for (const DrawnLabel& label : labels) {
        texts.insert(joined(label));
    }
    EXPECT_EQ(texts.size(), 6U) << svg.substr(svg.find("key-F5"), 2000);
    // 記号先頭表示 and 記号外字先頭表示, their layer's tag whole.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("SGC: 記号", 0) == 0; }),
              2);
    // "S: 半角(後)変換" is 90 pixels, an F key's room to the pixel: one line.
    const auto exact = labels_on(svg_of(line_of({{5, "0522"}})), "F2");
    ASSERT_EQ(exact.size(), 1U);
    EXPECT_EQ(exact[0].lines, std::vector<std::string>{"S: 半角(後)変換"});
}

// Every function's name, alone on a narrow key, plain and with GRPH, is
// broken as Japanese text is: no line after the first begins with a mark
// that begins none (ー, ｰ, ﾞ, a small kana, a closing bracket, 、), none ends
// with an opening bracket, and a tagged label's later lines stand under
// its text, not under its tag.
TEST(SvgOutput, LabelsBreakAsJapaneseTextBreaks) {
    const std::vector<std::string> no_start = {")", "）", "」", "、", "。", "ー", "ｰ", "ﾞ", "ﾟ", "ぁ", "っ", "ゃ", "ゅ",
                                               "ょ", "ァ", "ッ", "ャ", "ュ", "ョ", "ｧ", "ｯ", "ｬ", "ｭ", "ｮ", "…"};
    const std::vector<std::string> no_end = {"(", "（", "「"};
    for (int function = 1; function <= kFunctionCount; ++function) {
        for (const char* code : {"0022", "2122"}) {
            const std::string svg = svg_of(line_of({{function, code}}));
            const auto labels = labels_on(svg, "F2");
            ASSERT_EQ(labels.size(), 1U);
            const std::vector<std::string>& lines = labels[0].lines;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                for (const std::string& mark : no_start) {
                    EXPECT_FALSE(i > 0 && lines[i].rfind(mark, 0) == 0) << function << " " << code << ": " << lines[i];
                }
                for (const std::string& mark : no_end) {
                    EXPECT_FALSE(i + 1 < lines.size() && lines[i].size() >= mark.size() &&
                                 lines[i].compare(lines[i].size() - mark.size(), mark.size(), mark) == 0)
                        << function << " " << code << ": " << lines[i];
                }
            }
            if (lines.size() > 1 && std::string(code) == "2122") {
                // The tspans of the label: the second starts 21 pixels (the
                // width of "G: ") right of the first.
                const std::size_t at = svg.find("data-key=\"F2\"");
                const std::size_t first = svg.find("<tspan x=\"", at);
                const std::size_t second = svg.find("<tspan x=\"", first + 1);
                const int x1 = std::stoi(svg.substr(first + 10));
                const int x2 = std::stoi(svg.substr(second + 10));
                EXPECT_EQ(x2 - x1, 21) << function;
            }
        }
    }
    // 固定入力選択ﾒﾆｭｰ keeps its ｭｰ with the ﾆ before them.
    const auto menu = labels_on(svg_of(line_of({{66, "0022"}})), "F2");
    ASSERT_EQ(menu.size(), 1U);
    EXPECT_EQ(menu[0].lines, (std::vector<std::string>{"固定入力選択ﾒ", "ﾆｭｰ"}));
}

// The title and the bindings no key shows are wrapped within the picture,
// which grows for them: a 224-character path keeps its date, a file of
// unknown codes names each by its code.
TEST(SvgOutput, TheTitleAndTheKeylessBindingsStayInThePicture) {
    const std::string path = std::string(200, 'd') + "/" + std::string(22, 'k') + ".UCF";
    std::map<int, std::string> first;
    for (int function = 1; function <= kFunctionCount; ++function) {
        first[function] = "006A";  // no key of the keyboard has code 6A
    }
    const std::string svg = svg_of(line_of(first), path);
    const int width = std::stoi(svg.substr(svg.find("width=\"") + 7));
    std::size_t lines = 0;
    bool dated = false;
    // Each line of the title (16 pixels) and of the keyless bindings (13),
    // measured as a font draws them: a wide character its size, a narrow
    // one at most 0.6 of it.
    for (const auto& [mark, size] : {std::pair{"class=\"title\"", 16.0}, std::pair{"class=\"unplaced\"", 13.0}}) {
        const std::size_t at = svg.find(mark);
        ASSERT_NE(at, std::string::npos) << mark;
        const std::size_t end = svg.find("</text>", at);
        for (std::size_t span = svg.find("<tspan", at); span < end; span = svg.find("<tspan", span + 1)) {
            const std::size_t text = svg.find('>', span) + 1;
            const std::string line = svg.substr(text, svg.find("</tspan>", text) - text);
            double drawn = 0;
            for (std::size_t pos = 0; pos < line.size();) {
                const Utf8Char c = decode_utf8(line.data(), line.size(), pos);
                drawn += display_width(line.substr(pos, c.length), AmbiguousWidth::wide) >= 2 ? size : 0.6 * size;
                pos += c.length;
            }
            EXPECT_LE(drawn, width - 20) << line;
            dated = dated || line.find("1994-03-07 09:02:10") != std::string::npos;
            ++lines;
        }
    }
    EXPECT_TRUE(dated) << "the title's date, whole";
    EXPECT_NE(svg.find("1 変換(次候補)１ ?\?\?\?(6A)"), std::string::npos);
    // The list starts with its first binding, and "; " stands between two.
    EXPECT_NE(svg.find(">On no key: 1 変換(次候補)１ ?\?\?\?(6A); 2 "), std::string::npos);
    EXPECT_GT(lines, 3U);
    const auto height = [](const std::string& picture) { return std::stoi(picture.substr(picture.find("height=\"") + 8)); };
    EXPECT_GT(height(svg), height(svg_of(line_of({}))));
}

TEST(SvgOutput, TakesOneFile) {
    test::TempDir dir;
    const std::string keys = dir.write("KEYS.UCF", "/KEY=\r\n").string();
    const test::InProcessRun two = test::run_in_process({"-f", "svg", keys, keys});
    EXPECT_EQ(two.status, 64);
    EXPECT_EQ(two.err, "bindlist: format 'svg' is one file's document, and 2 files are given; see 'bindlist --help'\n");
    EXPECT_EQ(test::run_in_process({"-f", "svg", keys}).status, 0);
}

// The rect of a key, as drawn: x, y, width, height.
std::array<int, 4> rect_of(const std::string& svg, std::string_view key) {
    const std::size_t group = svg.find("<g id=\"key-" + std::string(key) + "\"");
    const std::size_t rect = svg.find("<rect x=\"", group);
    std::array<int, 4> box{};
    std::size_t at = rect;
    for (int& value : box) {
        at = svg.find("=\"", at + 1) + 2;
        value = std::stoi(svg.substr(at));
    }
    return box;
}

int svg_width(const std::string& svg) {
    return std::stoi(svg.substr(svg.find(" width=\"") + 8));
}

// --svg-width: the widest picture within the width, the cursor and
// editing keys under the main block where the keyboard side by side is
// wider, its keys as large as fit; every binding drawn still; too narrow
// a width, or no number, is a usage error.
TEST(SvgOutput, FitsTheWidthAsked) {
    test::TempDir dir;
    const std::string keys =
        dir.write("KEYS.UCF", test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.UCF")).string();
    const std::string whole = test::run_in_process({"-f", "svg", keys}).out;
    ASSERT_EQ(svg_width(whole), 1920);
    struct Case {
        const char* width;
        int drawn;     // the picture's width; 0: refused
        int key;       // a key's width on it
        bool stacked;  // the cursor keys under the others
    } const cases[] = {
        {"1920", 1920, 100, false}, {"99999999999", 1920, 100, false}, {"1919", 1520, 100, true},
        {"1500", 1370, 90, true},   {"1369", 1220, 80, true},          {"1220", 1220, 80, true},
        {"1219", 0, 0, false},      {"0", 0, 0, false},                {"", 0, 0, false},
        {"-1300", 0, 0, false},     {"1300px", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const test::InProcessRun got = test::run_in_process({"-f", "svg", std::string("--svg-width=") + c.width, keys});
        if (c.drawn == 0) {
            EXPECT_EQ(got.status, 64);
            EXPECT_EQ(got.err, "bindlist: option '--svg-width' takes a width of 1220 pixels or more, not '" +
                                   std::string(c.width) + "'; see 'bindlist --help'\n");
            continue;
        }
        ASSERT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(svg_width(got.out), c.drawn);
        EXPECT_EQ(rect_of(got.out, "A")[2], c.key - 2);
        const auto space = rect_of(got.out, "SPACE");
        const auto down = rect_of(got.out, "DOWN");
        const auto right = rect_of(got.out, "RIGHT");
        EXPECT_EQ(down[1] > space[1] + space[3], c.stacked);
        EXPECT_LE(right[0] + right[2], c.drawn - 10) << "inside the margin";
        if (c.stacked) {
            EXPECT_EQ(right[0] + right[2], rect_of(got.out, "BS")[0] + rect_of(got.out, "BS")[2]) << "right-aligned";
        }
        EXPECT_EQ(count(got.out, "<text class=\"binding"), count(whole, "<text class=\"binding"));
        if (!c.stacked) {
            EXPECT_EQ(got.out, whole);
        }
    }
    const test::InProcessRun listing = test::run_in_process({"-f", "tsv", "--svg-width=1300", keys});
    EXPECT_EQ(listing.status, 64);
    EXPECT_EQ(listing.err, "bindlist: option '--svg-width' goes with '-f svg'; see 'bindlist --help'\n");
}

}  // namespace
}  // namespace bindlist
