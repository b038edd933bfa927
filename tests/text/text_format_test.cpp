#include "text/text_format.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;

std::string formatted(std::string_view format, std::span<const FormatArg> args) {
    test::StringSink sink;
    TextWriter out(sink);
    print(out, format, args);
    out.flush();
    return sink.text;
}

struct FormatCase {
    const char* what;
    std::string_view format;
    std::vector<FormatArg> args;
    std::string expected;
};

TEST(Format, ConversionsCountBytesAndNeverCut) {
    const FormatCase cases[] = {
        {"plain bytes pass", "a\x81\x5C" "b", {}, "a\x81\x5C" "b"},
        {"%s whole", "[%s]", {std::string_view("abc")}, "[abc]"},
        {"%-5s pads after", "[%-5s]", {std::string_view("ab")}, "[ab   ]"},
        {"%5s pads before", "[%5s]", {std::string_view("ab")}, "[   ab]"},
        {"exact width: no pad", "[%-3s]", {std::string_view("abc")}, "[abc]"},
        {"longer text is not cut", "[%-2s][%2s]", {std::string_view("abcd"), std::string_view("xyz")},
         "[abcd][xyz]"},
        {"width counts bytes of double-byte text", "[%-6s]", {std::string_view("\x8B\x40\x94\x5C")},
         "[\x8B\x40\x94\x5C  ]"},
        {"argument text is never interpreted", "[%s]", {std::string_view("%s%d\\n")}, "[%s%d\\n]"},
        {"%02d pads with zeros", "%02d:%02d", {7, 0}, "07:00"},
        {"%02d writes three digits in full", "%02d", {207}, "207"},
        {"%02d of a negative number", "%02d|%03d", {-5, -5}, "-5|-05"},
        {"%% is a percent sign", "100%%", {}, "100%"},
        {"empty text", "[%-3s]", {std::string_view("")}, "[   ]"},
        {"%*s takes its width first", "[%*s]", {4, std::string_view("ab")}, "[  ab]"},
        {"%*s of a negative width left-aligns", "[%*s]", {-4, std::string_view("ab")}, "[ab  ]"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dump(formatted(c.format, c.args)), dump(c.expected));
        EXPECT_EQ(formatted_size(c.format, c.args), c.expected.size());
    }
}

TEST(Format, AlignsAFormattedArgumentAsAWhole) {
    const std::array<FormatArg, 2> inner{std::string_view("AB"), 5};
    const std::array<FormatArg, 1> outer{FormatArg::formatted("<%s-%02d>", inner)};
    EXPECT_EQ(formatted("[%10s]", outer), "[   <AB-05>]");
    EXPECT_EQ(formatted("[%-10s]", outer), "[<AB-05>   ]");
    EXPECT_EQ(formatted("[%3s]", outer), "[<AB-05>]");
}

TEST(Format, ShortTextHoldsTheWholeText) {
    const ShortText text = format_short("%02d-%02d", {101, 3});
    EXPECT_EQ(text.view(), "101-03");
    EXPECT_EQ(text.bytes[text.size], '\0');
}

}  // namespace
}  // namespace bindlist
