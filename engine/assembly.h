#pragma once
// The game put together the same way for every host (window or headless): stored settings,
// the build's text settings, the engine with the host's services, and the notices a player
// gets when progress could not be saved or a damaged save file was set aside.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/config_file.h"
#include "engine/engine.h"
#include "engine/notices.h"
#include "engine/settings_store.h"

namespace engine {

struct AssemblyOptions {
  std::vector<std::filesystem::path> contentDirs = defaultContentDirs();
  std::filesystem::path settingsFile;  // empty: settings live in memory only
  const platform::TypeRegistry* types = &platform::TypeRegistry::global();
};

// What the host brings; each must outlive the assembly.
struct HostServices {
  platform::IAudio* audio = nullptr;
  HostDevice* device = nullptr;
  platform::IShare* share = nullptr;
  platform::IAds* ads = nullptr;
  const Notices* notices = nullptr;  // the words of the notices, which the assembly must have
};

class Assembly {
 public:
  Assembly(const AssemblyOptions& options, HostServices host);
  ~Assembly();  // puts what is unsaved on disk
  Assembly(const Assembly&) = delete;
  Assembly& operator=(const Assembly&) = delete;

  Engine& engine() { return *engine_; }
  StoredSettings& settings() { return *settings_; }
  ConfigFile& config() { return config_; }

 private:
  std::unique_ptr<StoredSettings> settings_;
  ConfigFile config_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine
