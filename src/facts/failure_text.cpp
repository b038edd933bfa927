// The texts of a file that was not listed, in both encodings.
#include "facts/failure_text.hpp"

#include "text/cp932.hpp"
#include "text/language.hpp"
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

// The modern calls' texts, in the language chosen: in Japanese the DOS
// program's own.
constexpr std::string_view kModernCannotOpen = to_translate("%s cannot be opened.");
constexpr std::string_view kModernNoKeyLine = to_translate("%s has no key-definition line (/KEY=..).");

}  // namespace

std::string failure_text(const FileFacts& facts, Encoding encoding) {
    if (facts.listed()) {
        return {};
    }
    const bool cannot_open = facts.scan == ScanResult::cannot_open;
    std::string format;
    if (current_language() == Language::dos) {
        format = cannot_open ? kCannotOpen.in(encoding) : kNoKeyLine.in(encoding);
    } else {
        const std::string_view text = tr(cannot_open ? kModernCannotOpen : kModernNoKeyLine);
        format = encoding == Encoding::sjis ? to_cp932(text) : std::string(text);
    }
    std::string said = format_string(format, {facts.path_in(encoding)});
    if (encoding == Encoding::sjis || !cannot_open) {
        return said;
    }
    return format_string(kWithReason, {std::string_view(said), std::string_view(facts.failure)});
}

}  // namespace bindlist
