/*
 * Gathers one JSON object for each file added and writes them as one array when print is called. A
 * file whose scan found no key line gets its status and message; the others get their stamp and
 * one object for each function row. Objects keep the order in which their members are assigned, so
 * the order of the statements in add is the order in the output.
 */
#include "json_output.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "messages.hpp"

namespace bindlist {

namespace {

using Json = nlohmann::ordered_json;

Json modified(const FileFacts& facts) {
    if (!facts.stamp) {
        return nullptr;
    }
    const StampNumbers& s = *facts.stamp;
    // The year is held from 1900 on, so 94 is written as 1994; the month is written as held, with
    // nothing added.
    return format_string("%04d-%02d-%02dT%02d:%02d:%02d",
                         {s.year + 1900, s.month, s.day, s.hour, s.minute, s.second});
}

Json key(std::string_view name, std::int16_t shift, std::int16_t code) {
    Json entry;
    entry["name"] = name == kDashMark ? Json(nullptr) : Json(std::string(name));
    entry["shift"] = shift;
    entry["key"] = code;
    return entry;
}

}  // namespace

struct JsonDocument::Files {
    Json array = Json::array();
};

JsonDocument::JsonDocument() : files_(std::make_unique<Files>()) {}
// Defined here, where Files is complete, because unique_ptr needs the whole type to delete it.
JsonDocument::~JsonDocument() = default;

void JsonDocument::add(const FileFacts& facts, int status) {
    Json file;
    // The path goes in as typed; one that is not UTF-8 is mended when the
    // document is written.
    file["path"] = facts.typed;
    if (facts.scan != ScanResult::found) {
        file["status"] = status;
        file["error"] = file_error_text(facts);
        files_->array.push_back(std::move(file));
        return;
    }
    file["modified"] = modified(facts);
    Json functions = Json::array();
    // Each round overwrites both buffers, so key() copies the names into strings before the next
    // row is made.
    NameBuffer name1{};
    NameBuffer name2{};
    for (int number = 1; number <= kFunctionCount; ++number) {
        const FunctionRow row = function_row(facts.table, number, Encoding::utf8, name1, name2);
        Json function;
        function["number"] = number;
        function["name"] = std::string(row.name);
        function["keys"] = Json::array({key(row.key_name1, row.codes.shift_code1, row.codes.key_code1),
                                        key(row.key_name2, row.codes.shift_code2, row.codes.key_code2)});
        functions.push_back(std::move(function));
    }
    file["functions"] = std::move(functions);
    files_->array.push_back(std::move(file));
}

void JsonDocument::print(TextWriter& out) const {
    // Indented by 2, with non-ASCII text left as UTF-8; bytes that are not UTF-8 become U+FFFD
    // instead of making dump throw.
    out.put(files_->array.dump(2, ' ', false, Json::error_handler_t::replace));
    out.put("\n");
}

}  // namespace bindlist
