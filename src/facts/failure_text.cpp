// The texts of a file that was not listed, in both encodings.
#include "facts/failure_text.hpp"

#include "text/sjis_text.hpp"
#include "text/text_format.hpp"

namespace bindlist {

namespace {

constexpr auto kCannotOpen = both(u8"%s がオープンできません。");
constexpr auto kNoKeyLine = both(u8"%s にはキー定義行(/KEY=..)がありません。");
// Within "\nError : %s" the open failure is 34 bytes, and 50 bytes within
// "\nError : %s\n" the missing key-definition line.
static_assert(kCannotOpen.sjis.size + 9 == 34 && kNoKeyLine.sjis.size + 10 == 50);

constexpr std::string_view kWithReason = "%s (%s)";

}  // namespace

std::string failure_text(const FileFacts& facts, Encoding encoding) {
    if (facts.listed()) {
        return {};
    }
    const bool cannot_open = facts.scan == ScanResult::cannot_open;
    const std::string_view format = cannot_open ? kCannotOpen.in(encoding) : kNoKeyLine.in(encoding);
    std::string said = format_string(format, {facts.path_in(encoding)});
    if (encoding == Encoding::sjis || !cannot_open) {
        return said;
    }
    return format_string(kWithReason, {std::string_view(said), std::string_view(facts.failure)});
}

}  // namespace bindlist
