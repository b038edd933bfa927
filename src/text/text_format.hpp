// Formatted output: the few printf conversions the program's texts use.
//
//   %s     the argument text, whole
//   %Ns    the text right-aligned in N bytes: N - L blanks before it
//   %-Ns   the text left-aligned in N bytes: N - L blanks after it
//   %*s    the same, N taken from a number argument before the text (a
//          negative N left-aligns in -N, as printf takes it)
//   %0Nd   a number in decimal, zero-filled on the left to N digits
//   %%     a percent sign
//
// Widths count bytes, so a double-byte character takes two, or, for UTF-8,
// the columns a terminal shows (see utf8_text.hpp); a text as wide as its
// field or wider is written whole, never cut. Every other byte of a format, Shift-JIS
// included, is copied unchanged, and argument texts are never interpreted: a
// "%" in a path is just a byte. An argument may itself be a format with its
// own arguments, which is then aligned as a whole without being built in a
// buffer first.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "text/text_stream.hpp"
#include "text/utf8_text.hpp"

namespace bindlist {

// How the width of a field is counted: in bytes (the DOS listing), or in a
// terminal's columns with East Asian ambiguous characters narrow or wide.
enum class Measure { bytes, columns, wide_columns };

std::size_t text_width(std::string_view text, Measure measure);

class FormatArg {
public:
    enum class Kind { text, number, formatted };

    // Implicit, so that an argument list reads {path, stamp} or {year, month}.
    // cppcheck-suppress noExplicitConstructor
    FormatArg(std::string_view text) : kind_(Kind::text), text_(text) {}  // NOLINT(google-explicit-constructor)
    // cppcheck-suppress noExplicitConstructor
    FormatArg(int number) : kind_(Kind::number), number_(number) {}  // NOLINT(google-explicit-constructor)
    // The text that format gives with args, which must outlive this argument.
    static FormatArg formatted(std::string_view format, std::span<const FormatArg> args) {
        FormatArg arg{format};
        arg.kind_ = Kind::formatted;
        arg.args_ = args;
        return arg;
    }

    Kind kind() const { return kind_; }
    std::string_view text() const { return text_; }
    int number() const { return number_; }
    std::span<const FormatArg> args() const { return args_; }

private:
    Kind kind_;
    std::string_view text_;
    int number_ = 0;
    std::span<const FormatArg> args_;
};

using FormatArgs = std::initializer_list<FormatArg>;

// Writes format with args to out, widths counted by measure.
void print(TextWriter& out, std::string_view format, FormatArgs args = {}, Measure measure = Measure::bytes);
void print(TextWriter& out, std::string_view format, std::span<const FormatArg> args,
           Measure measure = Measure::bytes);

// The width, by measure, of what format with args gives.
std::size_t formatted_size(std::string_view format, std::span<const FormatArg> args,
                           Measure measure = Measure::bytes);

// What format with args gives, as a string (for texts that go into a
// document rather than to a stream).
std::string format_string(std::string_view format, FormatArgs args);

// A short text formatted in place, such as the file stamp.
struct ShortText {
    std::array<char, 64> bytes{};
    std::size_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
};

// Formats into a ShortText; whatever passes its capacity is dropped, which
// the callers rule out by the bounds of their arguments.
ShortText format_short(std::string_view format, FormatArgs args);

}  // namespace bindlist
