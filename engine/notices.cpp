#include "engine/notices.h"

#include "platform/services.h"

namespace engine {

namespace {

// One notice in each language the game has texts for; "{}" is where the detail goes.
struct Wording {
  std::string_view english, japanese, korean, chinese;
};

std::string say(const Wording& w, std::string_view language, const std::string& detail) {
  namespace lang = platform::languages;
  std::string_view text = language == lang::kJapanese           ? w.japanese
                          : language == lang::kKorean             ? w.korean
                          : language == lang::kChineseTraditional ? w.chinese
                                                                  : w.english;
  std::string out(text);
  if (std::size_t at = out.find("{}"); at != std::string::npos) out.replace(at, 2, detail);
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
  return say(kSaveFailed, language, why);
}

std::string setAsideNotice(std::string_view language, const std::filesystem::path& movedTo) {
  return say(kSetAside, language, movedTo.filename().string());
}

std::string screenshotNotice(std::string_view language, const std::string& file, bool linkCopied) {
  return say(linkCopied ? kScreenshotLink : kScreenshot, language, file);
}

std::string screenshotFailedNotice(std::string_view language, const std::string& why) {
  return say(kScreenshotFailed, language, why);
}

std::string linkFailedNotice(std::string_view language, const std::string& address) {
  return say(kLinkFailed, language, address);
}

}  // namespace engine
