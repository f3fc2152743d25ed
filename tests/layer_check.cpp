// layer_check --root DIR --layer game|platform|engine FOLDER...: prints every include and call
// in the folders' sources that their layer may not reach, for a game folder what each of its
// layers sits on, and for the engine the files that may reach the operating system; exits 1
// when there is a fault, 2 when the command or a folder is wrong.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "layers.h"

int main(int argc, char** argv) {
  std::string root;
  std::string layerName;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--root" || a == "--layer") && i + 1 < argc)
      (a == "--root" ? root : layerName) = argv[++i];
    else
      folders.push_back(a);
  }
  if (root.empty() || (layerName != "game" && layerName != "platform" && layerName != "engine") ||
      folders.empty()) {
    std::fprintf(stderr, "usage: layer_check --root DIR --layer game|platform|engine FOLDER...\n");
    return 2;
  }
  const layers::Layer layer = layerName == "game"       ? layers::Layer::Game
                              : layerName == "platform" ? layers::Layer::Platform
                                                        : layers::Layer::Engine;
  int faults = 0;
  try {
    for (const std::string& folder : folders) {
      const std::vector<layers::Finding> found = layers::scanFolder(root, folder, layer);
      for (const layers::Finding& f : found) std::printf("%s\n", layers::describe(f, layer).c_str());
      if (found.empty()) std::printf("%s/ keeps to its layer\n", folder.c_str());
      if (layer == layers::Layer::Game)
        for (const layers::GameLayer& l : layers::gameLayers())
          if (l.folder == folder || l.folder.starts_with(folder + "/"))
            std::printf("  %s\n", layers::sitsOn(l).c_str());
      if (layer == layers::Layer::Engine)
        for (const layers::SystemFile& s : layers::systemFiles())
          if (s.file.starts_with(folder + "/"))
            std::printf("  %.*s may reach the operating system: %.*s\n", static_cast<int>(s.file.size()),
                        s.file.data(), static_cast<int>(s.reason.size()), s.reason.data());
      faults += static_cast<int>(found.size());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "layer_check: %s\n", e.what());
    return 2;
  }
  return faults == 0 ? 0 : 1;
}
