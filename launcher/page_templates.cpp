#include "launcher/page_templates.h"

#include <array>
#include <memory>

#include "base/language_record.h"

namespace rothmel::launcher {

namespace {

using win::control_kind_t;
using K = control_kind_t;

constexpr std::array<const char16_t*, 4> kFonts = {u"Segoe UI", u"Meiryo UI", u"Microsoft YaHei UI",
                                                   u"Microsoft JhengHei UI"};
constexpr int kPageWidth = 300;
constexpr int kPageHeight = 196;

// A template text in English and Japanese.
struct text_t {
    const char16_t* en;
    const char16_t* ja;
};

class builder_t {
public:
    builder_t(int languageIndex, int width, int height, text_t title = {u"", u""})
        : japanese_(languageIndex == 1)
    {
        dialog_.font = kFonts[static_cast<std::size_t>(languageIndex)];
        dialog_.width = width;
        dialog_.height = height;
        dialog_.title = pick(title);
    }

    builder_t& add(int id, K kind, text_t text, int x, int y, int w, int h, DWORD style = 0)
    {
        dialog_.controls.push_back({id, kind, pick(text), RECT{x, y, x + w, y + h}, style});
        return *this;
    }
    builder_t& label(int id, text_t text, int x, int y, int w, DWORD style = 0)
    {
        return add(id, K::static_text, text, x, y, w, 10, style);
    }
    builder_t& check(int id, text_t text, int x, int y, int w, DWORD style = 0)
    {
        return add(id, K::check_box, text, x, y, w, 10, style);
    }
    builder_t& fontSize(int points)
    {
        dialog_.font_size = points;
        return *this;
    }
    builder_t& group(text_t text, int x, int y, int w, int h) { return add(-1, K::group_box, text, x, y, w, h); }
    builder_t& restore(int id) { return add(id, K::button, {u"Restore this page's defaults", u"このページを初期設定に戻す"}, 150, 180, 146, 14); }

    win::dialog_template_t take() { return std::move(dialog_); }

private:
    std::u16string pick(text_t text) const { return japanese_ ? text.ja : text.en; }

    bool japanese_;
    win::dialog_template_t dialog_;
};

using make_t = win::dialog_template_t (*)(int languageIndex);

// One template per language index, made on first use.
const win::dialog_template_t& Cached(std::array<std::unique_ptr<win::dialog_template_t>, 4>& cache,
                                     int languageIndex, make_t make)
{
    const int index = languageIndex >= 0 && languageIndex < 4 ? languageIndex : 0;
    auto& slot = cache[static_cast<std::size_t>(index)];
    if (!slot)
        slot = std::make_unique<win::dialog_template_t>(make(index));
    return *slot;
}

using cache_t = std::array<std::unique_ptr<win::dialog_template_t>, 4>;

win::dialog_template_t MakeConfig(int language)
{
    return builder_t(language, 308, 240, {u"Settings", u"環境設定"})
        .add(kTabControl, K::tab, {u"", u""}, 4, 4, kPageWidth, kPageHeight + 18)
        .add(kCloseButton, K::button, {u"Close", u"閉じる"}, 248, 222, 56, 14, win::BS_DEFPUSHBUTTON)
        .take();
}

// One volume row: label, mute, Min, slider, Max, edit, "%".
void VolumeRow(builder_t& b, int y, int label, text_t name, int mute, int slider, int edit, int percent)
{
    b.label(label, name, 10, y + 2, 70)
        .check(mute, {u"Mute", u"ミュート"}, 82, y + 2, 44)
        .label(VolumeMinLabel(slider), {u"Min", u"Min"}, 128, y + 2, 14)
        .add(slider, K::slider, {u"", u""}, 142, y, 100, 14)
        .label(VolumeMaxLabel(slider), {u"Max", u"Max"}, 244, y + 2, 16)
        .add(edit, K::edit, {u"", u""}, 262, y, 22, 13, win::ES_NUMBER)
        .label(percent, {u"%", u"%"}, 286, y + 2, 8);
}

win::dialog_template_t MakeSound(int language)
{
    builder_t b(language, kPageWidth, kPageHeight);
    b.group({u"Volume", u"音量"}, 4, 4, 292, 146);
    VolumeRow(b, 16, 1422, {u"Master", u"マスター"}, 1231, 1232, 1233, 1234);
    b.add(1386, K::group_box, {u"", u""}, 10, 36, 280, 1);
    VolumeRow(b, 42, 1385, {u"Music", u"BGM"}, 1235, 1236, 1237, 1238);
    VolumeRow(b, 66, 1384, {u"Sound effects", u"効果音"}, 1239, 1240, 1241, 1242);
    VolumeRow(b, 90, 1383, {u"Voices", u"音声"}, 1243, 1244, 1245, 1246);
    VolumeRow(b, 114, 1382, {u"Background voices", u"背景音声"}, 1250, 1252, 1254, 1256);
    b.check(1247, {u"Make voices louder still", u"音声をさらに大きくする"}, 10, 156, 200);
    b.restore(1248);
    return b.take();
}

win::dialog_template_t MakeMessage(int language)
{
    builder_t b(language, kPageWidth, kPageHeight);
    b.group({u"Skipping", u"スキップ"}, 4, 4, 144, 46)
        .check(1257, {u"Skip unread messages too", u"未読もスキップする"}, 10, 16, 134)
        .check(1258, {u"Right-click stops skipping", u"右クリックでスキップを止める"}, 10, 30, 134)
        .group({u"Messages", u"文章"}, 152, 4, 144, 46)
        .check(1262, {u"Show readings (ruby)", u"ルビを表示する"}, 158, 16, 134)
        .check(1263, {u"Colour messages already read", u"既読の文章の色を変える"}, 158, 30, 134)
        .group({u"Text speed", u"文字の速さ"}, 4, 52, 144, 58)
        .add(1253, K::slider, {u"", u""}, 10, 64, 132, 14)
        .add(1255, K::edit, {u"", u""}, 10, 84, 132, 14, win::ES_READONLY)
        .group({u"Automatic advance", u"自動送り"}, 152, 52, 144, 58)
        .label(1259, {u"", u""}, 158, 64, 134)
        .add(1260, K::slider, {u"", u""}, 158, 76, 132, 14)
        .check(1261, {u"Do not wait at lines without voice", u"ボイスのない文は待たない"}, 158, 94, 134)
        .group({u"Message window", u"メッセージウィンドウ"}, 4, 112, 292, 40)
        .label(-1, {u"Background density", u"背景の濃さ"}, 10, 125, 80)
        .add(1360, K::picture, {u"", u""}, 90, 120, 150, 4)
        .add(1325, K::slider, {u"", u""}, 90, 124, 150, 12)
        .add(1251, K::edit, {u"", u""}, 244, 123, 24, 13, win::ES_NUMBER)
        .check(1264, {u"Hide the buttons automatically", u"ボタンを自動で隠す"}, 10, 138, 200)
        .group({u"Font", u"フォント"}, 4, 154, 144, 24)
        .add(1340, K::edit, {u"", u""}, 10, 164, 90, 12, win::ES_READONLY)
        .add(1339, K::button, {u"Change...", u"変更..."}, 102, 163, 42, 14)
        .restore(1265);
    return b.take();
}

win::dialog_template_t MakeVoice(int language)
{
    builder_t b(language, kPageWidth, kPageHeight);
    b.add(-1, K::group_box, {u"", u""}, 4, 4, 144, 60)
        .check(1307, {u"Male voices", u"男性の音声"}, 10, 4, 80)
        .check(1191, {u"Other (male)", u"その他（男性）"}, 10, 18, 134)
        .add(1100, K::button, {u"", u""}, 100, 17, 44, 12)
        .add(-1, K::group_box, {u"", u""}, 152, 4, 144, 60)
        .check(1308, {u"Female voices", u"女性の音声"}, 158, 4, 80)
        .check(1038, {u"Ribane", u"Ribane"}, 158, 18, 134)
        .add(1101, K::button, {u"", u""}, 248, 17, 44, 12)
        .check(1192, {u"Other (female)", u"その他（女性）"}, 158, 34, 134)
        .add(1102, K::button, {u"", u""}, 248, 33, 44, 12)
        .check(1000, {u"", u""}, 10, 34, 10, win::WS_HIDDEN | win::WS_DISABLED)
        .check(1001, {u"", u""}, 10, 48, 10, win::WS_HIDDEN | win::WS_DISABLED)
        .check(1309, {u"Advancing a message stops its voice", u"メッセージ送りで音声を止める"}, 10, 70, 250)
        .restore(1310);
    return b.take();
}

win::dialog_template_t MakeVoiceVolume(int language)
{
    return builder_t(language, 150, 40)
        .add(1244, K::slider, {u"", u""}, 6, 6, 100, 14)
        .add(1245, K::edit, {u"", u""}, 108, 6, 24, 13, win::ES_NUMBER)
        .label(1427, {u"%", u"%"}, 134, 8, 10)
        .add(IDOK, K::button, {u"OK", u"OK"}, 90, 24, 54, 14, win::BS_DEFPUSHBUTTON)
        .take();
}

win::dialog_template_t MakeOther(int language)
{
    constexpr DWORD hidden = win::WS_HIDDEN;
    builder_t b(language, kPageWidth, kPageHeight);
    b.add(-1, K::group_box, {u"", u""}, 4, 4, 144, 40)
        .check(1203, {u"Move the cursor", u"カーソル自動移動"}, 10, 4, 90)
        .label(1204, {u"", u""}, 10, 16, 130)
        .add(1205, K::slider, {u"", u""}, 10, 26, 130, 14)
        .add(-1, K::group_box, {u"", u""}, 152, 4, 144, 40)
        .check(1206, {u"Balloon help", u"バルーンヘルプ"}, 158, 4, 90)
        .label(1207, {u"", u""}, 158, 16, 130)
        .add(1208, K::slider, {u"", u""}, 158, 26, 130, 14)
        .label(-1, {u"Disguise (window)", u"偽装（ウィンドウ）"}, 10, 50, 80)
        .add(1209, K::combo_box, {u"", u""}, 90, 48, 120, 14)
        .label(-1, {u"Disguise (full screen)", u"偽装（フルスクリーン）"}, 10, 66, 80)
        .add(1210, K::combo_box, {u"", u""}, 90, 64, 120, 14)
        .label(-1, {u"Cursor", u"カーソル"}, 10, 82, 80)
        .add(1211, K::combo_box, {u"", u""}, 90, 80, 120, 14)
        .label(-1, {u"Minification filter", u"縮小フィルタ"}, 10, 98, 80)
        .add(1214, K::combo_box, {u"", u""}, 90, 96, 120, 14)
        .label(-1, {u"Magnification filter", u"拡大フィルタ"}, 10, 114, 80)
        .add(1215, K::combo_box, {u"", u""}, 90, 112, 120, 14)
        .check(1212, {u"Pause while inactive", u"非アクティブ時は一時停止"}, 10, 132, 140)
        .check(1213, {u"Advanced effects", u"高度なエフェクト"}, 10, 146, 140)
        .check(1352, {u"Image cache", u"画像キャッシュ"}, 10, 160, 140)
        .check(1330, {u"Shadows", u"影"}, 220, 50, 70)
        .check(1331, {u"Glare", u"グレア"}, 220, 64, 70)
        .check(1332, {u"Bump mapping", u"バンプマップ"}, 220, 78, 70)
        .check(1333, {u"Reflections", u"反射"}, 220, 92, 70)
        .check(1318, {u"", u""}, 220, 106, 70, hidden)
        .check(1336, {u"Always allow skipping in battle", u"バトル中のスキップを常時有効"}, 152, 132, 140, hidden)
        .check(1337, {u"Always show unit information", u"ユニット情報の表示を常時有効"}, 152, 146, 140, hidden)
        .check(1338, {u"Reopen the last command", u"コマンドを再表示"}, 152, 160, 140, hidden)
        .check(1358, {u"Stop on encounters", u"遭遇で立ち止まる"}, 220, 106, 76, hidden)
        .add(1359, K::combo_box, {u"", u""}, 220, 118, 76, 14, hidden)
        .check(1334, {u"", u""}, 0, 0, 1, hidden)
        .check(1335, {u"", u""}, 0, 0, 1, hidden)
        .restore(1216);
    return b.take();
}

win::dialog_template_t MakeSystem(int language)
{
    builder_t b(language, kPageWidth, kPageHeight);
    const DWORD ro = win::ES_READONLY;
    b.group({u"Computer", u"コンピュータ"}, 4, 4, 292, 62)
        .label(-1, {u"Processor", u"プロセッサ"}, 10, 16, 50)
        .add(1217, K::edit, {u"", u""}, 62, 14, 228, 12, ro)
        .label(-1, {u"Clock", u"クロック"}, 10, 30, 50)
        .add(1218, K::edit, {u"", u""}, 62, 28, 80, 12, ro)
        .label(-1, {u"Memory", u"メモリ"}, 150, 30, 40)
        .add(1219, K::edit, {u"", u""}, 192, 28, 98, 12, ro)
        .label(-1, {u"System", u"OS"}, 10, 44, 50)
        .add(1220, K::edit, {u"", u""}, 62, 42, 228, 12, ro)
        .group({u"Drive", u"ドライブ"}, 4, 68, 292, 44)
        .add(1356, K::combo_box, {u"", u""}, 10, 80, 70, 14)
        .add(1221, K::edit, {u"", u""}, 84, 80, 206, 12, ro)
        .label(-1, {u"Free", u"空き"}, 10, 96, 30)
        .add(1222, K::edit, {u"", u""}, 42, 94, 100, 12, ro)
        .label(-1, {u"Total", u"容量"}, 150, 96, 30)
        .add(1223, K::edit, {u"", u""}, 182, 94, 108, 12, ro)
        .group({u"Devices", u"デバイス"}, 4, 114, 292, 44)
        .add(1224, K::edit, {u"", u""}, 10, 126, 200, 12, ro)
        .add(1225, K::edit, {u"", u""}, 214, 126, 76, 12, ro)
        .add(1226, K::edit, {u"", u""}, 10, 140, 200, 12, ro)
        .add(1227, K::edit, {u"", u""}, 214, 140, 76, 12, ro)
        .add(1230, K::edit, {u"", u""}, 4, 4, 292, 154, ro | win::ES_MULTILINE | win::WS_HIDDEN)
        .check(1228, {u"Detailed view", u"詳細表示(&V)"}, 10, 164, 100)
        .add(1229, K::button, {u"Copy", u"コピー(&C)"}, 240, 162, 56, 14);
    return b.take();
}

win::dialog_template_t MakeLanguage(int language)
{
    return builder_t(language, 180, 64, {u"Language", u"言語"})
        .label(-1, {u"Language", u"言語"}, 8, 10, 164)
        .add(1439, K::combo_box, {u"", u""}, 8, 22, 164, 14)
        .add(IDOK, K::button, {u"Next", u"次へ"}, 60, 44, 54, 14, win::BS_DEFPUSHBUTTON)
        .add(IDCANCEL, K::button, {u"Quit", u"終了"}, 118, 44, 54, 14)
        .take();
}

win::dialog_template_t MakeLauncher(int language)
{
    return builder_t(language, 380, 264)
        .add(kTabControl, K::tab, {u"", u""}, 4, 4, 372, 236)
        .add(kLauncherManualLink, K::button, {u"Show the manual", u"マニュアルの表示"}, 4, 246, 90, 14)
        .add(kLauncherKeyToolButton, K::button, {u"Key settings", u"キーカスタマイズ"}, 100, 246, 80, 14,
             win::WS_DISABLED | win::WS_HIDDEN)
        .add(IDCANCEL, K::button, {u"Cancel", u"キャンセル"}, 206, 246, 56, 14)
        .add(kLauncherStartButton, K::button, {u"", u""}, 266, 246, 110, 14, win::BS_DEFPUSHBUTTON | win::WS_DISABLED)
        .take();
}

win::dialog_template_t MakeGraphicsWarning(int language)
{
    return builder_t(language, 382, 120)
        .fontSize(10)
        .add(kGraphicsWarningText, K::static_text,
             {u"OpenGL 3.3 is not available on this computer. The game needs it and may not start.\r\n"
              u"Updating the graphics driver may help.",
              u"OpenGL 3.3を利用できません。ゲームに必要なため、起動できない可能性があります。\r\n"
              u"グラフィックドライバを更新してください。"},
             7, 7, 368, 59)
        .add(kGraphicsPlayAnyway, K::button, {u"Play the game anyway", u"このままゲームをプレイする"}, 7, 68, 368, 18,
             win::BS_DEFPUSHBUTTON)
        .add(kGraphicsQuit, K::button, {u"Quit the game", u"ゲームを終了する"}, 7, 95, 368, 18)
        .take();
}

win::dialog_template_t MakeUpdateProgress(int language)
{
    return builder_t(language, 240, 76, {u"Downloading the update...", u"更新プログラムをダウンロードしています..."})
        .add(kUpdateStatusText, K::static_text, {u"", u""}, 8, 8, 224, 20)
        .add(kUpdateProgressBar, K::slider, {u"", u""}, 8, 32, 224, 14, win::WS_DISABLED)
        .add(IDCANCEL, K::button, {u"Cancel", u"キャンセル"}, 178, 56, 54, 14)
        .take();
}

win::dialog_template_t MakeScreenshotPost(int language)
{
    return builder_t(language, 260, 170, {u"Post a screenshot", u"スクリーンショットの投稿"})
        .add(kPostNoteText, K::static_text, {u"", u""}, 8, 8, 244, 96)
        .label(kPostTitleLabel, {u"Title", u"タイトル"}, 8, 110, 40)
        .add(kPostTitleEdit, K::edit, {u"", u""}, 50, 108, 202, 14, win::ES_AUTOHSCROLL)
        .check(kPostSpoilerBox, {u"Mark as a spoiler (not shown in thumbnails)",
                                 u"ネタバレ扱いにする（サムネイルに表示されません）"}, 8, 128, 244)
        .add(kPostSendButton, K::button, {u"Send", u"送信する"}, 138, 150, 56, 14, win::BS_DEFPUSHBUTTON)
        .add(IDCANCEL, K::button, {u"Cancel", u"キャンセル"}, 198, 150, 54, 14)
        .take();
}

win::dialog_template_t MakeInformationPage(int language)
{
    return builder_t(language, 366, 214).add(kInformationView, K::web_view, {u"", u""}, 0, 0, 366, 214).take();
}

void LauncherScreenControls(builder_t& b)
{
    b.group({u"Screen", u"画面"}, 4, 4, 180, 190)
        .check(1272, {u"&Full screen", u"フルスクリーンで表示(&F)"}, 10, 16, 168)
        .check(1273, {u"Full &colour", u"フルカラーで表示(&C)"}, 10, 28, 168)
        .add(1274, K::combo_box, {u"", u""}, 10, 42, 168, 14)
        .add(1275, K::button, {u"Reset the resolution", u"解像度を戻す"}, 10, 60, 82, 14)
        .add(1277, K::button, {u"Standard settings", u"標準的な設定にする"}, 96, 60, 82, 14)
        .add(1276, K::button, {u"Best resolution", u"最高品質の解像度に設定する"}, 10, 78, 168, 14)
        .check(1278, {u"&Vertical sync", u"垂直同期を行う(&V)"}, 10, 98, 168)
        .check(1280, {u"&Hardware cursor", u"ハードウェアカーソルを使用する(&H)"}, 10, 112, 168)
        .check(1279, {u"&Shaders", u"シェーダを使用する(&S)"}, 10, 126, 168)
        .check(1281, {u"&Mip maps", u"ミップマップを使用する(&M)"}, 10, 140, 168)
        .check(1284, {u"Mouse &wheel", u"マウスホイールを使用する(&W)"}, 10, 154, 168)
        .check(1282, {u"No &desktop composition", u"DWMコンポジションを無効にする(&D)"}, 10, 168, 168, win::WS_HIDDEN)
        .check(1296, {u"Prefer the 9-on-12 layer", u"D3D9On12を優先する(&T)"}, 10, 168, 168, win::WS_HIDDEN)
        .check(1285, {u"N&o movies", u"ムービーを再生しない(&O)"}, 10, 180, 168, win::WS_HIDDEN)
        .check(1286, {u"N&ew movie playback", u"ムービーを新しい方式で再生する(&E)"}, 10, 180, 168, win::WS_HIDDEN);
}

void LauncherOnlineControls(builder_t& b)
{
    b.check(1283, {u"Use game &pads", u"ゲームパッドを使用する(&P)"}, 190, 4, 170)
        .add(1349, K::combo_box, {u"", u""}, 196, 18, 164, 14)
        .add(1343, K::combo_box, {u"", u""}, 196, 36, 164, 14)
        .check(1287, {u"Connect to the &Internet", u"インターネットに接続する(&N)"}, 190, 58, 170)
        .check(1288, {u"Check for &updates at start", u"起動時にアップデートをチェックする(&U)"}, 196, 72, 164)
        .label(1289, {u"User name", u"ユーザー名"}, 196, 88, 60)
        .add(1290, K::edit, {u"", u""}, 258, 86, 102, 13, win::ES_AUTOHSCROLL)
        .label(1291, {u"Password", u"パスワード"}, 196, 104, 60)
        .add(1292, K::edit, {u"", u""}, 258, 102, 102, 13, win::ES_AUTOHSCROLL | win::ES_PASSWORD)
        .add(1293, K::button, {u"Clear", u"クリア"}, 196, 120, 78, 14)
        .add(1294, K::button, {u"Connection test", u"接続テスト"}, 282, 120, 78, 14)
        .add(1439, K::button, {u"Change the &language", u"言語を変更する(&L)"}, 196, 146, 164, 14)
        .add(1295, K::button, {u"Restore this page's defaults", u"このページを初期設定に戻す"}, 196, 180, 164, 14);
}

win::dialog_template_t MakeLauncherSettings(int language)
{
    builder_t b(language, 366, 214);
    LauncherScreenControls(b);
    LauncherOnlineControls(b);
    return b.take();
}

}  // namespace

int LanguageIndex() { return GetLocalizeInfo().resourceSet; }

const win::dialog_template_t& ConfigDialogTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeConfig);
}

const win::dialog_template_t& SoundPageTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeSound);
}

const win::dialog_template_t& MessagePageTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeMessage);
}

const win::dialog_template_t& VoicePageTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeVoice);
}

const win::dialog_template_t& VoiceVolumeTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeVoiceVolume);
}

const win::dialog_template_t& OtherPageTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeOther);
}

const win::dialog_template_t& SystemPageTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeSystem);
}

const win::dialog_template_t& LanguageDialogTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeLanguage);
}

const win::dialog_template_t& LauncherTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeLauncher);
}

const win::dialog_template_t& GraphicsWarningTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeGraphicsWarning);
}

const win::dialog_template_t& UpdateProgressTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeUpdateProgress);
}

const win::dialog_template_t& ScreenshotPostTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeScreenshotPost);
}

const win::dialog_template_t& InformationPageTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeInformationPage);
}

const win::dialog_template_t& LauncherSettingsTemplate(int languageIndex)
{
    static cache_t cache;
    return Cached(cache, languageIndex, MakeLauncherSettings);
}

}  // namespace rothmel::launcher
