// Why a file was not listed, in words: the failure is a value (failure.hpp)
// and this is the one place that words it, in the language it is given,
// for the messages and for the documents that carry it (JSON's "error"),
// and gives each kind its short code ("not-found"), the same in every
// language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "facts/failure.hpp"
#include "facts/file_facts.hpp"
#include "text/encoding.hpp"
#include "text/words.hpp"

namespace bindlist {

// In Shift-JIS the DOS message's text, naming the upper-cased path, without
// a reason ("KEYS.UCF がオープンできません。"); in UTF-8 the same naming the
// path as shown, with the reason for an open failure, on one line. Empty for
// a file that was listed.
std::string failure_text(const FileFacts& facts, Encoding encoding, const Words& words);

// The reason alone, in UTF-8, each control character as U+FFFD: "No such
// file or directory", "its boot sector holds no valid BPB".
std::string reason_text(const Failure& failure, const Words& words);

// The kind's code: lower-case words joined by '-'; empty for none.
std::string_view reason_code(const Failure& failure);

// Every code once, in the order of the kinds: the list a manual documents.
std::vector<std::string_view> reason_codes();

}  // namespace bindlist
