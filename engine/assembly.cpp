#include "engine/assembly.h"

namespace engine {

std::string saveFailedNotice(const std::string& why) {
  return "Progress could not be saved (" + why + "). The game keeps trying.";
}

std::string setAsideNotice(const std::filesystem::path& movedTo) {
  return "The save file was damaged. It was set aside as " + movedTo.filename().string() +
         "; what could still be read is kept.";
}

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
  settings_->onSaveFailed([e](const std::string& why) { e->notify(saveFailedNotice(why)); });
  if (settings_->setAside()) e->notify(setAsideNotice(*settings_->setAside()));
}

Assembly::~Assembly() {
  engine_->shutdown();
  engine_.reset();
}

}  // namespace engine
