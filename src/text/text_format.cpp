// Formatted output, its widths counted in bytes or terminal columns.
#include "text/text_format.hpp"

#include <algorithm>

namespace bindlist {

namespace {

// The three places formatted text can go: a TextWriter, a counter, a
// ShortText. Each takes text and runs of blanks or zeros.
struct Counter {
    Measure measure;
    std::size_t size = 0;
    // Pieces are measured one by one and summed, so a piece must not end in the middle of a
    // character.
    void put(std::string_view text) { size += text_width(text, measure); }
    void put_blanks(std::size_t count) { size += count; }
};

struct StringFiller {
    std::string& text;
    void put(std::string_view bytes) { text += bytes; }
    void put_blanks(std::size_t count) { text.append(count, ' '); }
};

// Cuts text that does not fit instead of failing. One byte of the array is always left over, so
// size stays at most bytes.size() - 1 and the subtraction for room cannot wrap. With an array of 8
// and a size of 5, room is 2. The cut counts bytes, not characters.
struct ShortTextFiller {
    ShortText& text;
    void put(std::string_view bytes) {
        const std::size_t room = text.bytes.size() - 1 - text.size;
        const std::size_t count = std::min(room, bytes.size());
        std::copy_n(bytes.begin(), count, text.bytes.begin() + static_cast<std::ptrdiff_t>(text.size));
        text.size += count;
    }
    void put_blanks(std::size_t count) {
        for (; count > 0; --count) {
            put(" ");
        }
    }
};

struct Conversion {
    bool left = false;
    bool zero = false;
    bool width_from_arg = false;
    std::size_t width = 0;
    // Stays 0 when the format ends before a conversion letter.
    char type = 0;
};

// Reads the conversion after a "%" at format[pos]; pos ends past it.
Conversion parse_conversion(std::string_view format, std::size_t& pos) {
    Conversion conversion;
    // Flags come in any order and may repeat. A '0' is a flag only before the width: "%08d" gives
    // zero and width 8, "%10d" just width 10.
    for (; pos < format.size() && (format[pos] == '-' || format[pos] == '0'); ++pos) {
        (format[pos] == '-' ? conversion.left : conversion.zero) = true;
    }
    if (pos < format.size() && format[pos] == '*') {
        conversion.width_from_arg = true;
        ++pos;
    }
    for (; pos < format.size() && format[pos] >= '0' && format[pos] <= '9'; ++pos) {
        conversion.width = conversion.width * 10 + static_cast<std::size_t>(format[pos] - '0');
    }
    if (pos < format.size()) {
        // One byte, whatever it is: precision and length modifiers are not known here, so in "%ld"
        // the type is 'l' and the 'd' is printed as ordinary text.
        conversion.type = format[pos++];
    }
    return conversion;
}

// The sign goes after blanks but before zeros. For -42 in a width of 6 the fill is 3: "   -42"
// plain, "-00042" with zero, "-42   " with left, which overrides zero.
template <class Out>
void put_number(Out& out, const Conversion& conversion, int number) {
    // Wide enough for any int and its sign.
    std::array<char, 12> digits{};
    std::size_t count = 0;
    // Negated as long long because the lowest int has no positive counterpart in int; its
    // magnitude, 2147483648, still fits unsigned.
    auto magnitude = static_cast<unsigned>(number < 0 ? -static_cast<long long>(number) : number);
    // Runs at least once, so that 0 gives one digit. Digits are stored lowest first and written
    // out backwards below.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const std::size_t size = count + (number < 0 ? 1U : 0U);
    const std::size_t fill = conversion.width > size ? conversion.width - size : 0;
    if (!conversion.zero && !conversion.left) {
        out.put_blanks(fill);
    }
    if (number < 0) {
        out.put("-");
    }
    if (conversion.zero && !conversion.left) {
        for (std::size_t i = 0; i < fill; ++i) {
            out.put("0");
        }
    }
    while (count > 0) {
        out.put({&digits[--count], 1});
    }
    if (conversion.left) {
        out.put_blanks(fill);
    }
}

// Copies the text between conversions and formats each conversion with the next argument, into any
// of the outputs. An argument may itself be a format with its own arguments, which is handled by
// recursion.
template <class Out>
void format_to(Out& out, std::string_view format, std::span<const FormatArg> args, Measure measure) {
    std::size_t next_arg = 0;
    std::size_t pos = 0;
    while (pos < format.size()) {
        // Searching byte by byte is sound in Shift-JIS and UTF-8 alike, as '%' (0x25) is never the
        // second or a later byte of a character in either.
        const std::size_t percent = std::min(format.find('%', pos), format.size());
        out.put(format.substr(pos, percent - pos));
        if (percent == format.size()) {
            break;
        }
        pos = percent + 1;
        Conversion conversion = parse_conversion(format, pos);
        // Comes before any argument is taken, so "%%" uses none up.
        if (conversion.type == '%') {
            out.put("%");
            continue;
        }
        // The formats are the program's own; a conversion without its argument
        // is a fault in them, and it prints nothing rather than read past args.
        if (conversion.width_from_arg && next_arg < args.size()) {
            // As printf takes it: a negative width is the '-' flag and its
            // magnitude.
            const long long width = args[next_arg++].number();
            // An argument of -8 gives left and width 8, replacing any width read from the format.
            conversion.left = conversion.left || width < 0;
            conversion.width = static_cast<std::size_t>(width < 0 ? -width : width);
        }
        if (next_arg == args.size()) {
            continue;
        }
        // Taken before its kind is checked: an argument that does not match its conversion prints
        // nothing but is still used up, so the later ones stay aligned.
        const FormatArg& arg = args[next_arg++];
        if (conversion.type == 'd' && arg.kind() == FormatArg::Kind::number) {
            put_number(out, conversion, arg.number());
            continue;
        }
        if (conversion.type != 's' || arg.kind() == FormatArg::Kind::number) {
            continue;
        }
        // The size must be known before anything is written, since right-aligned text has its
        // blanks in front and an output cannot go back. A nested format is therefore run twice,
        // once through a Counter and once for real.
        const std::size_t size = arg.kind() == FormatArg::Kind::text
                                     ? text_width(arg.text(), measure)
                                     : formatted_size(arg.text(), arg.args(), measure);
        const std::size_t fill = conversion.width > size ? conversion.width - size : 0;
        if (!conversion.left) {
            out.put_blanks(fill);
        }
        if (arg.kind() == FormatArg::Kind::text) {
            out.put(arg.text());
        } else {
            format_to(out, arg.text(), arg.args(), measure);
        }
        if (conversion.left) {
            out.put_blanks(fill);
        }
    }
}

}  // namespace

// Only the column measures look at characters; for bytes the width is the length, so a two-byte
// Shift-JIS character counts 2.
std::size_t text_width(std::string_view text, Measure measure) {
    switch (measure) {
    case Measure::columns:
        return display_width(text, AmbiguousWidth::narrow);
    case Measure::wide_columns:
        return display_width(text, AmbiguousWidth::wide);
    case Measure::bytes:
        break;
    }
    return text.size();
}

void print(TextWriter& out, std::string_view format, std::span<const FormatArg> args, Measure measure) {
    format_to(out, format, args, measure);
}

void print(TextWriter& out, std::string_view format, FormatArgs args, Measure measure) {
    format_to(out, format, std::span(args.begin(), args.size()), measure);
}

// Runs the same format_to as print, so the count agrees with what print writes for the same
// measure.
std::size_t formatted_size(std::string_view format, std::span<const FormatArg> args, Measure measure) {
    Counter counter{measure};
    format_to(counter, format, args, measure);
    return counter.size;
}

std::string format_string(std::string_view format, FormatArgs args) {
    std::string text;
    StringFiller filler{text};
    format_to(filler, format, std::span(args.begin(), args.size()), Measure::bytes);
    return text;
}

// The result may be cut short, as ShortTextFiller drops what does not fit; format_string keeps the
// whole text.
ShortText format_short(std::string_view format, FormatArgs args) {
    ShortText text;
    ShortTextFiller filler{text};
    format_to(filler, format, std::span(args.begin(), args.size()), Measure::bytes);
    return text;
}

}  // namespace bindlist
