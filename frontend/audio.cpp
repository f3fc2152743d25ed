/*
 * Plays clips through SDL_mixer on two ranges of channels: the low ones belong to sources, one
 * channel each, and those above take one-shots. A request first gets its clip from chunk(), which
 * loads or synthesizes it once and keeps it, then a channel from channelFor() or
 * freeEffectChannel(). If the device did not open, open_ stays false and the source calls go to
 * fallback_ instead. update() must run regularly, or looping sounds of dead objects play on.
 */
#include "frontend/audio.h"

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>

#include "frontend/synth.h"
#include "platform/log.h"

namespace frontend {

namespace log = platform::log;

bool isSafeAssetName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  // Walks the parts between slashes: "ui/click" gives "ui", then "click" from 3 to 8, and start =
  // 9 ends the loop. "a//b" fails on its empty middle part.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string_view part(name.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           c == '/';
  });
}

namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the ALSA library prints its own lines on the terminal before SDL gives
// up; the game says it once in its own words instead. The library stays loaded for SDL.
void silenceAlsaMessages() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(quietAlsa);
}

}  // namespace

DesktopAudio::DesktopAudio(std::vector<std::filesystem::path> contentDirs)
    : contentDirs_(std::move(contentDirs)) {
  silenceAlsaMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info("no sound: ", SDL_GetError());
    return;
  }
  // subsystem_ and open_ record how far start-up got, so the destructor undoes just that: if the
  // mixer fails to open, only the SDL subsystem is shut down.
  subsystem_ = true;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    log::info("no sound: ", Mix_GetError());
    return;
  }
  open_ = true;
  channels_ = Mix_AllocateChannels(kSourceChannels + kEffectChannels);
  // Sources own the low channels; one-shots are placed by hand above them.
  Mix_ReserveChannels(kSourceChannels);
}

DesktopAudio::~DesktopAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
      if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::filesystem::path findAsset(const std::vector<std::filesystem::path>& contentDirs,
                                const char* folder, const std::string& name, const char* extension) {
  // An absolute right-hand path would replace dir in the join below, and ".." would climb out of
  // it; the check rules out both.
  if (!isSafeAssetName(name)) return {};
  for (const auto& dir : contentDirs) {
    std::filesystem::path p = dir / folder / (name + extension);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

std::filesystem::path DesktopAudio::clipFile(const std::string& clip) const {
  return findAsset(contentDirs_, "sounds", clip, ".wav");
}

Mix_Chunk* DesktopAudio::chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  if (std::filesystem::path file = clipFile(clip); !file.empty()) {
    c = Mix_LoadWAV(file.c_str());
    if (!c) log::warning("sound ", file.string(), ": ", Mix_GetError());
  }
  if (!c) {
    std::vector<std::uint8_t> wav = wavFile(placeholderClip(clip));
    // The mixer converts the bytes into a buffer of its own, so wav may go at the end of the
    // block; the final 1 has it free the SDL_RWops.
    c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!c) log::warning("sound \"", clip, "\": ", Mix_GetError());
  }
  // A null is kept too, so a clip that cannot be made is tried and warned about once.
  chunks_[clip] = c;
  return c;
}

DesktopAudio::SourceChannel* DesktopAudio::find(platform::ObjectId source) {
  auto it = std::find_if(sources_.begin(), sources_.end(),
                         [&](const SourceChannel& s) { return s.source == source; });
  return it == sources_.end() ? nullptr : &*it;
}

const DesktopAudio::SourceChannel* DesktopAudio::find(platform::ObjectId source) const {
  return const_cast<DesktopAudio*>(this)->find(source);
}

int DesktopAudio::channelFor(platform::ObjectId source) {
  if (SourceChannel* s = find(source)) return s->channel;
  if (static_cast<int>(sources_.size()) < kSourceChannels) {
    std::vector<bool> used(kSourceChannels, false);
    for (const auto& s : sources_) used[static_cast<std::size_t>(s.channel)] = true;
    int ch = static_cast<int>(std::find(used.begin(), used.end(), false) - used.begin());
    sources_.push_back({source, ch, 0});
    return ch;
  }
  // Every source channel is taken: reuse a silent one, else the one started longest ago.
  auto victim = std::find_if(sources_.begin(), sources_.end(),
                             [](const SourceChannel& s) { return !Mix_Playing(s.channel); });
  if (victim == sources_.end())
    victim = std::min_element(sources_.begin(), sources_.end(),
                              [](const SourceChannel& a, const SourceChannel& b) {
                                return a.started < b.started;
                              });
  Mix_HaltChannel(victim->channel);
  // The entry changes hands, so the former source has no channel until it asks again, and
  // isPlaying() is false for it.
  victim->source = source;
  return victim->channel;
}

void DesktopAudio::play(platform::ObjectId source, const std::string& clip, bool loop,
                        float volume) {
  if (!open_) return fallback_.play(source, clip, loop, volume);
  Mix_Chunk* c = chunk(clip);
  int ch = channelFor(source);
  // Halted before the null test, so a source asked for an unplayable clip falls silent rather than
  // going on with its last one.
  Mix_HaltChannel(ch);
  if (!c) return;
  Mix_Volume(ch, mixerVolume(volume));
  if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) log::warning("sound \"", clip, "\": ", Mix_GetError());
  // channelFor() has just given the source an entry, so find() is not null. The rising count
  // serves as the clock by which channelFor() picks the oldest.
  find(source)->started = ++plays_;
}

void DesktopAudio::stop(platform::ObjectId source) {
  if (!open_) return fallback_.stop(source);
  if (SourceChannel* s = find(source)) Mix_HaltChannel(s->channel);
}

int DesktopAudio::freeEffectChannel() {
  for (int ch = kSourceChannels; ch < channels_; ++ch)
    if (!Mix_Playing(ch)) return ch;
  if (channels_ >= kMaxChannels) return -1;
  // More at once than ever before: grow rather than cut a sound that plays.
  int first = channels_;
  // Grows from 48 by 32 at a time, to 80, 112 and so on up to 240, then to 256, the cap. The first
  // new channel is numbered by the old count.
  channels_ = Mix_AllocateChannels(std::min(channels_ + kEffectChannels, kMaxChannels));
  return first < channels_ ? first : -1;
}

// The source matters only to the fallback: a one-shot is tied to no object, so stop() and update()
// leave it to finish.
void DesktopAudio::playOneShot(platform::ObjectId source, const std::string& clip, float volume) {
  if (!open_) return fallback_.playOneShot(source, clip, volume);
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  int ch = freeEffectChannel();
  if (ch < 0) {
    log::debug("sound \"", clip, "\" dropped: ", kMaxChannels, " channels are playing");
    return;
  }
  Mix_Volume(ch, mixerVolume(volume));
  if (Mix_PlayChannel(ch, c, 0) < 0) log::warning("sound \"", clip, "\": ", Mix_GetError());
}

void DesktopAudio::setVolume(platform::ObjectId source, float volume) {
  if (!open_) return fallback_.setVolume(source, volume);
  Mix_Volume(channelFor(source), mixerVolume(volume));
}

bool DesktopAudio::isPlaying(platform::ObjectId source) const {
  if (!open_) return fallback_.isPlaying(source);
  if (!platform::Obj(source).alive()) return false;
  const SourceChannel* s = find(source);
  return s && Mix_Playing(s->channel);
}

void DesktopAudio::update() {
  if (!open_) return;
  std::erase_if(sources_, [](const SourceChannel& s) {
    if (platform::Obj(s.source).alive()) return false;
    // Halted before the entry goes, as nothing would know afterwards which channel to stop.
    Mix_HaltChannel(s.channel);
    return true;
  });
}

// Paused channels still count as playing to Mix_Playing, so no one-shot takes them over and
// isPlaying() stays true for a live source.
void DesktopAudio::setPaused(bool paused) {
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

int DesktopAudio::effectsPlaying() const {
  if (!open_) return 0;
  int n = 0;
  for (int ch = kSourceChannels; ch < channels_; ++ch) n += Mix_Playing(ch) ? 1 : 0;
  return n;
}

}  // namespace frontend

namespace frontend {

// Counts channels, not entries of sources_, as a source keeps its entry after its sound ends.
int DesktopAudio::sourcesPlaying() const {
  if (!open_) return 0;
  int n = 0;
  for (int ch = 0; ch < kSourceChannels; ++ch) n += Mix_Playing(ch) ? 1 : 0;
  return n;
}

}  // namespace frontend
