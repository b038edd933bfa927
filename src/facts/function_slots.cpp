// The table of which function each of the key line's 160 slots belongs to.
#include "facts/function_slots.hpp"

#include <array>
#include <algorithm>

#include "text/sjis_text.hpp"

namespace bindlist {

namespace {

// A label's UTF-8 form is at most three bytes for each Shift-JIS byte (a
// half-width katakana: one byte against three), and its NUL.
constexpr std::size_t kLabelCapacity = 3 * kMaxLabel + 1;

// A slot: the function it belongs to (0 for none) and its label, "NNN :
// name", made from the two at compile time, so that the number shown is
// the number the table holds.
struct Slot {
    // Member order matters: slot() fills the struct by position, and the check below the table
    // unpacks it by position.
    std::int16_t number;
    // The same text in Shift-JIS and in UTF-8; the 32-byte column limit is checked on the
    // Shift-JIS form.
    TwoForms<kLabelCapacity> label;
};

// Builds one table row from a number and a name; N is deduced from the literal and counts its
// closing NUL. Being consteval, it runs wholly while compiling, so a name that does not fit stops
// the build instead of being cut. For example, slot(8, u8"部首変換") makes "  8 : 部首変換", 18 bytes in
// UTF-8 and 14 in Shift-JIS.
template <std::size_t N>
consteval Slot slot(int number, const char8_t (&name)[N]) {
    std::array<char8_t, kLabelCapacity> text{};
    std::size_t size = 0;
    // The number right-aligned in 3 bytes, or " ??".
    const std::array<char8_t, 3> head =
        number == 0 ? std::array<char8_t, 3>{u8' ', u8'?', u8'?'}
                    : std::array<char8_t, 3>{number >= 100 ? static_cast<char8_t>(u8'0' + number / 100) : u8' ',
                                             number >= 10 ? static_cast<char8_t>(u8'0' + number / 10 % 10) : u8' ',
                                             static_cast<char8_t>(u8'0' + number % 10)};
    // The head blanks its tens place by the size of the whole number, not by the digit being 0, so
    // 104 keeps its middle 0 (104 / 10 % 10) and reads "104", while 8 reads "  8".
    for (const char8_t c : head) {
        text[size++] = c;
    }
    // These three bytes bring size to 6, the kLabelNamePos where function_name() cuts, so the
    // separator and that constant must change together.
    for (const char8_t c : {u8' ', u8':', u8' '}) {
        text[size++] = c;
    }
    // Stopping at i + 1 < N leaves out the literal's NUL, so size counts text only.
    for (std::size_t i = 0; i + 1 < N; ++i) {
        // Keeps the last of the 97 bytes free for a NUL: head, separator and name may take 96
        // bytes, 90 of them the name's. The tighter limit of 32 Shift-JIS bytes is checked on the
        // finished table.
        if (size + 1 >= kLabelCapacity) {
            // A throw reached in constant evaluation is a compile error; nothing is thrown at run
            // time.
            throw "label longer than its capacity";
        }
        text[size++] = name[i];
    }
    Slot made{static_cast<std::int16_t>(number), {}};
    // Both forms come from the one text built above, so number and name cannot differ between the
    // encodings.
    detail::convert(text.data(), size, made.label.sjis);
    // Copied byte by byte because char8_t and char are distinct types and a pointer cast between
    // them is not allowed in constant evaluation.
    for (std::size_t i = 0; i < size; ++i) {
        made.label.utf8_bytes[i] = static_cast<char>(text[i]);
    }
    // A length in bytes, not characters: slot 0's label takes 44 here against 32 in Shift-JIS.
    made.label.utf8_size = size;
    return made;
}

// Slot order; the comment gives the slot.
constexpr std::array<Slot, kSlotCount> kSlots = {
    slot(39, u8"１文字削除(カーソルの左側)"),  //   0
    slot(40, u8"１文字削除(カーソル位置)"),  //   1
    slot(41, u8"カーソル移動(１文字右)"),  //   2
    slot(42, u8"カーソル移動(１文字左)"),  //   3
    slot(43, u8"カーソル移動(文末)"),  //   4
    slot(44, u8"カーソル移動(文頭)"),  //   5
    slot(8, u8"部首変換"),  //   6
    slot(9, u8"継続変換(自動変換時)"),  //   7
    slot(1, u8"変換(次候補)１"),  //   8
    slot(2, u8"変換(次候補)２"),  //   9
    slot(31, u8"１音確定"),  //  10
    slot(0, u8"(Unknown)"),  //  11
    slot(3, u8"ひらがな(後)変換"),  //  12
    slot(4, u8"カタカナ(後)変換"),  //  13
    slot(5, u8"半角(後)変換"),  //  14
    slot(6, u8"無変換(後)変換"),  //  15
    slot(75, u8"変換辞書切替選択ﾒﾆｭｰ"),  //  16
    slot(10, u8"辞書１変換"),  //  17
    slot(11, u8"辞書２変換"),  //  18
    slot(12, u8"辞書３変換"),  //  19
    slot(13, u8"辞書４変換"),  //  20
    slot(14, u8"辞書５変換"),  //  21
    slot(15, u8"辞書６変換"),  //  22
    slot(16, u8"辞書７変換"),  //  23
    slot(17, u8"辞書８変換"),  //  24
    slot(18, u8"辞書９変換"),  //  25
    slot(19, u8"辞書０変換"),  //  26
    slot(30, u8"部分確定"),  //  27
    slot(0, u8"(Unknown)"),  //  28
    slot(32, u8"全文確定"),  //  29
    slot(37, u8"全文字削除"),  //  30
    slot(60, u8"確定リピート"),  //  31
    slot(59, u8"確定アンドゥ"),  //  32
    slot(0, u8"(Unknown)"),  //  33
    slot(65, u8"総ﾒﾆｭｰ"),  //  34
    slot(66, u8"固定入力選択ﾒﾆｭｰ"),  //  35
    slot(67, u8"句読点ﾓｰﾄﾞ選択ﾒﾆｭｰ"),  //  36
    slot(74, u8"英字入力選択ﾒﾆｭｰ"),  //  37
    slot(82, u8"固定入力英字順次切替"),  //  38
    slot(83, u8"固定入力かな順次切替"),  //  39
    slot(84, u8"句読点ﾓｰﾄﾞ切替"),  //  40
    slot(99, u8"全角ひらがな固定(あ)ON/OFF"),  //  41
    slot(100, u8"全角カタカナ固定(ア)ON/OFF"),  //  42
    slot(101, u8"半角カタカナ固定(ｱ)ON/OFF"),  //  43
    slot(102, u8"全角無変換固定(Ａ)ON/OFF"),  //  44
    slot(103, u8"半角無変換固定(A)ON/OFF"),  //  45
    slot(104, u8"英字入力ON/OFF"),  //  46
    slot(0, u8"(Unknown)"),  //  47
    slot(33, u8"１文字確定（先頭）"),  //  48
    slot(34, u8"１文字確定（最終）"),  //  49
    slot(35, u8"変換取消(注目文節以降)"),  //  50
    slot(36, u8"全変換取消"),  //  51
    slot(50, u8"文節区切り(１文字右)"),  //  52
    slot(51, u8"文節区切り(１文字左)"),  //  53
    slot(52, u8"注目文節移動(右)"),  //  54
    slot(53, u8"注目文節移動(左)"),  //  55
    slot(54, u8"注目文節移動(最終)"),  //  56
    slot(55, u8"注目文節移動(先頭)"),  //  57
    slot(61, u8"単語削除"),  //  58
    slot(45, u8"候補表示中の次候補移動１"),  //  59
    slot(46, u8"候補表示中の次候補移動２"),  //  60
    slot(47, u8"前候補移動"),  //  61
    slot(48, u8"次候補群表示"),  //  62
    slot(49, u8"前候補群表示"),  //  63
    slot(0, u8"(Unknown)"),  //  64
    slot(57, u8"単語登録開始"),  //  65
    slot(58, u8"外字プリンタ登録"),  //  66
    slot(85, u8"入力文字種順次切替"),  //  67
    slot(86, u8"漢字入力ﾓｰﾄﾞ切替"),  //  68
    slot(87, u8"変換ﾓｰﾄﾞ順次切替"),  //  69
    slot(88, u8"学習ﾓｰﾄﾞ切替"),  //  70
    slot(89, u8"送り仮名ﾓｰﾄﾞ順次切替"),  //  71
    slot(90, u8"入力位置切替"),  //  72
    slot(94, u8"入力文字種全角ひらがな(あ)"),  //  73
    slot(95, u8"入力文字種全角カタカナ(ア)"),  //  74
    slot(96, u8"入力文字種半角カタカナ(ｱ)"),  //  75
    slot(97, u8"入力文字種無変換全角(Ａ)"),  //  76
    slot(98, u8"入力文字種無変換半角(A)"),  //  77
    slot(62, u8"辞書ファイル変更"),  //  78
    slot(63, u8"外字ファイル変更"),  //  79
    slot(68, u8"入力文字種選択ﾒﾆｭｰ"),  //  80
    slot(69, u8"漢字入力ﾓｰﾄﾞ選択ﾒﾆｭｰ"),  //  81
    slot(70, u8"変換ﾓｰﾄﾞ選択ﾒﾆｭｰ"),  //  82
    slot(71, u8"学習ﾓｰﾄﾞ選択ﾒﾆｭｰ"),  //  83
    slot(72, u8"送り仮名ﾓｰﾄﾞ選択ﾒﾆｭｰ"),  //  84
    slot(73, u8"入力位置選択ﾒﾆｭｰ"),  //  85
    slot(0, u8"(Unknown)"),  //  86
    slot(81, u8"漢字／半角ﾓｰﾄﾞ切替"),  //  87
    slot(0, u8"(Unknown)"),  //  88
    slot(56, u8"ＡＴＯＫ ON/OFF"),  //  89
    slot(80, u8"入力ﾓｰﾄﾞ順次切替"),  //  90
    slot(0, u8"(Unknown)"),  //  91
    slot(119, u8"ﾒﾆｭｰ(ﾓｰﾄﾞ)解除"),  //  92
    slot(118, u8"ﾒﾆｭｰ(ﾓｰﾄﾞ)確定"),  //  93
    slot(0, u8"(Unknown)"),  //  94
    slot(114, u8"ﾒﾆｭｰ次項目移動"),  //  95
    slot(115, u8"ﾒﾆｭｰ前項目移動"),  //  96
    slot(0, u8"(Unknown)"),  //  97
    slot(116, u8"次ﾒﾆｭｰ表示"),  //  98
    slot(117, u8"前ﾒﾆｭｰ表示"),  //  99
    slot(120, u8"ﾒﾆｭｰ上位ﾓｰﾄﾞ表示"),  // 100
    slot(0, u8"(Unknown)"),  // 101
    slot(78, u8"半角ﾓｰﾄﾞ選択ﾒﾆｭｰ(JW上)"),  // 102
    slot(77, u8"コード体系選択ﾒﾆｭｰ"),  // 103
    slot(79, u8"記号ﾓｰﾄﾞ選択ﾒﾆｭｰ(JW上)"),  // 104
    slot(0, u8"(Unknown)"),  // 105
    slot(91, u8"コード体系順次切替"),  // 106
    slot(93, u8"記号ﾓｰﾄﾞ順次切替(JW上)"),  // 107
    slot(0, u8"(Unknown)"),  // 108
    slot(105, u8"記号確定"),  // 109
    slot(106, u8"記号次候補移動"),  // 110
    slot(107, u8"記号前候補移動"),  // 111
    slot(108, u8"記号次候補群表示"),  // 112
    slot(109, u8"記号前候補群表示"),  // 113
    slot(110, u8"記号次区点表示"),  // 114
    slot(111, u8"記号前区点表示"),  // 115
    slot(112, u8"記号先頭表示"),  // 116
    slot(113, u8"記号外字先頭表示"),  // 117
    slot(0, u8"(Unknown)"),  // 118
    slot(121, u8"画面カーソル右移動"),  // 119
    slot(122, u8"画面カーソル左移動"),  // 120
    slot(123, u8"画面カーソル下移動"),  // 121
    slot(124, u8"画面カーソル上移動"),  // 122
    slot(0, u8"(Unknown)"),  // 123
    slot(7, u8"コード変換"),  // 124
    slot(92, u8"半角ﾓｰﾄﾞ順次切替(JW上)"),  // 125
    slot(0, u8"(Unknown)"),  // 126
    slot(38, u8"ファイル名全削除"),  // 127
    slot(64, u8"基本辞書設定"),  // 128
    slot(0, u8"(Unknown)"),  // 129
    slot(0, u8"(Unknown)"),  // 130
    slot(0, u8"(Unknown)"),  // 131
    slot(0, u8"(Unknown)"),  // 132
    slot(0, u8"(Unknown)"),  // 133
    slot(0, u8"(Unknown)"),  // 134
    slot(0, u8"(Unknown)"),  // 135
    slot(0, u8"(Unknown)"),  // 136
    slot(0, u8"(Unknown)"),  // 137
    slot(0, u8"(Unknown)"),  // 138
    slot(0, u8"(Unknown)"),  // 139
    slot(0, u8"(Unknown)"),  // 140
    slot(0, u8"(Unknown)"),  // 141
    slot(0, u8"(Unknown)"),  // 142
    slot(0, u8"(Unknown)"),  // 143
    slot(76, u8"ＡＭＥＴ切替選択ﾒﾆｭｰ"),  // 144
    slot(20, u8"ＡＭＥＴ１"),  // 145
    slot(21, u8"ＡＭＥＴ２"),  // 146
    slot(22, u8"ＡＭＥＴ３"),  // 147
    slot(23, u8"ＡＭＥＴ４"),  // 148
    slot(24, u8"ＡＭＥＴ５"),  // 149
    slot(25, u8"ＡＭＥＴ６"),  // 150
    slot(26, u8"ＡＭＥＴ７"),  // 151
    slot(27, u8"ＡＭＥＴ８"),  // 152
    slot(28, u8"ＡＭＥＴ９"),  // 153
    slot(29, u8"ＡＭＥＴ０"),  // 154
    slot(0, u8"(Unknown)"),  // 155
    slot(0, u8"(Unknown)"),  // 156
    slot(0, u8"(Unknown)"),  // 157
    slot(0, u8"(Unknown)"),  // 158
    slot(0, u8"(Unknown)"),  // 159
};

// Written out by hand, not built by slot(), so the check below compares against independent text.
// It is plain ASCII, so one literal serves both encodings.
constexpr std::string_view kUnnumbered = " ?? : (Unknown)";

// Every function 1..124 has exactly one slot, each label reads back as its
// slot's number, and the other 36 slots all read " ?? : (Unknown)".
static_assert([] {
    // Indexed directly by function number, hence the extra element; index 0 is not counted in, as
    // unnumbered slots have their own counter.
    std::array<int, kFunctionCount + 1> slots_of{};
    int unnumbered = 0;
    for (const auto& [number, label] : kSlots) {
        if (label_function_number(label.sjis.view()) != number) {
            return false;
        }
        if (number == 0) {
            if (label.sjis.view() != kUnnumbered || label.utf8() != kUnnumbered) {
                return false;
            }
            ++unnumbered;
        } else if (number < 1 || number > kFunctionCount) {
            // Has to precede the count below, since it keeps that index within 1..124.
            // decode_key_line() relies on the same range when it indexes its binding table by this
            // number.
            return false;
        } else {
            ++slots_of[static_cast<std::size_t>(number)];
        }
    }
    // 124 numbered and 36 unnumbered slots make up the 160. A function entered twice counts 2 and
    // one left out counts 0, and either stops the build; begin() + 1 passes over the unused index
    // 0. Giving an unnumbered slot to a new function means changing kFunctionCount and this 36
    // together.
    return unnumbered == 36 &&
           std::all_of(slots_of.begin() + 1, slots_of.end(), [](int count) { return count == 1; });
}());

// Labels run from 12 to 32 bytes; the longest fill the label column exactly.
// Both forms begin with the same ASCII number and " : ".
static_assert(std::all_of(kSlots.begin(), kSlots.end(), [](const Slot& row) {
    const auto& label = row.label;
    // The shortest is slot 34: 6 bytes of head and separator, 2 for 総 and 4 half-width katakana
    // make 12. Comparing the first 6 bytes of both forms is what lets function_name() cut at one
    // position whatever the encoding.
    return label.sjis.size >= 12 && label.sjis.size <= kMaxLabel &&
           label.sjis.view().substr(0, kLabelNamePos) == label.utf8().substr(0, kLabelNamePos) &&
           label.utf8().substr(kLabelNamePos - 3, 3) == " : ";
}));
// Slot 0 shows the sum: 6 bytes before the name, 12 full-width characters at 2 bytes and 2
// parentheses make 32. Shortening one of these four names stops the build too, not only
// lengthening it.
static_assert(kSlots[0].label.sjis.size == kMaxLabel && kSlots[41].label.sjis.size == kMaxLabel &&
              kSlots[42].label.sjis.size == kMaxLabel && kSlots[73].label.sjis.size == kMaxLabel &&
              kSlots[74].label.sjis.size == kMaxLabel);

}  // namespace

// at() throws std::out_of_range for a slot of 160 or more. Slot 0 is a real slot, function 39's,
// so a blank FunctionRow, whose slot_index is 0, would show that label; rows mean something only
// once the file is listed.
std::string_view function_label(std::size_t slot, Encoding encoding) {
    return kSlots.at(slot).label.in(encoding);
}

// Taken from the stored number, with no parsing of the label; the check above proves the two
// agree. Both decode_key_line() and odd_slots() pass over a slot when this gives 0.
int function_number(std::size_t slot) {
    return kSlots.at(slot).number;
}

// Cutting at byte 6 cannot split a character, as the bytes before it are ASCII in both encodings.
// An unnumbered slot gives "(Unknown)".
std::string_view function_name(std::size_t slot, Encoding encoding) {
    return function_label(slot, encoding).substr(kLabelNamePos);
}

}  // namespace bindlist
