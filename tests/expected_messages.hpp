// The program's messages as the tests expect them on the error stream, CR LF
// line ends included.
#pragma once

#include <string>
#include <vector>

#include "text/sjis_text.hpp"
#include "test_support.hpp"

namespace bindlist::test {

inline const std::string kUsage =
    std::string(sjis(u8"\r\nBINDLIST.EXE ver.1.0 -- ATOK8 のキー定義一覧作成\r\n\r\n"
                     u8"  Usage: BINDLIST <環境ファイル(*.UCF)パス名>\r\n")
                    .view());

inline std::string cannot_open(const std::string& path) {
    return "\r\nError : " + path + std::string(sjis(u8" がオープンできません。").view());
}

inline std::string no_key_line(const std::string& path) {
    return "\r\nError : " + path + std::string(sjis(u8" にはキー定義行(/KEY=..)がありません。\r\n").view());
}

inline const std::string kWriteFailed = std::string(sjis(u8"\r\nError : 標準出力に書き込めません。\r\n").view());

// Upper-cases a..z, as the program shows a path.
inline std::string upper_cased(std::string text) {
    for (char& c : text) {
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

// A small file with a key-definition line: function 1 on [XFER] and [SPACE].
inline std::string key_line_file() {
    std::vector<std::string> slots(160, "FFFFFFFF");
    slots[8] = "00600020";
    return key_line(slots);
}

}  // namespace bindlist::test
