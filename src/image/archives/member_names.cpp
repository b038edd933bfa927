#include "image/archives/member_names.hpp"

#include "text/encoding.hpp"

namespace bindlist {

std::string member_name(std::string_view sjis, std::string_view separators) {
    std::string name;
    bool lead = false;  // the byte before is a double-byte character's first
    for (const char c : sjis) {
        const bool separator = !lead && (c == '/' || separators.find(c) != std::string_view::npos);
        if (separator) {
            if (!name.empty() && name.back() != '/') {
                name += '/';
            }
        } else {
            name += c;
        }
        lead = !lead && is_lead_byte(static_cast<unsigned char>(c));
    }
    return name;
}

}  // namespace bindlist
