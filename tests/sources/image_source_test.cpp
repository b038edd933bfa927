// The entries of an image read in memory, through image_entries: what a
// word names in a file of several disks, and why where none has a volume.
#include "sources/image_source.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "image/disks.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using namespace test::disks;

// The first entry the word names in the image of these bytes.
std::unique_ptr<InputSource> first_entry(const std::string& bytes, const std::string& inside) {
    auto image = std::make_unique<test::MemoryImage>(bytes.data(), bytes.size());
    return image_entries(std::move(image), {"set.d88", inside})->next();
}

// Where no disk of a set holds a volume, the reason is the first disk's,
// whichever it is.
TEST(ImageSource, ASetWithoutAVolumeGivesItsFirstDisksReason) {
    // Neither is a floppy DOS knew by its FAT ID, which the fields of a
    // broken BPB would otherwise stand in for.
    Floppy no_bpb = good_floppy();
    no_bpb.bytes[13] = 3;  // 3 sectors a cluster, no power of two
    no_bpb.set_fat(0, 0x000);
    Floppy too_large = good_floppy();
    put16(too_large.bytes, 17, 0xFFF0);  // a root folder that takes more than the disk
    too_large.set_fat(0, 0x000);
    struct Case {
        const char* what;
        std::string set;
        Fault first;
    } const cases[] = {
        {"no BPB first", d88_of(no_bpb.bytes) + d88_of(too_large.bytes), Fault::no_bpb},
        {"a volume past its space first", d88_of(too_large.bytes) + d88_of(no_bpb.bytes),
         Fault::volume_larger_than_space},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<InputSource> entry = first_entry(c.set, "ATOK\\KEYS.UCF");
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->is_open());
        EXPECT_TRUE(entry->failure().is(Fault::no_fat_volume_in_image)) << test::dump(reason_text(entry->failure()));
        EXPECT_EQ(entry->failure().within, c.first) << test::dump(reason_text(entry->failure()));
        EXPECT_EQ(entry->failure().subject, "D88");
    }
}

// The second floppy of a set is named by its place, and the entry holds its
// place as structure.
TEST(ImageSource, AnEntryOfASetHoldsItsVolumesNumber) {
    const std::string set = d88_of(good_floppy().bytes) + d88_of(good_floppy().bytes);
    const std::unique_ptr<InputSource> entry = first_entry(set, "2:ATOK\\KEYS.UCF");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->is_open()) << test::dump(reason_text(entry->failure()));
    const StoredPath* path = entry->stored_path();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(*path, (StoredPath{"set.d88", 2, {"ATOK", "KEYS.UCF"}}));
}

}  // namespace
}  // namespace bindlist
