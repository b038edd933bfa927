// A picture of one file's bindings: the PC-98 keyboard as SVG, each bound
// key coloured by the kind of its first function and labelled with its
// functions, layer by layer.
//
// UTF-8 SVG 1.1: a title with the path and the stamp; a group per key
// (id "key-XFER"), its legend and one label per binding, each a text of
// class "binding kind-KIND" with data-key, data-layer ("plain", "shift",
// "ctrl", ...), data-function and data-label (its own text, where the fifth
// line of a full key says how many more there are), prefixed by its layer
// where it is not the plain one ("C: ..." for CTRL), shortened to what the
// key holds; the
// key's <title> gives every binding whole, a tooltip in every browser. Then
// the legend of the kinds, and a note naming the bindings no key shows
// ("????"). The page shows it and switches layers by data-layer; a label
// that one layer alone gives more lines is there a second time, whole or
// less shortened, as a text of class "alone" that only that view shows. A file
// that was not listed gives no picture.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "facts/file_facts.hpp"
#include "outputs/svg/keyboard_layout.hpp"
#include "outputs/renderer.hpp"
#include "text/text_stream.hpp"
#include "text/words.hpp"

namespace bindlist {

// How the keyboard is laid out: a key's size in pixels, and whether the
// cursor and editing block is under the main block rather than beside it,
// for a picture narrower than the whole keyboard side by side.
struct SvgLayout {
    int scale = 10;  // pixels to a tenth of a key
    bool stacked = false;

    // Where a key is, and the keyboard's size, in tenths of a key.
    int x_of(const KeyCap& key) const;
    int y_of(const KeyCap& key) const;
    int width() const;
    int height() const;

    // The widest layout within pixels (--svg-width): the keyboard side by
    // side where it fits, else stacked with keys as large as fit; nothing
    // below the narrowest, where the labels would not fit the keys.
    static std::optional<SvgLayout> fitting(int pixels);
    static int widest();
    static int narrowest();
};

class SvgRenderer final : public Renderer {
public:
    SvgRenderer(TextWriter& out, const Words& words, SvgLayout layout = {})
        : Renderer(out), out_(out), words_(words), layout_(layout) {}

protected:
    void write_file(const FileFacts& facts) override;

private:
    TextWriter& out_;
    const Words& words_;
    SvgLayout layout_;
};

// The option that sets the picture's width, and the renderer it makes.
inline constexpr std::string_view kSvgWidthOption = "svg-width";
std::unique_ptr<Renderer> make_svg_renderer(const RenderTarget& target, std::string& error);

}  // namespace bindlist
