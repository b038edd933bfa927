// SHA-256 against the digests FIPS 180-4's examples and sha256sum give, in
// one piece and in every split; the keys' digest against its layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "facts/keys_digest.hpp"
#include "facts/sha256.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};  // NOLINT(*-reinterpret-cast)
}

std::string digest_of(std::string_view text) {
    return hex_digest(Sha256().update(bytes_of(text)).finish());
}

TEST(Sha256, GivesTheKnownDigests) {
    struct Case {
        std::string text;
        std::string_view digest;
    };
    const std::vector<Case> cases{
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the block, padding takes a second.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(digest_of(c.text), c.digest) << c.text.size() << " bytes";
    }
}

// Given in two pieces, split anywhere, the digest is the one of the whole:
// blocks fill across the pieces.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    const std::string whole = digest_of(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        Sha256 sha;
        sha.update(bytes_of(std::string_view(text).substr(0, cut)));
        sha.update(bytes_of(std::string_view(text).substr(cut)));
        EXPECT_EQ(hex_digest(sha.finish()), whole) << cut;
    }
}

// Each compression this processor has leaves the state the portable one
// does, over every length up to nine blocks and a piece: a piece short of
// a block is left for the next.
TEST(Sha256, EachCompressionGivesThePortableState) {
    std::vector<std::uint8_t> bytes(64 * 9 + 17);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 167 + (i >> 3U));
    }
    const Sha256Blocks shani = sha256_blocks_shani();
    if (shani == nullptr) {
        GTEST_SKIP() << "no SHA extensions here";
    }
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        Sha256State portable{1, 2, 3, 4, 5, 6, 7, 0xFFFFFFFFU};
        Sha256State wide = portable;
        sha256_blocks_portable(portable, std::span(bytes).first(size));
        shani(wide, std::span(bytes).first(size));
        EXPECT_EQ(wide, portable) << size << " bytes";
    }
}

// The keys' digest is of the codes alone, in the documented order: the
// same bindings in another file give it, one code changed does not.
TEST(KeysDigest, IsOfTheBindingsInTheirOrder) {
    std::string line = "/KEY=";
    std::string layout;
    for (int slot = 0; slot < 160; ++slot) {
        line += "0060FFFF";
    }
    const FileFacts facts = test::facts_of("A.UCF", line + "\r\n");
    ASSERT_TRUE(facts.listed());
    for (const FunctionRow& row : facts.rows) {
        layout += static_cast<char>(row.codes.shift_code1);
        layout += static_cast<char>(row.codes.key_code1);
        layout += static_cast<char>(row.codes.shift_code2);
        layout += static_cast<char>(row.codes.key_code2);
    }
    ASSERT_EQ(layout.size(), 496U);
    EXPECT_EQ(keys_digest(facts), digest_of(layout));
    EXPECT_EQ(keys_digest(test::facts_of("B.UCF", "/DIC=X\r\n" + line + "\r\n")), keys_digest(facts));
    std::string changed = line;
    // Function 1's first key code, 60 to 61.
    changed[5 + 8 * static_cast<std::size_t>(facts.rows[0].codes.slot_index) + 3] = '1';
    EXPECT_NE(keys_digest(test::facts_of("A.UCF", changed + "\r\n")), keys_digest(facts));
}

}  // namespace
}  // namespace bindlist
