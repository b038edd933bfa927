// Each image failure's words: a kind is worded once, in the run's
// language, every kind in both; the facts a kind names are in its words.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sources/image_failure_text.hpp"
#include "text/language.hpp"

namespace bindlist {
namespace {

// Holds the run's language for one scope. Objects may nest, since each restores what it found and
// the last one made is undone first; a copy would restore twice, so copying is deleted.
class InLanguage {
public:
    explicit InLanguage(Language language) : was_(current_language()) { set_language(language); }
    ~InLanguage() { set_language(was_); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;

private:
    Language was_;
};

TEST(ImageFailureText, EveryKindHasItsOwnWordsInEnglishAndJapanese) {
    std::set<std::string> english;
    std::set<std::string> japanese;
    // Value 0 is left out of the loop; the kind with no words is checked after it.
    for (std::size_t i = 1; i < kImageFaults; ++i) {
        const ImageFailure failure(static_cast<ImageFault>(i));
        SCOPED_TRACE(i);
        const InLanguage en(Language::english);
        const std::string in_english = failure_text(failure);
        std::string in_japanese;
        {
            // This inner object ends with its block, so English is current again for the rest of
            // the pass.
            const InLanguage ja(Language::japanese);
            in_japanese = failure_text(failure);
        }
        EXPECT_FALSE(in_english.empty());
        EXPECT_NE(in_japanese, in_english) << "no Japanese for: " << in_english;
        // The second member of insert's result is false when the set already holds the text, so a
        // wording shared by two kinds fails here.
        EXPECT_TRUE(english.insert(in_english).second) << "two kinds say: " << in_english;
        EXPECT_TRUE(japanese.insert(in_japanese).second) << "two kinds say: " << in_japanese;
    }
    const InLanguage en(Language::english);
    EXPECT_EQ(failure_text(ImageFault::none), "");
}

TEST(ImageFailureText, AKindSaysTheFactsItNames) {
    const InLanguage en(Language::english);
    EXPECT_EQ(failure_text(ImageFault::no_bpb), "its boot sector holds no valid BPB");
    const ImageFailure disagree(ImageFault::pc98_geometries_disagree, {{0, 8, 17, 512}, {0, 8, 32, 512}});
    EXPECT_EQ(failure_text(disagree), "its PC-98 partition table fits geometries that disagree (8 heads of 17 sectors of "
                                      "512 bytes, 8 heads of 32 sectors of 512 bytes)");
    const InLanguage ja(Language::japanese);
    // Only a head count is looked for, in digits, which leaves the Japanese wording free to
    // change.
    EXPECT_NE(failure_text(disagree).find("8"), std::string::npos);
}

}  // namespace
}  // namespace bindlist
