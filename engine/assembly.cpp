/*
 * Builds the stored settings and the text settings first, then an engine that holds plain pointers
 * to both, and passes failed saves and a set-aside file on as notices.
 */
#include "engine/assembly.h"

namespace engine {

Assembly::Assembly(const AssemblyOptions& options, HostServices host)
    : settings_(std::make_unique<StoredSettings>(options.settingsFile)),
      config_(ConfigFile::fromFolders(options.contentDirs)) {
  EngineConfig config;
  config.scenes = SceneSource(options.contentDirs);
  config.types = options.types;
  config.settings = settings_.get();
  config.audio = host.audio;
  config.device = host.device;
  config.config = &config_;
  config.share = host.share;
  config.ads = host.ads;
  engine_ = std::make_unique<Engine>(std::move(config));
  Engine* e = engine_.get();
  const Notices* notices = host.notices;
  HostDevice* device = host.device;
  // Asked afresh for each notice, so a language changed while running is followed; without a
  // device it is empty.
  auto language = [device] { return device ? device->language() : std::string(); };
  settings_->onSaveFailed(
      [e, notices, language](const std::string& why) { e->notify(notices->saveFailed(language(), why)); });
  if (settings_->setAside())
    e->notify(notices->setAside(language(), *settings_->setAside(), settings_->setAsideCause()));
}

Assembly::~Assembly() {
  engine_->shutdown();
  engine_.reset();
}

}  // namespace engine
