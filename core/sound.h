#pragma once
// Sound effects by number, the scene helpers that play them, and each room's music window.
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/audio_source.h"
#include "platform/reflect.h"

namespace core {

// Sound numbers with one meaning in every room, by the game's own names for them (SeSaved, not
// the kName of the code's constants), as the rooms' tables and their readers know them.
inline constexpr int SeSaved = 0;
inline constexpr int SeItemGot = 1;
inline constexpr int SeDial = 3;
inline constexpr int SeSuccess = 4;
inline constexpr int SeWrong = 5;
inline constexpr int SePress = 7;
inline constexpr int SeClick = 8;
inline constexpr int SeEscape = 9;
inline constexpr int SeMechanism = 12;
inline constexpr int SeNoFit = 15;
inline constexpr int SeAnimation = 51;
inline constexpr int kMinClips = 97;
// The highest clip number a scene may name; the table may be longer than 97.
inline constexpr int kMaxClipNumber = 999;

class AudioManager : public SingletonBehaviour<AudioManager> {
 public:
  static constexpr const char* kTypeName = "AudioManager";
  platform::Obj AudioSource_SE;
  std::vector<std::string> clip;
  bool se = true;

  void Awake() override { keepFirstAlive(); }
  // Plays clip[n] once, overlapping whatever sounds; nothing while se is off.
  void PlaySE(int soundNumber);
};

// PlaySE on the live sound player.
void playSE(int soundNumber);

// A scene button or animation event that plays a fixed number (Sego or Sego2).
class SoundTrigger : public platform::Component {
 public:
  int noSE = 0;
  void Sego() { playSE(noSE); }
};

// The water ambience: a source switched on and off by scene buttons and events.
class SEmizu : public platform::Component {
 public:
  platform::Obj Taki_BGM;
  void BgmPlay() { Taki_BGM.audio().play(); }
  void BgmStop() { Taki_BGM.audio().stop(); }
};

// A room's music and its window: play, stop (kept in the room's BgmOffFlag), volume.
class BgmManager : public platform::Component {
 public:
  explicit BgmManager(int room) : room_(room) {}
  platform::Obj BgmWindow;
  platform::Obj AudioSource_BGM;
  platform::Obj slider3;

  void Start() override;
  void BgmPlay();
  void BgmStop();
  void SetVolume(float vol);
  void click_slider();
  void OpenBgmWindow();
  void CloseBgmWindow();

  int room() const { return room_; }

 private:
  int room_;
};

inline constexpr float kWindowSlideSeconds = 0.8f;
inline constexpr platform::Vec3 kOpen{0, 0, 0};
inline constexpr platform::Vec3 kBgmWindowClosed{-4500, 0, 0};

// The registered names of the sound helpers and music windows.
std::string bgmManagerTypeName(int room);  // BgmManagerNo2
const std::vector<std::string>& segoTypeNames();
const std::vector<std::string>& sego2TypeNames();

void registerSound(platform::TypeRegistry& registry);

}  // namespace core
