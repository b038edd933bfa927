// The digest of a file's bindings as decoded, the same for every file that
// binds every function to the same keys, whatever its name, stamp or other
// lines: SHA-256, in lower-case hexadecimal, of 496 bytes, for functions 1
// to 124 in order the shift and key codes of the first key, then of the
// second, a byte each (the TSV's shift1, code1, shift2 and code2).
#pragma once

#include <string>

#include "facts/file_facts.hpp"

namespace bindlist {

// Of a listed file.
std::string keys_digest(const FileFacts& facts);

}  // namespace bindlist
