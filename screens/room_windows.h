#pragma once
// A room's sliding windows: first-visit story and how-to-play, menu, links, hints, back to
// title; the room save and its mark.
#include <string>

#include "platform/reflect.h"

namespace screens {

// Where each window rests when closed; open is the origin.
inline constexpr platform::Vec3 kHowtoClosed{-3000, 0, 0};
inline constexpr platform::Vec3 kStoryClosed{-7500, 0, 0};
inline constexpr platform::Vec3 kMenuClosed{3000, 0, 0};
inline constexpr platform::Vec3 kSnsClosed{-6500, 0, 0};
inline constexpr platform::Vec3 kHintClosed{-9000, 0, 0};
inline constexpr platform::Vec3 kTitleBackClosed{6500, 0, 0};
inline constexpr float kWindowSeconds = 0.8f;

// One class for the fourteen rooms; the room picks the store, its keys and the hint links.
class MovesWindow : public platform::Component {
 public:
  explicit MovesWindow(int room) : room_(room) {}
  platform::Obj storywindow;
  platform::Obj seikou;  // the save mark
  platform::Obj Howto;
  platform::Obj Menuwindow;
  platform::Obj NetworkWindow;
  platform::Obj SNSwindow;
  platform::Obj HINTwindow;
  platform::Obj TITLEBACKWINDOW;

  void Awake() override;
  void Update() override;
  void OpenHowtoplay();
  void CloseHowtoplay();
  void CloseStory();
  void MenuOpen();
  void MenuClose();
  void SNSOpen();
  void SNSClose();
  void HintOpen();
  void HintClose();
  void TitleBackOpen();
  void TitleBackClose();
  void Save();
  void OnBBSgoto();
  void HintYoutube();
  void FollowTwitter();
  void FollowFacebook();
  void FollowYouTube();
  void GamesApp();

  int room() const { return room_; }

 private:
  int room_;
};

std::string movesWindowTypeName(int room);  // MovesWindowNo2

void registerRoomWindowTypes(platform::TypeRegistry& registry);

}  // namespace screens
