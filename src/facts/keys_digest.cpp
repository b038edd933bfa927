// The digest of a file's bindings.
#include "facts/keys_digest.hpp"

#include <array>
#include <cstdint>

#include "facts/sha256.hpp"

namespace bindlist {

std::string keys_digest(const FileFacts& facts) {
    std::array<std::uint8_t, std::size_t{4} * kFunctionCount> bytes{};
    std::size_t at = 0;
    for (const FunctionRow& row : facts.rows) {
        // Shift precedes key in each pair, and the digest depends on that order: swapping two
        // entries here would change the result for bindings that stayed the same.
        for (const std::int16_t code :
             {row.codes.shift_code1, row.codes.key_code1, row.codes.shift_code2, row.codes.key_code2}) {
            bytes[at++] = static_cast<std::uint8_t>(code);
        }
    }
    return hex_digest(Sha256().update(bytes).finish());
}

}  // namespace bindlist
