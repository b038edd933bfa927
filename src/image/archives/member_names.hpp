// A member's name as the archives store it, made one form: CP932, '/'
// between its names, none empty, no leading '/'. A '\' or a 0xFF between
// names (DOS archivers, LZH's folders) is a '/', but never the second
// byte of a double-byte character.
#pragma once

#include <string>
#include <string_view>

namespace bindlist {

// sjis: the name's bytes in CP932; separators: the bytes that stand for
// '/' there besides '/' itself.
std::string member_name(std::string_view sjis, std::string_view separators);

}  // namespace bindlist
