// The character set a locale names, and text written in it: a terminal set
// to ja_JP.SJIS or ja_JP.eucJP reads the help and the messages in its own
// bytes, not in UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "text/text_stream.hpp"

namespace bindlist {

enum class Charset { utf8, shift_jis, euc_jp };

// The character set a locale's name gives after its '.' ("ja_JP.SJIS",
// "ja_JP.eucJP@euro"): Shift-JIS for SJIS, Shift_JIS, CP932, PCK and
// windows-31j; EUC-JP for eucJP, EUC-JP and ujis; UTF-8 for every other.
Charset charset_of_locale(std::string_view name);

// A sink that takes UTF-8 and hands on the same text in charset: a
// character it lacks as '?', and a sequence cut between two writes joined
// first. What is left at the end is handed on by finish(), or at the end.
class CharsetSink final : public ByteSink {
public:
    CharsetSink(ByteSink& to, Charset charset) : to_(to), charset_(charset) {}
    CharsetSink(const CharsetSink&) = delete;
    CharsetSink& operator=(const CharsetSink&) = delete;
    ~CharsetSink() override { finish(); }
    bool write(std::string_view bytes) override;
    bool is_utf8_terminal() const override { return charset_ == Charset::utf8 && to_.is_utf8_terminal(); }
    bool is_terminal() const override { return to_.is_terminal(); }
    // Hands on a sequence left unfinished, as '?'.
    bool finish();

private:
    ByteSink& to_;
    Charset charset_;
    std::string pending_;  // the start of a sequence the last write cut
};

// UTF-8 text in charset, as CharsetSink hands it on.
std::string in_charset(std::string_view utf8, Charset charset);

}  // namespace bindlist
