// Generated environment files, and the plainest reading of the record rules
// to check the scan against.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace bindlist::test {

// The key-definition line a DOS reader finds in file, written as directly as
// the rules read: cut at the first 0x1A, drop every CR, split into records
// that end after a LF or at 1,299 bytes, take the first with the prefix.
inline std::optional<std::string> reference_key_line(std::string_view file) {
    std::string text(file.substr(0, file.find('\x1A')));
    std::erase(text, '\r');
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t lf = text.find('\n', pos);
        const std::size_t end = std::min(lf == std::string::npos ? text.size() : lf + 1, pos + 1299);
        std::string record = text.substr(pos, end - pos);
        std::string head = record.substr(0, 5);
        std::transform(head.begin(), head.end(), head.begin(),
                       [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
        if (head == "/KEY=") {
            return record;
        }
        pos = end;
    }
    return std::nullopt;
}

// Files made of the pieces that matter to the scan: prefixes in every case,
// CRs, LFs, end-of-file marks, NULs, high bytes, and runs that put a line
// end or a prefix near the 1,299-byte record boundary.
class FileGenerator {
public:
    explicit FileGenerator(unsigned seed) : random_(seed) {}

    std::string file() {
        std::string out;
        const int pieces = pick(0, 12);
        for (int i = 0; i < pieces; ++i) {
            out += piece();
        }
        return out;
    }

    // The same numbers from every standard library (a distribution's are
    // its library's own), so a seed makes the same files on every host.
    int pick(int low, int high) {
        return low + static_cast<int>(random_() % static_cast<unsigned>(high - low + 1));
    }

    // A key-definition line's 1,280 data characters: mostly hexadecimal
    // digits, with some bytes that are not.
    std::string slot_data() {
        static constexpr std::string_view kDigits = "0123456789ABCDEFabcdef";
        std::string data;
        for (int i = 0; i < 1280; ++i) {
            if (pick(0, 15) == 0) {
                data += static_cast<char>(pick(0x20, 0xFF));
            } else if (pick(0, 3) == 0) {
                data += 'F';
            } else {
                data += kDigits[static_cast<std::size_t>(pick(0, static_cast<int>(kDigits.size()) - 1))];
            }
        }
        std::replace(data.begin(), data.end(), '\x7F', 'G');
        return data;
    }

private:
    std::string piece() {
        switch (pick(0, 13)) {
        case 0: return "/KEY=";
        case 1: return "/key=";
        case 2: return "/Key";
        case 3: return "=";
        case 4: return "\r";
        case 5: return "\n";
        case 6: return "\r\n";
        case 7: return pick(0, 5) == 0 ? "\x1A" : "\n";
        case 8: return std::string(1, '\0');
        case 9: {
            // Picks in statements of their own: the order in which a call's
            // arguments are worked out differs between compilers.
            const auto count = static_cast<std::size_t>(pick(1, 8));
            return std::string(count, static_cast<char>(pick(0x80, 0xFF)));
        }
        case 10: return std::string(static_cast<std::size_t>(pick(1290, 1300)), 'x');
        case 11: return std::string(static_cast<std::size_t>(pick(1, 40)), 'a');
        case 12: {
            const std::string data = slot_data();
            return "/KEY=" + data + (pick(0, 1) ? "\r\n" : "");
        }
        default: return " /KEY=";
        }
    }

    std::mt19937 random_;
};

}  // namespace bindlist::test
