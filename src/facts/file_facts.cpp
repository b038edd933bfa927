// Reads one opened file into its facts, once.
#include "facts/file_facts.hpp"

#include <optional>
#include <string>

namespace bindlist {

FileFacts read_facts(std::string_view word, InputSource& input) {
    FileFacts facts;
    facts.name = input.name() != nullptr ? *input.name() : FileName{std::string(word), std::nullopt};

    LineBuffer line;
    if (input.is_open()) {
        facts.scan = find_key_line(input, line);
        if (const std::optional<DosDateTime> written = input.last_write()) {
            facts.stamp = unpack_dos_date_time(*written);
        }
    } else {
        facts.failure = input.failure();
    }
    if (facts.scan == ScanResult::no_key_line) {
        facts.failure = Fault::no_key_line;
    }
    if (!facts.listed()) {
        return facts;
    }

    BindingTable table{};
    decode_key_line(line.record(), table);
    const OddSlots odd = odd_slots(line.record());
    for (int number = 1; number <= kFunctionCount; ++number) {
        const BindingRecord& codes = table[static_cast<std::size_t>(number)];
        facts.rows[static_cast<std::size_t>(number - 1)] = {number, codes, KeyName(codes.key_code1, codes.shift_code1),
                                                            KeyName(codes.key_code2, codes.shift_code2)};
        const auto slot = static_cast<std::size_t>(codes.slot_index);
        if (odd.not_hexadecimal.test(slot)) {
            facts.not_hexadecimal.push_back(number);
        }
        if (odd.past_end.test(slot)) {
            facts.past_line_end.push_back(number);
        }
    }
    return facts;
}

}  // namespace bindlist
