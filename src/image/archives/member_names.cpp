#include "image/archives/member_names.hpp"

#include "text/encoding.hpp"

namespace bindlist {

std::string member_name(std::string_view sjis, std::string_view separators) {
    std::string name;
    std::size_t start = 0;  // where the name being read starts in name
    bool lead = false;      // the byte before is a double-byte character's first
    for (const char c : sjis) {
        const bool separator = !lead && (c == '/' || separators.find(c) != std::string_view::npos);
        if (separator) {
            // "./disks/A.D88", as tar keeps a tree it was given as ".": the
            // folder itself is no step.
            if (name.size() - start == 1 && name.back() == '.') {
                name.pop_back();
            }
            if (!name.empty() && name.back() != '/') {
                name += '/';
            }
            start = name.size();
        } else {
            name += c;
        }
        lead = !lead && is_lead_byte(static_cast<unsigned char>(c));
    }
    return name == "." ? std::string() : name;
}

}  // namespace bindlist
