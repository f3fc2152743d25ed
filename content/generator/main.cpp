// Writes the game's generated scenes from the room tables, the room maps and the screens'
// layouts, with their texts' translations, and the sounds' captions in every language; then
// loads every scene against the game's types, so no scene ships that binds an operation or
// field that does not exist.
#include <iostream>

#include "app/game_types.h"
#include "content/generator/captions.h"
#include "content/generator/gen.h"
#include "content/generator/texts.h"
#include "engine/headless.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: escape-content MAPS-DIR TEXTS-DIR SOUND-CAPTIONS-FILE OUTPUT-CONTENT-DIR\n";
    return 2;
  }
  std::filesystem::path maps = argv[1], texts = argv[2], captions = argv[3], out = argv[4];
  try {
    game::registerAllTypes();
    const engine::Texts table = engine::Texts::read(texts);
    gen::requireNoticeTexts(table);
    gen::Sink sink;
    gen::buildRooms(sink, maps);
    gen::buildScreens(sink);
    gen::localise(sink, table);
    const gen::json sounds = gen::soundCaptions(captions, table);
    sink.write(out / "scenes");
    gen::writeSoundCaptions(sounds, out);

    engine::HeadlessOptions options;
    options.contentDirs = {out};
    int refused = 0;
    for (const auto& [name, scene] : sink.scenes()) {
      engine::HeadlessHost host(options);
      platform::LogCapture logs;
      if (!host.engine().loadScene(name)) {
        for (const auto& e : logs.errors()) std::cerr << e << "\n";
        ++refused;
      }
    }
    if (refused) {
      std::cerr << "escape-content: " << refused << " generated scenes do not load\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "escape-content: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
