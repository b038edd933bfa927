// Shift-JIS texts written in the source as readable UTF-8.
//
// Every text the program prints is Shift-JIS, byte for byte. To keep the
// Japanese readable in the source, each such text is written as a u8"" literal
// and converted by the compiler: sjis(u8"...") runs at compile time, looks
// every non-ASCII character up in the table below and yields its Shift-JIS
// bytes. A character missing from the table stops the build, so no text can
// slip through half converted.
//
// Shift-JIS in brief: ASCII stays one byte; half-width katakana (U+FF61 to
// U+FF9F) are one byte, 0xA1 to 0xDF; every other character is two bytes, the
// first 0x81 to 0x9F or 0xE0 to 0xFC. A second byte may equal an ASCII code
// ("能" is 0x94 0x5C, the second byte that of the backslash), so widths and
// lengths are always counted on the converted bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/encoding.hpp"

namespace bindlist {

struct SjisChar {
    char32_t code_point;
    std::uint16_t sjis;  // below 0x100: a single byte
};

// The characters the program's texts use, sorted by code point. The codes are
// those of the CP932 form of Shift-JIS (the tests check each row against the
// host's converter).
inline constexpr auto kSjisChars = std::to_array<SjisChar>({
    {0x2190, 0x81A9},  // ←
    {0x2191, 0x81AA},  // ↑
    {0x2192, 0x81A8},  // →
    {0x2193, 0x81AB},  // ↓
    {0x25A0, 0x81A1},  // ■
    {0x3002, 0x8142},  // 。
    {0x3014, 0x816B},  // 〔
    {0x3015, 0x816C},  // 〕
    {0x3042, 0x82A0},  // あ
    {0x304B, 0x82A9},  // か
    {0x304C, 0x82AA},  // が
    {0x304D, 0x82AB},  // き
    {0x305B, 0x82B9},  // せ
    {0x3067, 0x82C5},  // で
    {0x306A, 0x82C8},  // な
    {0x306B, 0x82C9},  // に
    {0x306E, 0x82CC},  // の
    {0x306F, 0x82CD},  // は
    {0x3072, 0x82D0},  // ひ
    {0x307E, 0x82DC},  // ま
    {0x3081, 0x82DF},  // め
    {0x3089, 0x82E7},  // ら
    {0x308A, 0x82E8},  // り
    {0x3093, 0x82F1},  // ん
    {0x30A1, 0x8340},  // ァ
    {0x30A2, 0x8341},  // ア
    {0x30A4, 0x8343},  // イ
    {0x30A5, 0x8344},  // ゥ
    {0x30AA, 0x8349},  // オ
    {0x30AB, 0x834A},  // カ
    {0x30AD, 0x834C},  // キ
    {0x30B3, 0x8352},  // コ
    {0x30B9, 0x8358},  // ス
    {0x30BD, 0x835C},  // ソ
    {0x30BF, 0x835E},  // タ
    {0x30C8, 0x8367},  // ト
    {0x30C9, 0x8368},  // ド
    {0x30CA, 0x8369},  // ナ
    {0x30D1, 0x8370},  // パ
    {0x30D4, 0x8373},  // ピ
    {0x30D5, 0x8374},  // フ
    {0x30D7, 0x8376},  // プ
    {0x30EA, 0x838A},  // リ
    {0x30EB, 0x838B},  // ル
    {0x30F3, 0x8393},  // ン
    {0x30FC, 0x815B},  // ー
    {0x4E00, 0x88EA},  // 一
    {0x4E0A, 0x8FE3},  // 上
    {0x4E0B, 0x89BA},  // 下
    {0x4E2D, 0x9286},  // 中
    {0x4EE5, 0x88C8},  // 以
    {0x4EEE, 0x89BC},  // 仮
    {0x4F4D, 0x88CA},  // 位
    {0x4F53, 0x91CC},  // 体
    {0x4F5C, 0x8DEC},  // 作
    {0x5019, 0x8CF3},  // 候
    {0x5074, 0x91A4},  // 側
    {0x5148, 0x90E6},  // 先
    {0x5165, 0x93FC},  // 入
    {0x5168, 0x9153},  // 全
    {0x51FA, 0x8F6F},  // 出
    {0x5206, 0x95AA},  // 分
    {0x5207, 0x90D8},  // 切
    {0x524A, 0x8DED},  // 削
    {0x524D, 0x914F},  // 前
    {0x529B, 0x97CD},  // 力
    {0x52D5, 0x93AE},  // 動
    {0x533A, 0x8BE6},  // 区
    {0x534A, 0x94BC},  // 半
    {0x5358, 0x9250},  // 単
    {0x53D6, 0x8EE6},  // 取
    {0x53E5, 0x8BE5},  // 句
    {0x53F3, 0x8945},  // 右
    {0x53F7, 0x8D86},  // 号
    {0x540D, 0x96BC},  // 名
    {0x56FA, 0x8CC5},  // 固
    {0x57FA, 0x8AEE},  // 基
    {0x5883, 0x8BAB},  // 境
    {0x5909, 0x95CF},  // 変
    {0x5916, 0x8A4F},  // 外
    {0x59CB, 0x8E6E},  // 始
    {0x5B57, 0x8E9A},  // 字
    {0x5B66, 0x8A77},  // 学
    {0x5B9A, 0x92E8},  // 定
    {0x5DE6, 0x8DB6},  // 左
    {0x5F8C, 0x8CE3},  // 後
    {0x6210, 0x90AC},  // 成
    {0x629E, 0x91F0},  // 択
    {0x63DB, 0x8AB7},  // 換
    {0x6587, 0x95B6},  // 文
    {0x6642, 0x8E9E},  // 時
    {0x66F4, 0x8D58},  // 更
    {0x66F8, 0x8F91},  // 書
    {0x66FF, 0x91D6},  // 替
    {0x6700, 0x8DC5},  // 最
    {0x672B, 0x9696},  // 末
    {0x672C, 0x967B},  // 本
    {0x6A19, 0x9557},  // 標
    {0x6A5F, 0x8B40},  // 機
    {0x6B21, 0x8E9F},  // 次
    {0x6CE8, 0x928D},  // 注
    {0x6D88, 0x8FC1},  // 消
    {0x6E96, 0x8F80},  // 準
    {0x6F22, 0x8ABF},  // 漢
    {0x70B9, 0x935F},  // 点
    {0x7121, 0x96B3},  // 無
    {0x74B0, 0x8AC2},  // 環
    {0x753B, 0x89E6},  // 画
    {0x767B, 0x936F},  // 登
    {0x76EE, 0x96DA},  // 目
    {0x78BA, 0x8A6D},  // 確
    {0x793A, 0x8EA6},  // 示
    {0x79FB, 0x88DA},  // 移
    {0x7A2E, 0x8EED},  // 種
    {0x7BC0, 0x90DF},  // 節
    {0x7CFB, 0x8C6E},  // 系
    {0x7D42, 0x8F49},  // 終
    {0x7D99, 0x8C70},  // 継
    {0x7D9A, 0x91B1},  // 続
    {0x7DCF, 0x918D},  // 総
    {0x7F6E, 0x9275},  // 置
    {0x7FA4, 0x8C51},  // 群
    {0x7FA9, 0x8B60},  // 義
    {0x7FD2, 0x8F4B},  // 習
    {0x80FD, 0x945C},  // 能
    {0x81EA, 0x8EA9},  // 自
    {0x82F1, 0x8970},  // 英
    {0x884C, 0x8D73},  // 行
    {0x8868, 0x955C},  // 表
    {0x88DC, 0x95E2},  // 補
    {0x89A7, 0x9797},  // 覧
    {0x89D2, 0x8A70},  // 角
    {0x89E3, 0x89F0},  // 解
    {0x8A18, 0x8B4C},  // 記
    {0x8A2D, 0x90DD},  // 設
    {0x8A9E, 0x8CEA},  // 語
    {0x8AAD, 0x93C7},  // 読
    {0x8F9E, 0x8EAB},  // 辞
    {0x8FBC, 0x8D9E},  // 込
    {0x9001, 0x9197},  // 送
    {0x9078, 0x9149},  // 選
    {0x90E8, 0x9594},  // 部
    {0x9332, 0x985E},  // 録
    {0x958B, 0x8A4A},  // 開
    {0x964D, 0x8D7E},  // 降
    {0x9664, 0x8F9C},  // 除
    {0x9762, 0x96CA},  // 面
    {0x97F3, 0x89B9},  // 音
    {0x9805, 0x8D80},  // 項
    {0x9806, 0x8F87},  // 順
    {0x982D, 0x93AA},  // 頭
    {0x9996, 0x8EF1},  // 首
    {0xFF08, 0x8169},  // （
    {0xFF09, 0x816A},  // ）
    {0xFF0F, 0x815E},  // ／
    {0xFF10, 0x824F},  // ０
    {0xFF11, 0x8250},  // １
    {0xFF12, 0x8251},  // ２
    {0xFF13, 0x8252},  // ３
    {0xFF14, 0x8253},  // ４
    {0xFF15, 0x8254},  // ５
    {0xFF16, 0x8255},  // ６
    {0xFF17, 0x8256},  // ７
    {0xFF18, 0x8257},  // ８
    {0xFF19, 0x8258},  // ９
    {0xFF21, 0x8260},  // Ａ
    {0xFF25, 0x8264},  // Ｅ
    {0xFF2B, 0x826A},  // Ｋ
    {0xFF2D, 0x826C},  // Ｍ
    {0xFF2F, 0x826E},  // Ｏ
    {0xFF34, 0x8273},  // Ｔ
    {0xFF6D, 0xAD},  // ｭ
    {0xFF70, 0xB0},  // ｰ
    {0xFF71, 0xB1},  // ｱ
    {0xFF84, 0xC4},  // ﾄ
    {0xFF86, 0xC6},  // ﾆ
    {0xFF92, 0xD2},  // ﾒ
    {0xFF93, 0xD3},  // ﾓ
    {0xFF9E, 0xDE},  // ﾞ
});

// Sorted, each character once: the converter looks them up by halving.
static_assert(std::adjacent_find(kSjisChars.begin(), kSjisChars.end(), [](const SjisChar& a, const SjisChar& b) {
                  return a.code_point >= b.code_point;
              }) == kSjisChars.end());

// A converted text: its Shift-JIS bytes and a NUL after them. Capacity counts
// the NUL; a Shift-JIS text is never longer than its UTF-8 form.
template <std::size_t Capacity>
struct SjisText {
    std::array<char, Capacity> bytes{};
    std::size_t size = 0;

    constexpr std::string_view view() const { return {bytes.data(), size}; }
    constexpr operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
    constexpr const char* c_str() const { return bytes.data(); }
};


namespace detail {

// Not consteval: a constant expression inside a consteval caller's loop is
// all it needs, and some compilers reject an immediate call there.
constexpr std::uint16_t sjis_code(char32_t code_point) {
    const auto* it = std::lower_bound(kSjisChars.begin(), kSjisChars.end(), code_point,
                                      [](const SjisChar& row, char32_t code) { return row.code_point < code; });
    if (it == kSjisChars.end() || it->code_point != code_point) {
        throw "character missing from kSjisChars";
    }
    return it->sjis;
}

// Converts size bytes of UTF-8 into text, whose capacity counts its NUL.
template <std::size_t Capacity>
constexpr void convert(const char8_t* utf8, std::size_t size, SjisText<Capacity>& text) {
    auto append = [&text](unsigned byte) {
        if (text.size + 1 >= Capacity) {
            throw "text longer than its capacity";
        }
        text.bytes[text.size++] = static_cast<char>(byte);
    };
    for (std::size_t i = 0; i < size;) {
        const unsigned lead = utf8[i];
        char32_t code_point = 0;
        std::size_t length = 1;
        if (lead < 0x80) {
            code_point = lead;
        } else if ((lead & 0xE0U) == 0xC0) {
            code_point = lead & 0x1FU;
            length = 2;
        } else if ((lead & 0xF0U) == 0xE0) {
            code_point = lead & 0x0FU;
            length = 3;
        } else {
            throw "character outside the Basic Multilingual Plane";
        }
        for (std::size_t k = 1; k < length; ++k) {
            code_point = (code_point << 6) | (utf8[i + k] & 0x3FU);
        }
        i += length;
        if (code_point < 0x80) {
            append(static_cast<unsigned>(code_point));
            continue;
        }
        const unsigned code = sjis_code(code_point);
        if (code >= 0x100) {
            append(code >> 8);
        }
        append(code & 0xFFU);
    }
}

}  // namespace detail

// sjis(u8"...") converts a literal; sjis<N>(u8"...") gives it a capacity of N
// bytes, so that texts of different lengths can share one array type.
template <std::size_t Capacity = 0, std::size_t N>
consteval auto sjis(const char8_t (&utf8)[N]) {
    // Where Capacity is N both branches read alike, and that is intended.
    constexpr std::size_t kCapacity = Capacity == 0 ? N : Capacity;  // NOLINT(bugprone-branch-clone)
    static_assert(kCapacity > 0);
    SjisText<kCapacity> text;
    detail::convert(utf8, N - 1, text);
    return text;
}

// One text in both encodings, from one literal: the Shift-JIS bytes made at
// compile time, and the UTF-8 bytes as written. Capacity counts the NUL; the
// UTF-8 form is the longer one, so it decides.
template <std::size_t Capacity>
struct TwoForms {
    SjisText<Capacity> sjis;
    std::array<char, Capacity> utf8_bytes{};
    std::size_t utf8_size = 0;

    constexpr std::string_view utf8() const { return {utf8_bytes.data(), utf8_size}; }
    constexpr std::string_view in(Encoding encoding) const {
        return encoding == Encoding::sjis ? sjis.view() : utf8();
    }
};

template <std::size_t Capacity = 0, std::size_t N>
consteval auto both(const char8_t (&utf8)[N]) {
    constexpr std::size_t kCapacity = Capacity == 0 ? N : Capacity;  // NOLINT(bugprone-branch-clone)
    static_assert(kCapacity >= N, "the UTF-8 form must fit");
    TwoForms<kCapacity> text;
    detail::convert(utf8, N - 1, text.sjis);
    for (std::size_t i = 0; i + 1 < N; ++i) {
        text.utf8_bytes[i] = static_cast<char>(utf8[i]);
    }
    text.utf8_size = N - 1;
    return text;
}

}  // namespace bindlist
