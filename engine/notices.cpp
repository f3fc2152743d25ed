#include "engine/notices.h"

#include <initializer_list>

#include "platform/services.h"

namespace engine {

namespace {

// One notice in each language the game has texts for; each "{}" is where a detail goes.
struct Wording {
  std::string_view english, japanese, korean, chinese;
};

std::string_view pick(const Wording& w, std::string_view language) {
  namespace lang = platform::languages;
  return language == lang::kJapanese             ? w.japanese
         : language == lang::kKorean             ? w.korean
         : language == lang::kChineseTraditional ? w.chinese
                                                 : w.english;
}

// Fills each "{}" in turn with the next detail.
std::string say(const Wording& w, std::string_view language, std::initializer_list<std::string> details) {
  std::string out(pick(w, language));
  std::size_t from = 0;
  for (const std::string& detail : details) {
    const std::size_t at = out.find("{}", from);
    if (at == std::string::npos) break;
    out.replace(at, 2, detail);
    from = at + detail.size();
  }
  return out;
}

constexpr Wording kSaveFailed{
    "Progress could not be saved ({}). The game keeps trying.",
    "進行状況を保存できませんでした({})。保存を続けて試みます。",
    "진행 상황을 저장하지 못했습니다({}). 계속 다시 시도합니다.",
    "無法儲存進度({})。遊戲會繼續嘗試。"};
constexpr Wording kSetAside{
    "The save file was damaged. It was set aside as {}; what could still be read is kept.",
    "セーブファイルが壊れていたため、{} として別に保存しました。読み取れた内容は引き継いでいます。",
    "저장 파일이 손상되어 {}(으)로 따로 옮겼습니다. 읽을 수 있었던 내용은 유지됩니다.",
    "存檔已損壞,已另存為 {};仍可讀取的內容已保留。"};
// What stood where the save file belongs, for the notice below.
constexpr Wording kFoundFolder{"a folder", "フォルダー", "폴더", "一個資料夾"};
constexpr Wording kFoundPipe{"a pipe (FIFO)", "パイプ(FIFO)", "파이프(FIFO)", "一個管道(FIFO)"};
constexpr Wording kFoundDevice{"a device", "デバイス", "장치", "一個裝置"};
constexpr Wording kFoundSocket{"a socket", "ソケット", "소켓", "一個通訊端"};
constexpr Wording kFoundUnusual{"something that is not a file", "ファイルではないもの", "파일이 아닌 것",
                                "不是檔案的東西"};
constexpr Wording kFoundTooLarge{"a file far too large to be a save", "セーブとしては大きすぎるファイル",
                                 "저장 파일이라기엔 너무 큰 파일", "一個大得不像存檔的檔案"};
constexpr Wording kFoundUnreadable{"a file that could not be read", "読み取れないファイル", "읽을 수 없는 파일",
                                   "一個無法讀取的檔案"};
constexpr Wording kSetAsideFound{
    "The save file could not be used: in its place there was {}. It was set aside as {}.",
    "セーブファイルを使えませんでした。その場所には{}がありました。{} として別に移しました。",
    "저장 파일을 사용할 수 없었습니다. 그 자리에 {}이(가) 있었습니다. {}(으)로 따로 옮겼습니다.",
    "無法使用存檔:原位置上是{}。已將它另存為 {}。"};

const Wording& found(SetAsideCause cause) {
  switch (cause) {
    case SetAsideCause::Folder: return kFoundFolder;
    case SetAsideCause::Pipe: return kFoundPipe;
    case SetAsideCause::Device: return kFoundDevice;
    case SetAsideCause::Socket: return kFoundSocket;
    case SetAsideCause::TooLarge: return kFoundTooLarge;
    case SetAsideCause::Unreadable: return kFoundUnreadable;
    case SetAsideCause::Unusual:
    case SetAsideCause::Damaged: break;
  }
  return kFoundUnusual;
}

constexpr Wording kScreenshot{
    "Screenshot saved as {}.", "スクリーンショットを {} に保存しました。",
    "스크린샷을 {}에 저장했습니다.", "螢幕截圖已儲存為 {}。"};
constexpr Wording kScreenshotLink{
    "Screenshot saved as {}. The link to share is on the clipboard.",
    "スクリーンショットを {} に保存しました。共有するリンクはクリップボードにあります。",
    "스크린샷을 {}에 저장했습니다. 공유할 링크가 클립보드에 있습니다.",
    "螢幕截圖已儲存為 {}。要分享的連結已複製到剪貼簿。"};
constexpr Wording kScreenshotFailed{
    "The screenshot could not be saved ({}).", "スクリーンショットを保存できませんでした({})。",
    "스크린샷을 저장하지 못했습니다({}).", "無法儲存螢幕截圖({})。"};
constexpr Wording kLinkFailed{
    "The link could not be opened in a browser. Its address: {}",
    "リンクをブラウザーで開けませんでした。アドレス: {}",
    "링크를 브라우저에서 열지 못했습니다. 주소: {}", "無法在瀏覽器中開啟連結。網址:{}"};

}  // namespace

std::string saveFailedNotice(std::string_view language, const std::string& why) {
  return say(kSaveFailed, language, {why});
}

std::string setAsideNotice(std::string_view language, const std::filesystem::path& movedTo, SetAsideCause cause) {
  const std::string name = movedTo.filename().string();
  if (cause == SetAsideCause::Damaged) return say(kSetAside, language, {name});
  return say(kSetAsideFound, language, {std::string(pick(found(cause), language)), name});
}

std::string screenshotNotice(std::string_view language, const std::string& file, bool linkCopied) {
  return say(linkCopied ? kScreenshotLink : kScreenshot, language, {file});
}

std::string screenshotFailedNotice(std::string_view language, const std::string& why) {
  return say(kScreenshotFailed, language, {why});
}

std::string linkFailedNotice(std::string_view language, const std::string& address) {
  return say(kLinkFailed, language, {address});
}

}  // namespace engine
