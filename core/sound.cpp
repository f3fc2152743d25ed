/*
 * Plays sound effects by clip number through the one live sound player, runs each room's music
 * with its sliding window, and registers these component types. The scene helpers end in playSE,
 * which looks up the live AudioManager on each call. Whether music is off is kept in the room's
 * BgmOffFlag: BgmPlay and BgmStop write it and Start reads it, so the choice still counts when the
 * room's component starts again.
 */
#include "core/sound.h"
#include "core/names.h"

#include "core/flag_store.h"

namespace core {

void AudioManager::PlaySE(int soundNumber) {
  // Tested before the range, so a bad number goes unnoticed while se is off.
  if (!se) return;
  // With 97 clips, 0 to 96 play and 97 ends in the error.
  if (soundNumber < 0 || soundNumber >= static_cast<int>(clip.size()))
    platform::fail("sound " + std::to_string(soundNumber) + " is outside the clip table (" +
                   std::to_string(clip.size()) + ")");
  AudioSource_SE.audio().playOneShot(clip[soundNumber], 1);
}

// With no live AudioManager the arrow ends the call with the engine's error; the sound is not
// silently skipped.
void playSE(int soundNumber) { AudioManager::Instance()->PlaySE(soundNumber); }

void BgmManager::Start() {
  // The slider is set from the source, so the window starts out showing the level in use. Volume,
  // unlike on and off, is not written to a room flag here.
  slider3.setSliderValue(AudioSource_BGM.audio().volume());
  if (roomFlag(room_, BgmOffFlag))
    AudioSource_BGM.audio().stop();
  else
    AudioSource_BGM.audio().play();
}

void BgmManager::BgmPlay() {
  AudioSource_BGM.audio().play();
  setRoomFlag(room_, BgmOffFlag, false);
}

void BgmManager::BgmStop() {
  AudioSource_BGM.audio().stop();
  setRoomFlag(room_, BgmOffFlag, true);
}

void BgmManager::SetVolume(float vol) { AudioSource_BGM.audio().setVolume(vol); }

void BgmManager::click_slider() { AudioSource_BGM.audio().setVolume(slider3.slider().value); }

void BgmManager::OpenBgmWindow() {
  playSE(SeClick);
  platform::moveLocal(BgmWindow, kOpen, kWindowSlideSeconds);
}

void BgmManager::CloseBgmWindow() {
  playSE(SeClick);
  platform::moveLocal(BgmWindow, kBgmWindowClosed, kWindowSlideSeconds);
}

std::string bgmManagerTypeName(int room) { return core::familyName("BgmManager", room); }

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<std::string>& segoTypeNames() {
  static const std::vector<std::string> names{
      "Se_go",      "Se_goNo5",   "Se_goNo6",   "Se_goNo7",   "Se_goNo8",   "Se_goNo9",
      "Se_goNo10",  "Se_goNo11",  "Se_goNo12",  "Se_goNo13",  "Se_goNo14",  "Se_goNo15"};
  return names;
}

const std::vector<std::string>& sego2TypeNames() {
  static const std::vector<std::string> names{
      "Se_go2",     "Se_go2No5",  "Se_go2No6",  "Se_go2No7",  "Se_go2No9",  "Se_go2No10",
      "Se_go2No11", "Se_go2No12", "Se_go2No13", "Se_go2No14", "Se_go2No15"};
  return names;
}

void registerSound(platform::TypeRegistry& registry) {
  using platform::Needs;
  registry.add(platform::TypeBuilder<AudioManager>(AudioManager::kTypeName)
      .field("AudioSource_SE", &AudioManager::AudioSource_SE, Needs::Audio)
      .field("clip", &AudioManager::clip,
             std::function<std::string(const std::vector<std::string>&)>(
                 [](const std::vector<std::string>& c) -> std::string {
                   // An empty result accepts the table: 97 entries pass, 96 give the message.
                   if (c.size() >= kMinClips) return "";
                   return "the clip table needs at least 97 entries, the scene gives " +
                          std::to_string(c.size());
                 }))
      .field("se", &AudioManager::se)
      .op("PlaySE", &AudioManager::PlaySE)
      .build());

  for (const auto& name : segoTypeNames())
    platform::TypeBuilder<SoundTrigger>(name)
        .field("noSE", &SoundTrigger::noSE)
        .range(0, kMaxClipNumber)
        .op("Sego", &SoundTrigger::Sego)
        .registerIn(registry);
  // The same method as in the loop above, offered under the operation name Sego2. The range allows
  // noSE up to 999 whatever the table's length; PlaySE checks the real size when the sound is
  // played.
  for (const auto& name : sego2TypeNames())
    platform::TypeBuilder<SoundTrigger>(name)
        .field("noSE", &SoundTrigger::noSE)
        .range(0, kMaxClipNumber)
        .op("Sego2", &SoundTrigger::Sego)
        .registerIn(registry);

  registry.add(platform::TypeBuilder<SEmizu>("SEmizu")
      .field("Taki_BGM", &SEmizu::Taki_BGM, Needs::Audio)
      .op("BgmPlay", &SEmizu::BgmPlay)
      .op("BgmStop", &SEmizu::BgmStop)
      .build());

  // The factory keeps its own copy of room, since it can run after the loop has moved on; each
  // registered type thus builds managers for its own room.
  for (int room = kFirstRoom; room <= kLastRoom; ++room)
    registry.add(platform::TypeBuilder<BgmManager>(bgmManagerTypeName(room),
                                      [room] { return std::make_unique<BgmManager>(room); })
        .field("BgmWindow", &BgmManager::BgmWindow)
        .field("AudioSource_BGM", &BgmManager::AudioSource_BGM, Needs::Audio)
        .field("slider3", &BgmManager::slider3, Needs::Slider)
        .op("BgmPlay", &BgmManager::BgmPlay)
        .op("BgmStop", &BgmManager::BgmStop)
        .op("SetVolume", &BgmManager::SetVolume)
        .op("click_slider", &BgmManager::click_slider)
        .op("OpenBgmWindow", &BgmManager::OpenBgmWindow)
        .op("CloseBgmWindow", &BgmManager::CloseBgmWindow)
        .build());
}

}  // namespace core
