// A file's name and stamp in each form the outputs show them: a word as
// typed, and a file in a disk image made from its parts.
#include "outputs/file_name_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_support.hpp"

namespace bindlist {
namespace {

TEST(FileNameText, EachFormOfAWordAndOfAStoredPath) {
    // "keys" in a folder named ｶﾅ (half-width), then a name whose last byte
    // is a lead byte: it must not take the '\' after it.
    const StoredPath stored{"img/d\x1B.hdi", 2, {"\xB6\xC5", "ab\x81", "keys.ucf"}};
    struct Case {
        FileName name;
        NameForm form;
        std::string text;
    } const cases[] = {
        {{"dir/keys.ucf", {}}, NameForm::dos, "DIR/KEYS.UCF"},
        {{"dir/keys.ucf", {}}, NameForm::json, "dir/keys.ucf"},
        {{"a\tb\xFF.ucf", {}}, NameForm::json, "a\tb\uFFFD.ucf"},
        {{"a\tb\x1B.ucf", {}}, NameForm::shown, "a\uFFFDb\uFFFD.ucf"},
        {{"a\tb\x1B.ucf", {}}, NameForm::field, "a\tb\uFFFD.ucf"},
        {{"typed word", stored}, NameForm::dos, "IMG/D\x1B.HDI::2:\\\xB6\xC5\\AB\x81\\KEYS.UCF"},
        {{"typed word", stored}, NameForm::json, "img/d\x1B.hdi::2:\\ｶﾅ\\ab\uFFFD\\keys.ucf"},
        {{"typed word", stored}, NameForm::shown, "img/d\uFFFD.hdi::2:\\ｶﾅ\\ab\uFFFD\\keys.ucf"},
        {{"typed word", StoredPath{"d.hdi", std::nullopt, {}}}, NameForm::shown, "d.hdi::"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::dump(name_text(c.name, c.form)), test::dump(c.text))
            << c.name.typed << " in form " << static_cast<int>(c.form);
    }
    EXPECT_EQ(name_text(cases[0].name, Encoding::sjis), "DIR/KEYS.UCF");
    EXPECT_EQ(name_text(cases[3].name, Encoding::utf8), cases[3].text);
}

TEST(FileNameText, EachFormOfAStamp) {
    const StampNumbers date = unpack_dos_date_time({0x1C67, 0x4845});    // 1994-03-07 09:02:10
    const StampNumbers no_date = unpack_dos_date_time({0x1C5D, 0x0000});  // 1994-02-29
    struct Case {
        std::optional<StampNumbers> stamp;
        std::string listing;
        std::string iso;
        std::string picture;
    } const cases[] = {
        {date, "94-03-07 09:02:10", "1994-03-07T09:02:10", "1994-03-07 09:02:10"},
        {no_date, "94-02-29 00:00:00", "", "94-02-29 00:00:00"},
        {std::nullopt, "80-00-00 00:00:00", "", "80-00-00 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        EXPECT_EQ(stamp_text(c.stamp, StampForm::listing).view(), c.listing);
        EXPECT_EQ(stamp_text(c.stamp, StampForm::iso).view(), c.iso);
        EXPECT_EQ(stamp_text(c.stamp, StampForm::picture).view(), c.picture);
    }
}

}  // namespace
}  // namespace bindlist
