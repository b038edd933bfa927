// A locale's character set, and UTF-8 text turned into it.
#include "text/locale_charset.hpp"

#include <algorithm>
#include <array>

#include "text/ascii.hpp"
#include "text/cp932.hpp"
#include "text/utf8_text.hpp"

namespace bindlist {

namespace {

// Picks a character set from a locale's name and turns UTF-8 text into it one character at a time.
// A character beyond ASCII goes through its CP932 code, which Shift-JIS writes as it stands and
// EUC-JP rearranges by arithmetic, so no second table is needed. The sink keeps back a sequence
// cut by a write until the next write or finish(); where the set is UTF-8 it hands the bytes on
// untouched.
struct CharsetName {
    std::string_view name;  // upper-cased, without '-' or '_'
    Charset charset;        // cppcheck-suppress unusedStructMember
};
constexpr auto kCharsetNames = std::to_array<CharsetName>({
    {"SJIS", Charset::shift_jis},
    {"SHIFTJIS", Charset::shift_jis},
    {"CP932", Charset::shift_jis},
    {"PCK", Charset::shift_jis},
    {"WINDOWS31J", Charset::shift_jis},
    {"EUCJP", Charset::euc_jp},
    {"UJIS", Charset::euc_jp},
});

// A CP932 double-byte code in EUC-JP, where JIS X 0208's rows hold it (1
// to 8 and 16 to 84, as the locale's table has them); 0 for NEC's row 13,
// the user-defined rows and IBM's, which EUC-JP lacks.
unsigned euc_of(unsigned code) {
    unsigned lead = code >> 8U;
    const unsigned trail = code & 0xFFU;
    // Closes the gap between lead bytes 0x9F and 0xE0, giving one run from 0x11 in which each lead
    // covers two rows: 0x82A0 gives lead 0x12, row 0x24 and cell 0xA0 - 0x7E = 0x22, and so
    // 0xA4A2.
    lead -= lead >= 0xE0 ? 0xB0 : 0x70;
    unsigned row = lead * 2;
    unsigned cell = 0;
    if (trail >= 0x9F) {
        cell = trail - 0x7E;
    } else {
        // A trail below 0x9F lies in the first row of the pair. 0x7F is no trail byte, so those
        // from 0x80 up go down by one more: 0x7E gives cell 0x5F and 0x80 gives 0x60.
        row -= 1;
        cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
    }
    const bool in_jis = (row >= 0x21 && row <= 0x28) || (row >= 0x30 && row <= 0x74);
    if (!in_jis || cell < 0x21 || cell > 0x7E) {
        return 0;
    }
    return (row | 0x80U) << 8U | (cell | 0x80U);
}

void put_char(std::string& out, char32_t c, Charset charset) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const std::optional<std::uint16_t> code = cp932_code(c);
    if (!code) {
        out += '?';
        return;
    }
    if (charset == Charset::shift_jis) {
        if (*code >= 0x100) {
            out += static_cast<char>(*code >> 8U);
        }
        out += static_cast<char>(*code & 0xFFU);
        return;
    }
    if (*code < 0x80) {
        out += static_cast<char>(*code);  // the yen sign and the overline: 5C and 7E, as the locale has them
        return;
    }
    if (*code < 0x100) {
        out += '\x8E';  // a half-width katakana: single shift 2, then its byte
        out += static_cast<char>(*code);
        return;
    }
    const unsigned euc = euc_of(*code);
    if (euc == 0) {
        out += '?';
        return;
    }
    out += static_cast<char>(euc >> 8U);
    out += static_cast<char>(euc & 0xFFU);
}

}  // namespace

Charset charset_of_locale(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return Charset::utf8;
    }
    std::string_view codeset = name.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    std::string folded;
    // Folded to the form of the table's names: "Shift_JIS" becomes "SHIFTJIS".
    for (const char c : codeset) {
        if (c != '-' && c != '_') {
            folded += ascii_upper(c);
        }
    }
    const auto* row = std::find_if(kCharsetNames.begin(), kCharsetNames.end(),
                                   [&folded](const CharsetName& r) { return r.name == folded; });
    return row == kCharsetNames.end() ? Charset::utf8 : row->charset;
}

std::string in_charset(std::string_view utf8, Charset charset) {
    if (charset == Charset::utf8) {
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char got = decode_utf8(utf8.data(), utf8.size(), pos);
        put_char(out, got.code_point == kReplacement ? U'?' : got.code_point, charset);
        pos += got.length;
    }
    return out;
}

bool CharsetSink::write(std::string_view bytes) {
    if (charset_ == Charset::utf8) {
        return to_.write(bytes);
    }
    pending_.append(bytes);
    const std::size_t whole = utf8_whole_part(pending_);
    const bool written = to_.write(in_charset(std::string_view(pending_).substr(0, whole), charset_));
    // Erased only once the conversion has read it, and even where the write fails, so that just
    // the cut sequence stays in pending_.
    pending_.erase(0, whole);
    return written;
}

bool CharsetSink::finish() {
    if (pending_.empty()) {
        return true;
    }
    const std::string left = in_charset(pending_, charset_);
    // Cleared before the write, so that the destructor's call after an explicit finish() hands
    // nothing on twice.
    pending_.clear();
    return to_.write(left);
}

}  // namespace bindlist
