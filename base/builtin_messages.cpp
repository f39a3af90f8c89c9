/*
 * Holds the built-in texts as constant tables in which a message's number is its array index.
 * Numbers without a text stay null. Of turns a table into a pointer and an entry count, and the
 * functions at the end hand these out, one per table. The tables have static storage, so the
 * pointers stay valid while the program runs, and nothing is copied or allocated. Changing an
 * index changes which message a number selects.
 */
#include "base/builtin_messages.h"

#include <array>

namespace {

// The lambda runs at compile time: t{} sets every slot to null, then the known numbers are filled
// in. An index beyond the array would fail to compile.
constexpr auto kAppTexts = [] {
    std::array<const char16_t*, 25> t{};
    t[17] = u"整頓しない";
    t[18] = u"ダンジョンでは整頓しない";
    t[19] = u"整頓できる";
    t[20] = u"自動で整頓する";
    return t;
}();

// Numbers 0, 240 and 250 have no text.
constexpr auto kSystemTexts = [] {
    // The size is the highest number plus one, so 250 is a valid index although its slot is null.
    std::array<const char16_t*, 251> t{};
    t[5] = u"はい";
    t[6] = u"いいえ";
    t[7] = u"タイトルに戻ってもよろしいですか？";
    t[8] = u"本当に終了してもよろしいですか？";
    t[9] = u"▼";
    t[10] = u"!),.:;?]}";
    t[11] = u"([{'\"";
    // Like the entry before it, a set of single characters and not a sentence; \" is one double
    // quote.
    t[12] = u"♪";
    t[13] = u"\u3000 \t\r\n";
    t[14] = u"ウィンドウを閉じてゲームに戻ります。";
    t[15] = u"サウンド";
    t[16] = u"メッセージ";
    t[17] = u"ボイス";
    t[18] = u"その他";
    t[19] = u"動作環境";
    t[20] = u"速度(%s)";
    t[37] = u"鈍速";
    t[38] = u"低速";
    t[39] = u"普通";
    t[40] = u"高速";
    t[41] = u"超速";
    // Several words recur under other numbers, such as 高速 at 40 and 82 or 低速 at 38 and 84. Each
    // slot is separate, so changing one leaves its twin as it was.
    t[44] = u"音声の音量を調整します。";
    // Adjacent literals, as in entry 47, join into one text; the line break is the \r\n inside it,
    // not the split in the source.
    t[47] = u"Direct3Dの初期化に失敗しました。ビデオカードのドライバを更新するか、\r\n"
            u"起動設定を変えてもだめな場合は動作基準を満たしていない可能性があります。";
    t[50] = u"お知らせ";
    t[51] = u"環境設定";
    // Arguments must match in order and type: a string, two integers, then three strings. Integers
    // 1 and 5 print as Ver.1.05.
    t[53] = u"%s Ver.%d.%02d%s%s%s";
    t[56] = u"なし";
    t[57] = u"線形";
    t[58] = u"異方性(x2)";
    t[59] = u"異方性(x4)";
    t[60] = u"異方性(x8)";
    t[61] = u"異方性(x16)";
    t[65] = u"表示まで %d.%d秒";
    t[75] = u"？？？";
    t[78] = u"（標準より横に長い）";
    t[79] = u"（標準より縦に長い）";
    t[80] = u"速度(%s)";
    t[81] = u"瞬時";
    t[82] = u"高速";
    t[83] = u"中速";
    t[84] = u"低速";
    t[85] = u"高品質";
    t[86] = u"中品質";
    t[87] = u"低品質";
    t[88] = u"データを読み込んでいます...";
    t[89] = u"ゲームを開始します";
    t[90] = u"通常サイズ";
    t[91] = u"1/2に縮小";
    t[92] = u"1/4に縮小";
    t[93] = u"（フルスクリーン不可）";
    t[111] = u"フルスクリーンモードが解除されますがよろしいですか？\n"
             u"動作が不安定になることがありますのでセーブをお奨めします。";
    t[112] = u"起動時にインターネットで最新の情報を受け取ることが出来ます。\r\n"
             u"インターネットに接続するように設定しますか？";
    t[120] = u"セーブ";
    t[121] = u"ロード";
    t[122] = u"ウィンドウ表示にする";
    t[123] = u"フルスクリーンにする";
    t[124] = u"環境設定";
    t[125] = u"タイトルに戻る";
    t[126] = u"ゲーム終了";
    t[128] = u"選択";
    t[129] = u"キャンセル";
    t[130] = u"ＯＫ";
    t[131] = u"再試行";
    t[132] = u"無視";
    t[133] = u"再実行";
    t[134] = u"続行";
    t[135] = u"中止";
    t[136] = u"戻しますか？";
    t[137] = u"終了しますか？";
    t[138] = u"無題 - メモ帳";
    t[139] = u"メモ帳";
    t[142] = u"全面真っ黒にする";
    t[143] = u"メモ帳を装う";
    t[144] = u"タスクトレイに格納";
    t[145] = u"対応している解像度がありません。";
    t[146] = u"このページの設定を全て初期設定に戻しますか？";
    t[147] = u"%sの音声をON/OFFします。";
    // %0D%0A is a percent-encoded line break. This text must not be used as a printf-style format,
    // which would take each % as the start of a conversion.
    t[149] = u"%0D%0ACtrlキーを押しながら、Vを押してください。%0D%0A前回動作時のレポートが貼り付けられます。%0D%0A";
    t[158] = u"偽装しない";
    t[159] = u":サポート依頼";
    t[166] = u"本当にクリアしても良いですか？";
    t[167] = u"サーバーとの接続に失敗しました。";
    t[168] = u"ログインに成功しました";
    t[169] = u"ログイン中です…";
    t[170] = u"ログインテスト";
    t[171] = u"ログインに失敗しました。ログインせずにゲームを開始しますか？";
    t[173] = u"\r\n'%s' でログインしています。";
    t[182] = u"メッセージ表示のサンプルです。";
    t[197] = u"対応している画面モードがありません。このままゲームを開始しますか？";
    t[202] = u"%sの音量を調整します。";
    t[206] = u"接続中";
    t[207] = u"XInput: Port %d\u3000%s";
    t[208] = u"自動";
    t[209] = u"選ぶ";
    t[214] = u"italic|Italic|ITALIC|oblique|Oblique|OBLIQUE";
    t[215] = u"選択してください";
    t[216] = u"%sについて";
    t[224] = u"グローバル変数インデックス";
    t[226] = u"もどる";
    t[227] = u"、。";
    // The full-width comma and full stop; the next entry holds the half-width forms in the same
    // order.
    t[228] = u"､｡";
    t[230] = u"%sへ移動%s";
    t[231] = u"%sのページへ移動%s";
    t[235] = u"Error";
    t[236] = u"Warning";
    t[237] = u"Question";
    t[238] = u"Information";
    t[245] = u"言語を変更するにはゲームを再起動してください";
    t[246] = u"表示する言語を変更します。";
    t[247] = u"表示する言語を指定します。";
    t[248] = u"変更を取り消して、閉じます。";
    t[249] = u"選択した言語でプレイします。";
    return t;
}();

// Number 62 has no text.
constexpr auto kSaveLoadTexts = [] {
    std::array<const char16_t*, 63> t{};
    // Takes a string, an integer and a string, in that order; %03d pads the number to three
    // digits, so 7 prints as 007.
    t[1] = u"   『%s』を\r\n%03d『%s』に\r\n上書き保存します。よろしいですか？";
    t[2] = u"ゲームデータを保存しました。";
    t[3] = u"ゲームデータの保存に失敗しました。\r\nセキュリティソフトが保存先への書き込みを妨げていないか確認してください。";
    t[6] = u"データ無し";
    // Entries 10 to 19 hold the numbers 1 to 10, that is, the index minus 9.
    t[10] = u"1";
    t[11] = u"2";
    t[12] = u"3";
    t[13] = u"4";
    t[14] = u"5";
    t[15] = u"6";
    t[16] = u"7";
    t[17] = u"8";
    t[18] = u"9";
    t[19] = u"10";
    t[22] = u"データ無し";
    t[23] = u"%s";
    t[24] = u"自動";
    t[25] = u"中断";
    t[26] = u"Quick";
    t[27] = u"New";
    t[28] = u"ページ";
    t[29] = u"Auto";
    t[30] = u"中断";
    t[31] = u"『%s』を\r\nロードします。よろしいですか？";
    t[32] = u"ゲームデータをロードしました。";
    t[33] = u"ゲームデータのロードに失敗しました。";
    t[34] = u"コピー";
    t[35] = u"移動";
    t[36] = u"削除";
    t[37] = u"コピーするデータを選んでください";
    t[38] = u"移動するデータを選んでください";
    t[39] = u"削除するデータを選んでください";
    t[40] = u"コピー先を選んでください";
    t[41] = u"移動先を選んでください";
    t[42] = u"%03d『%s』を\r\n削除します。よろしいですか？";
    // Number and name of the source come first, then those of the target: 7, A, 12, B gives 007『A』
    // and 012『B』.
    t[43] = u"%03d『%s』を\r\n%03d『%s』に\r\n上書きコピーします。よろしいですか？";
    t[47] = u"引き継ぎデータ";
    t[48] = u"start";
    t[49] = u"imported";
    t[50] = u"セーブ禁止です。";
    t[51] = u"ロード禁止です。";
    t[55] = u"『%s』から引き継ぐデータを選んでください";
    t[60] = u"『%s』のデータを\r\n引き継ぎます。よろしいですか？";
    return t;
}();

// Buttons 0 to 19 are named by their numbers; 20 has no text.
constexpr std::array<const char16_t*, 21> kPadDInputTexts{
    u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",  u"10", u"11",
    u"12", u"13", u"14", u"15", u"16", u"17", u"18", u"19", u"20", nullptr,
};

// The position is the button number, so inserting an entry renumbers those after it. The first
// four texts carry a bracketed tag of six hex digits before the letter and [] after it.
constexpr std::array<const char16_t*, 11> kPadXInputTexts{
    u"[67ff00]A[]", u"[ff4200]B[]", u"[00bdff]X[]", u"[ffff00]Y[]", u"LB", u"RB",
    u"Back",        u"Start",       u"LStick",      u"RStick",      nullptr,
};

// N is deduced from the table, so the count follows its size. The result points into the argument,
// which must therefore outlive it; a temporary array would leave it dangling.
template <std::size_t N>
BuiltinMessages Of(const std::array<const char16_t*, N>& texts)
{
    return {texts.data(), static_cast<std::uint32_t>(N)};
}

}  // namespace

// The counts include null slots, here 25 entries with texts at 17 to 20. A number below the count
// can still have no text, so callers must check the pointer too.
BuiltinMessages BuiltinAppMessages() { return Of(kAppTexts); }
BuiltinMessages BuiltinSystemMessages() { return Of(kSystemTexts); }
BuiltinMessages BuiltinSaveLoadMessages() { return Of(kSaveLoadTexts); }
BuiltinMessages BuiltinPadDInputMessages() { return Of(kPadDInputTexts); }
BuiltinMessages BuiltinPadXInputMessages() { return Of(kPadXInputTexts); }
