// Why a file was not listed, in the words the program has always used: the
// failure is a fact (its scan result and the system's reason), and this is
// the one place that words it, for the messages and for the documents that
// carry it (JSON's "error").
#pragma once

#include <string>

#include "facts/file_facts.hpp"
#include "text/encoding.hpp"

namespace bindlist {

// In Shift-JIS the DOS message's text, naming the upper-cased path, without
// a reason ("KEYS.UCF がオープンできません。"); in UTF-8 the same naming the
// path as shown, with the reason for an open failure, on one line. Empty for
// a file that was listed.
std::string failure_text(const FileFacts& facts, Encoding encoding);

}  // namespace bindlist
