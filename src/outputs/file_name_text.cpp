// Names and stamps in each form the outputs show.
#include "outputs/file_name_text.hpp"

#include <string_view>

#include "text/cp932.hpp"
#include "text/utf8_text.hpp"

namespace bindlist {

namespace {

// "\ATOK\KEYS.UCF": each name on its own, so that a name that ends in half
// a double-byte character never takes the '\' after it.
std::string joined(const StoredPath& path, std::string (*form)(std::string_view)) {
    std::string text;
    for (const std::string& name : path.names) {
        text += '\\';
        text += form(name);
    }
    return text;
}

// "::2:" or "::"
std::string volume_text(const StoredPath& path) {
    return "::" + (path.volume ? std::to_string(*path.volume) + ":" : std::string());
}

// What follows the file on the host: "::GAMES/X.D88::2:\ATOK\KEYS.UCF",
// "::KEYS.UCF" for a member of an archive.
std::string place_text(const StoredPath& path, std::string (*form)(std::string_view)) {
    std::string text;
    for (const std::string& member : path.members) {
        text += "::";
        text += form(member);
    }
    if (!path.in_archive) {
        return text + volume_text(path) + joined(path, form);
    }
    text += "::";
    for (std::size_t i = 0; i < path.names.size(); ++i) {
        if (i != 0) {
            text += '/';
        }
        text += form(path.names[i]);
    }
    return text;
}

constexpr std::string_view kPictureFormat = "%04d-%02d-%02d %02d:%02d:%02d";

}  // namespace

std::string name_text(const FileName& name, NameForm form) {
    if (form == NameForm::dos) {
        return name.stored ? dos_path_text(name.stored->image) + place_text(*name.stored, &upper_cased_sjis)
                           : dos_path_text(name.typed);
    }
    // The UTF-8 forms: the names stored converted first, each character
    // CP932 lacks as U+FFFD, then the whole made safe for its form.
    const std::string utf8 =
        name.stored ? name.stored->image + place_text(*name.stored, &from_cp932) : name.typed;
    switch (form) {
    case NameForm::json:
        return valid_utf8(utf8);
    case NameForm::shown:
        return printable_utf8(utf8);
    case NameForm::field:
    case NameForm::dos:
        break;
    }
    return printable_utf8_but_escapable(utf8);
}

std::string inside_text(const StoredPath& path) {
    return printable_utf8(place_text(path, &from_cp932).substr(2));
}

std::string name_text(const FileName& name, Encoding encoding) {
    return name_text(name, encoding == Encoding::sjis ? NameForm::dos : NameForm::shown);
}

ShortText stamp_text(const std::optional<StampNumbers>& stamp, StampForm form) {
    // The listing shows date and time words of 0 where there are none, as
    // it always has.
    const StampNumbers numbers = stamp.value_or(unpack_dos_date_time({}));
    const bool date = stamp && is_valid_date_time(*stamp);
    switch (form) {
    case StampForm::iso:
        return date ? format_iso_stamp(numbers) : ShortText{};
    case StampForm::picture:
        if (date) {
            return format_short(kPictureFormat, {numbers.year + 1900, numbers.month, numbers.day, numbers.hour,
                                                 numbers.minute, numbers.second});
        }
        break;
    case StampForm::listing:
        break;
    }
    return format_file_stamp(numbers);
}

}  // namespace bindlist
