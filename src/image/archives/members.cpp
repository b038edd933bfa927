/*
 * Copies a range out of the held bytes, or refuses it whole where it passes their end.
 */
#include "image/archives/members.hpp"

#include <cstring>

namespace bindlist {

bool MemoryAccess::read_at(std::uint64_t offset, std::span<char> buffer) {
    if (offset > bytes_.size() || buffer.size() > bytes_.size() - offset) {
        return false;
    }
    std::memcpy(buffer.data(), bytes_.data() + offset, buffer.size());
    return true;
}

}  // namespace bindlist
