// CHD and LZH, refused with the way out.
#include "image/containers/compressed_files.hpp"
#include "text/language.hpp"

#include <cstring>
#include <string_view>

namespace bindlist {

ContainerRead read_compressed(RandomAccess& /*file*/, std::span<const char> head) {
    constexpr std::string_view kChd = "MComprHD";
    if (head.size() >= kChd.size() && std::memcmp(head.data(), kChd.data(), kChd.size()) == 0) {
        return refused(tr("a compressed MAME hard disk (CHD): convert it with 'chdman extracthd' first"));
    }
    // An LZH archive's first header: its method, "-lh5-" and the like, at 2.
    if (head.size() >= 7 && head[2] == '-' && head[3] == 'l' && head[4] == 'h' && head[6] == '-') {
        return refused(tr("an LZH archive: unpack it with 'lha' or 'lhasa' first"));
    }
    return not_this_kind();
}

}  // namespace bindlist
