// CHD and the archives 7z and RAR, refused with the way out.
#include "image/containers/compressed_files.hpp"

#include <algorithm>
#include <array>
#include <string_view>


namespace bindlist {

namespace {

struct Compressed {
    std::size_t at;
    std::string_view mark;  // '?' stands for any byte
    Fault way_out;  // cppcheck-suppress unusedStructMember
};

constexpr auto kCompressed = std::to_array<Compressed>({
    {0, "MComprHD", Fault::chd},
    {0, "7z\xBC\xAF\x27\x1C", Fault::seven_zip},
    // RAR 1.5 to 4 and RAR 5 alike begin so.
    {0, "Rar!\x1A\x07", Fault::rar},
});

bool marked(std::span<const char> head, const Compressed& c) {
    if (head.size() < c.at + c.mark.size()) {
        return false;
    }
    for (std::size_t i = 0; i < c.mark.size(); ++i) {
        if (c.mark[i] != '?' && head[c.at + i] != c.mark[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

ContainerRead read_compressed(RandomAccess& /*file*/, std::span<const char> head) {
    const auto* found =
        std::find_if(kCompressed.begin(), kCompressed.end(), [head](const Compressed& c) { return marked(head, c); });
    return found != kCompressed.end() ? refused(found->way_out) : not_this_kind();
}

bool is_way_out(Fault why) {
    return std::any_of(kCompressed.begin(), kCompressed.end(), [why](const Compressed& c) { return c.way_out == why; });
}

}  // namespace bindlist
