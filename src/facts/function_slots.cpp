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

// Slot order; the comment gives the slot.
constexpr std::array<TwoForms<kLabelCapacity>, kSlotCount> kLabels = {
    both<kLabelCapacity>(u8" 39 : １文字削除(カーソルの左側)"),  //   0
    both<kLabelCapacity>(u8" 40 : １文字削除(カーソル位置)"),  //   1
    both<kLabelCapacity>(u8" 41 : カーソル移動(１文字右)"),  //   2
    both<kLabelCapacity>(u8" 42 : カーソル移動(１文字左)"),  //   3
    both<kLabelCapacity>(u8" 43 : カーソル移動(文末)"),  //   4
    both<kLabelCapacity>(u8" 44 : カーソル移動(文頭)"),  //   5
    both<kLabelCapacity>(u8"  8 : 部首変換"),  //   6
    both<kLabelCapacity>(u8"  9 : 継続変換(自動変換時)"),  //   7
    both<kLabelCapacity>(u8"  1 : 変換(次候補)１"),  //   8
    both<kLabelCapacity>(u8"  2 : 変換(次候補)２"),  //   9
    both<kLabelCapacity>(u8" 31 : １音確定"),  //  10
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  //  11
    both<kLabelCapacity>(u8"  3 : ひらがな(後)変換"),  //  12
    both<kLabelCapacity>(u8"  4 : カタカナ(後)変換"),  //  13
    both<kLabelCapacity>(u8"  5 : 半角(後)変換"),  //  14
    both<kLabelCapacity>(u8"  6 : 無変換(後)変換"),  //  15
    both<kLabelCapacity>(u8" 75 : 変換辞書切替選択ﾒﾆｭｰ"),  //  16
    both<kLabelCapacity>(u8" 10 : 辞書１変換"),  //  17
    both<kLabelCapacity>(u8" 11 : 辞書２変換"),  //  18
    both<kLabelCapacity>(u8" 12 : 辞書３変換"),  //  19
    both<kLabelCapacity>(u8" 13 : 辞書４変換"),  //  20
    both<kLabelCapacity>(u8" 14 : 辞書５変換"),  //  21
    both<kLabelCapacity>(u8" 15 : 辞書６変換"),  //  22
    both<kLabelCapacity>(u8" 16 : 辞書７変換"),  //  23
    both<kLabelCapacity>(u8" 17 : 辞書８変換"),  //  24
    both<kLabelCapacity>(u8" 18 : 辞書９変換"),  //  25
    both<kLabelCapacity>(u8" 19 : 辞書０変換"),  //  26
    both<kLabelCapacity>(u8" 30 : 部分確定"),  //  27
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  //  28
    both<kLabelCapacity>(u8" 32 : 全文確定"),  //  29
    both<kLabelCapacity>(u8" 37 : 全文字削除"),  //  30
    both<kLabelCapacity>(u8" 60 : 確定リピート"),  //  31
    both<kLabelCapacity>(u8" 59 : 確定アンドゥ"),  //  32
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  //  33
    both<kLabelCapacity>(u8" 65 : 総ﾒﾆｭｰ"),  //  34
    both<kLabelCapacity>(u8" 66 : 固定入力選択ﾒﾆｭｰ"),  //  35
    both<kLabelCapacity>(u8" 67 : 句読点ﾓｰﾄﾞ選択ﾒﾆｭｰ"),  //  36
    both<kLabelCapacity>(u8" 74 : 英字入力選択ﾒﾆｭｰ"),  //  37
    both<kLabelCapacity>(u8" 82 : 固定入力英字順次切替"),  //  38
    both<kLabelCapacity>(u8" 83 : 固定入力かな順次切替"),  //  39
    both<kLabelCapacity>(u8" 84 : 句読点ﾓｰﾄﾞ切替"),  //  40
    both<kLabelCapacity>(u8" 99 : 全角ひらがな固定(あ)ON/OFF"),  //  41
    both<kLabelCapacity>(u8"100 : 全角カタカナ固定(ア)ON/OFF"),  //  42
    both<kLabelCapacity>(u8"101 : 半角カタカナ固定(ｱ)ON/OFF"),  //  43
    both<kLabelCapacity>(u8"102 : 全角無変換固定(Ａ)ON/OFF"),  //  44
    both<kLabelCapacity>(u8"103 : 半角無変換固定(A)ON/OFF"),  //  45
    both<kLabelCapacity>(u8"104 : 英字入力ON/OFF"),  //  46
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  //  47
    both<kLabelCapacity>(u8" 33 : １文字確定（先頭）"),  //  48
    both<kLabelCapacity>(u8" 34 : １文字確定（最終）"),  //  49
    both<kLabelCapacity>(u8" 35 : 変換取消(注目文節以降)"),  //  50
    both<kLabelCapacity>(u8" 36 : 全変換取消"),  //  51
    both<kLabelCapacity>(u8" 50 : 文節区切り(１文字右)"),  //  52
    both<kLabelCapacity>(u8" 51 : 文節区切り(１文字左)"),  //  53
    both<kLabelCapacity>(u8" 52 : 注目文節移動(右)"),  //  54
    both<kLabelCapacity>(u8" 53 : 注目文節移動(左)"),  //  55
    both<kLabelCapacity>(u8" 54 : 注目文節移動(最終)"),  //  56
    both<kLabelCapacity>(u8" 55 : 注目文節移動(先頭)"),  //  57
    both<kLabelCapacity>(u8" 61 : 単語削除"),  //  58
    both<kLabelCapacity>(u8" 45 : 候補表示中の次候補移動１"),  //  59
    both<kLabelCapacity>(u8" 46 : 候補表示中の次候補移動２"),  //  60
    both<kLabelCapacity>(u8" 47 : 前候補移動"),  //  61
    both<kLabelCapacity>(u8" 48 : 次候補群表示"),  //  62
    both<kLabelCapacity>(u8" 49 : 前候補群表示"),  //  63
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  //  64
    both<kLabelCapacity>(u8" 57 : 単語登録開始"),  //  65
    both<kLabelCapacity>(u8" 58 : 外字プリンタ登録"),  //  66
    both<kLabelCapacity>(u8" 85 : 入力文字種順次切替"),  //  67
    both<kLabelCapacity>(u8" 86 : 漢字入力ﾓｰﾄﾞ切替"),  //  68
    both<kLabelCapacity>(u8" 87 : 変換ﾓｰﾄﾞ順次切替"),  //  69
    both<kLabelCapacity>(u8" 88 : 学習ﾓｰﾄﾞ切替"),  //  70
    both<kLabelCapacity>(u8" 89 : 送り仮名ﾓｰﾄﾞ順次切替"),  //  71
    both<kLabelCapacity>(u8" 90 : 入力位置切替"),  //  72
    both<kLabelCapacity>(u8" 94 : 入力文字種全角ひらがな(あ)"),  //  73
    both<kLabelCapacity>(u8" 95 : 入力文字種全角カタカナ(ア)"),  //  74
    both<kLabelCapacity>(u8" 96 : 入力文字種半角カタカナ(ｱ)"),  //  75
    both<kLabelCapacity>(u8" 97 : 入力文字種無変換全角(Ａ)"),  //  76
    both<kLabelCapacity>(u8" 98 : 入力文字種無変換半角(A)"),  //  77
    both<kLabelCapacity>(u8" 62 : 辞書ファイル変更"),  //  78
    both<kLabelCapacity>(u8" 63 : 外字ファイル変更"),  //  79
    both<kLabelCapacity>(u8" 68 : 入力文字種選択ﾒﾆｭｰ"),  //  80
    both<kLabelCapacity>(u8" 69 : 漢字入力ﾓｰﾄﾞ選択ﾒﾆｭｰ"),  //  81
    both<kLabelCapacity>(u8" 70 : 変換ﾓｰﾄﾞ選択ﾒﾆｭｰ"),  //  82
    both<kLabelCapacity>(u8" 71 : 学習ﾓｰﾄﾞ選択ﾒﾆｭｰ"),  //  83
    both<kLabelCapacity>(u8" 72 : 送り仮名ﾓｰﾄﾞ選択ﾒﾆｭｰ"),  //  84
    both<kLabelCapacity>(u8" 73 : 入力位置選択ﾒﾆｭｰ"),  //  85
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  //  86
    both<kLabelCapacity>(u8" 81 : 漢字／半角ﾓｰﾄﾞ切替"),  //  87
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  //  88
    both<kLabelCapacity>(u8" 56 : ＡＴＯＫ ON/OFF"),  //  89
    both<kLabelCapacity>(u8" 80 : 入力ﾓｰﾄﾞ順次切替"),  //  90
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  //  91
    both<kLabelCapacity>(u8"119 : ﾒﾆｭｰ(ﾓｰﾄﾞ)解除"),  //  92
    both<kLabelCapacity>(u8"118 : ﾒﾆｭｰ(ﾓｰﾄﾞ)確定"),  //  93
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  //  94
    both<kLabelCapacity>(u8"114 : ﾒﾆｭｰ次項目移動"),  //  95
    both<kLabelCapacity>(u8"115 : ﾒﾆｭｰ前項目移動"),  //  96
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  //  97
    both<kLabelCapacity>(u8"116 : 次ﾒﾆｭｰ表示"),  //  98
    both<kLabelCapacity>(u8"117 : 前ﾒﾆｭｰ表示"),  //  99
    both<kLabelCapacity>(u8"120 : ﾒﾆｭｰ上位ﾓｰﾄﾞ表示"),  // 100
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 101
    both<kLabelCapacity>(u8" 78 : 半角ﾓｰﾄﾞ選択ﾒﾆｭｰ(JW上)"),  // 102
    both<kLabelCapacity>(u8" 77 : コード体系選択ﾒﾆｭｰ"),  // 103
    both<kLabelCapacity>(u8" 79 : 記号ﾓｰﾄﾞ選択ﾒﾆｭｰ(JW上)"),  // 104
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 105
    both<kLabelCapacity>(u8" 91 : コード体系順次切替"),  // 106
    both<kLabelCapacity>(u8" 93 : 記号ﾓｰﾄﾞ順次切替(JW上)"),  // 107
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 108
    both<kLabelCapacity>(u8"105 : 記号確定"),  // 109
    both<kLabelCapacity>(u8"106 : 記号次候補移動"),  // 110
    both<kLabelCapacity>(u8"107 : 記号前候補移動"),  // 111
    both<kLabelCapacity>(u8"108 : 記号次候補群表示"),  // 112
    both<kLabelCapacity>(u8"109 : 記号前候補群表示"),  // 113
    both<kLabelCapacity>(u8"110 : 記号次区点表示"),  // 114
    both<kLabelCapacity>(u8"111 : 記号前区点表示"),  // 115
    both<kLabelCapacity>(u8"112 : 記号先頭表示"),  // 116
    both<kLabelCapacity>(u8"113 : 記号外字先頭表示"),  // 117
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 118
    both<kLabelCapacity>(u8"121 : 画面カーソル右移動"),  // 119
    both<kLabelCapacity>(u8"122 : 画面カーソル左移動"),  // 120
    both<kLabelCapacity>(u8"123 : 画面カーソル下移動"),  // 121
    both<kLabelCapacity>(u8"124 : 画面カーソル上移動"),  // 122
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 123
    both<kLabelCapacity>(u8"  7 : コード変換"),  // 124
    both<kLabelCapacity>(u8" 92 : 半角ﾓｰﾄﾞ順次切替(JW上)"),  // 125
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 126
    both<kLabelCapacity>(u8" 38 : ファイル名全削除"),  // 127
    both<kLabelCapacity>(u8" 64 : 基本辞書設定"),  // 128
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 129
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 130
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 131
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 132
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 133
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 134
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 135
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 136
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 137
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 138
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 139
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 140
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 141
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 142
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 143
    both<kLabelCapacity>(u8" 76 : ＡＭＥＴ切替選択ﾒﾆｭｰ"),  // 144
    both<kLabelCapacity>(u8" 20 : ＡＭＥＴ１"),  // 145
    both<kLabelCapacity>(u8" 21 : ＡＭＥＴ２"),  // 146
    both<kLabelCapacity>(u8" 22 : ＡＭＥＴ３"),  // 147
    both<kLabelCapacity>(u8" 23 : ＡＭＥＴ４"),  // 148
    both<kLabelCapacity>(u8" 24 : ＡＭＥＴ５"),  // 149
    both<kLabelCapacity>(u8" 25 : ＡＭＥＴ６"),  // 150
    both<kLabelCapacity>(u8" 26 : ＡＭＥＴ７"),  // 151
    both<kLabelCapacity>(u8" 27 : ＡＭＥＴ８"),  // 152
    both<kLabelCapacity>(u8" 28 : ＡＭＥＴ９"),  // 153
    both<kLabelCapacity>(u8" 29 : ＡＭＥＴ０"),  // 154
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 155
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 156
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 157
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 158
    both<kLabelCapacity>(u8" ?? : (Unknown)"),  // 159
};

constexpr std::string_view kUnnumbered = " ?? : (Unknown)";

// Every function 1..124 has exactly one slot, no label carries another
// number, and the other 36 slots all read " ?? : (Unknown)".
static_assert([] {
    std::array<int, kFunctionCount + 1> slots_of{};
    int unnumbered = 0;
    for (const auto& label : kLabels) {
        const int number = label_function_number(label.sjis.view());
        if (number == 0) {
            if (label.sjis.view() != kUnnumbered || label.utf8() != kUnnumbered) {
                return false;
            }
            ++unnumbered;
        } else if (number < 1 || number > kFunctionCount) {
            return false;
        } else {
            ++slots_of[static_cast<std::size_t>(number)];
        }
    }
    return unnumbered == 36 &&
           std::all_of(slots_of.begin() + 1, slots_of.end(), [](int count) { return count == 1; });
}());

// Labels run from 12 to 32 bytes; the longest fill the label column exactly.
// Both forms begin with the same ASCII number and " : ".
static_assert(std::all_of(kLabels.begin(), kLabels.end(), [](const auto& label) {
    return label.sjis.size >= 12 && label.sjis.size <= kMaxLabel &&
           label.sjis.view().substr(0, kLabelNamePos) == label.utf8().substr(0, kLabelNamePos) &&
           label.utf8().substr(kLabelNamePos - 3, 3) == " : ";
}));
static_assert(kLabels[0].sjis.size == kMaxLabel && kLabels[41].sjis.size == kMaxLabel &&
              kLabels[42].sjis.size == kMaxLabel && kLabels[73].sjis.size == kMaxLabel &&
              kLabels[74].sjis.size == kMaxLabel);

}  // namespace

std::string_view function_label(std::size_t slot, Encoding encoding) {
    return kLabels.at(slot).in(encoding);
}

std::string_view function_name(std::size_t slot, Encoding encoding) {
    return function_label(slot, encoding).substr(kLabelNamePos);
}

}  // namespace bindlist
