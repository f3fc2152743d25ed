/*
 * Opens and closes a room's windows by moving them between the origin and a parked position, and
 * saves the room's progress. Awake shows the how-to-play and story windows until their seen flags
 * are set, and the matching close calls set those flags in the same room store. Save writes that
 * store and shows the mark seikou, which closing the menu or the links window hides again. The
 * room number also picks the hint links, while the other links are common to the rooms.
 */
#include "screens/room_windows.h"
#include "core/names.h"

#include "core/flag_store.h"
#include "core/sound.h"
#include "platform/log.h"
#include "platform/services.h"
#include "screens/common.h"

namespace screens {

namespace {
constexpr platform::Vec3 kOpen{0, 0, 0};

// Plays the click and then moves the window; with 0 seconds it jumps instead of sliding. Callers
// that must do more in between, or that run without a tap, call moveLocal themselves.
void slide(platform::Obj window, platform::Vec3 to, float seconds) {
  core::playSE(core::SeClick);
  platform::moveLocal(window, to, seconds);
}
}  // namespace

// Sets the starting state whatever the scene file left active. The first-visit windows are moved
// without the click, since no button was pressed.
void MovesWindow::Awake() {
  NetworkWindow.setActive(false);
  seikou.setActive(false);
  // Nothing is moved when the flag is set, so the scene itself must place the window at its parked
  // position.
  if (!core::roomFlag(room_, core::HowtoSeenFlag)) platform::moveLocal(Howto, kOpen, 0);
  if (!core::roomFlag(room_, core::StorySeenFlag)) platform::moveLocal(storywindow, kOpen, 0);
}

void MovesWindow::Update() { networkCheck(NetworkWindow); }

void MovesWindow::OpenHowtoplay() { slide(Howto, kOpen, kWindowSeconds); }

// The flag is set on closing, not on showing, so a player who has not closed the window does not
// count as having seen it.
void MovesWindow::CloseHowtoplay() {
  core::setRoomFlag(room_, core::HowtoSeenFlag, true);
  slide(Howto, kHowtoClosed, kWindowSeconds);
}

void MovesWindow::CloseStory() {
  core::setRoomFlag(room_, core::StorySeenFlag, true);
  // The story disappears at once, unlike how-to-play, which takes kWindowSeconds to slide out.
  slide(storywindow, kStoryClosed, 0);
}

void MovesWindow::MenuOpen() { slide(Menuwindow, kOpen, kWindowSeconds); }

void MovesWindow::MenuClose() {
  core::playSE(core::SeClick);
  // Clears the mark of an earlier save, so that opening the menu again does not seem to confirm a
  // new one.
  seikou.setActive(false);
  platform::moveLocal(Menuwindow, kMenuClosed, kWindowSeconds);
}

void MovesWindow::SNSOpen() { slide(SNSwindow, kOpen, kWindowSeconds); }

void MovesWindow::SNSClose() {
  core::playSE(core::SeClick);
  // The mark is hidden here as well as in MenuClose; closing the hint window leaves it alone.
  seikou.setActive(false);
  platform::moveLocal(SNSwindow, kSnsClosed, kWindowSeconds);
}

void MovesWindow::HintOpen() { slide(HINTwindow, kOpen, kWindowSeconds); }
void MovesWindow::HintClose() { slide(HINTwindow, kHintClosed, kWindowSeconds); }
void MovesWindow::TitleBackOpen() { slide(TITLEBACKWINDOW, kOpen, 0); }
void MovesWindow::TitleBackClose() { slide(TITLEBACKWINDOW, kTitleBackClosed, 0); }

void MovesWindow::Save() {
  // The flags must go into the settings before commitNow, or the commit would confirm a write that
  // lacks them.
  core::roomStore(room_).SaveFlags();
  // The mark promises the progress survives; only a save that reached the disk gets it.
  if (!platform::settings().commitNow()) {
    platform::log::error(movesWindowTypeName(room_), ".Save: room ", room_,
                         " could not be written to disk; the save is not confirmed");
    return;
  }
  core::playSE(core::SeSaved);
  seikou.setActive(true);
}

// Room 2 looks up "hintForumUrl02" here and "hintVideoUrl02" for the video; a key without a usable
// address only leaves a log line.
void MovesWindow::OnBBSgoto() { openLink(hintForumKey(room_)); }
void MovesWindow::HintYoutube() { openLink(hintVideoKey(room_)); }
void MovesWindow::FollowTwitter() { openLink(kSocialFeedKey); }
void MovesWindow::FollowFacebook() { openLink(kSocialPageKey); }
void MovesWindow::FollowYouTube() { openLink(kVideoChannelKey); }
void MovesWindow::GamesApp() { openLink(kMoreGamesKey); }

// Shared by the registration and the error log, so a failed save is reported under the type name
// the scene uses.
std::string movesWindowTypeName(int room) { return core::familyName("MovesWindow", room); }

void registerRoomWindowTypes(platform::TypeRegistry& registry) {
  // One C++ class is registered once per room under a different type name. The factory holds its
  // own copy of room, since the constructor needs the number.
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room)
    registry.add(platform::TypeBuilder<MovesWindow>(
                                      movesWindowTypeName(room),
                                      [room] { return std::make_unique<MovesWindow>(room); })
                                      .field("storywindow", &MovesWindow::storywindow)
                                      .field("seikou", &MovesWindow::seikou)
                                      .field("Howto", &MovesWindow::Howto)
                                      .field("Menuwindow", &MovesWindow::Menuwindow)
                                      .field("NetworkWindow", &MovesWindow::NetworkWindow)
                                      .field("SNSwindow", &MovesWindow::SNSwindow)
                                      .field("HINTwindow", &MovesWindow::HINTwindow)
                                      .field("TITLEBACKWINDOW", &MovesWindow::TITLEBACKWINDOW)
                                      .op("OpenHowtoplay", &MovesWindow::OpenHowtoplay)
                                      .op("CloseHowtoplay", &MovesWindow::CloseHowtoplay)
                                      .op("CloseStory", &MovesWindow::CloseStory)
                                      .op("MenuOpen", &MovesWindow::MenuOpen)
                                      .op("MenuClose", &MovesWindow::MenuClose)
                                      .op("SNSOpen", &MovesWindow::SNSOpen)
                                      .op("SNSClose", &MovesWindow::SNSClose)
                                      .op("HintOpen", &MovesWindow::HintOpen)
                                      .op("HintClose", &MovesWindow::HintClose)
                                      .op("TitleBackOpen", &MovesWindow::TitleBackOpen)
                                      .op("TitleBackClose", &MovesWindow::TitleBackClose)
                                      .op("Save", &MovesWindow::Save)
                                      .op("OnBBSgoto", &MovesWindow::OnBBSgoto)
                                      .op("HintYoutube", &MovesWindow::HintYoutube)
                                      .op("FollowTwitter", &MovesWindow::FollowTwitter)
                                      .op("FollowFacebook", &MovesWindow::FollowFacebook)
                                      .op("FollowYouTube", &MovesWindow::FollowYouTube)
                                      .op("GamesApp", &MovesWindow::GamesApp)
                                      .build());
}

}  // namespace screens
