/*
 * Checks C++ sources, read as plain text, for includes and names their layer may not use, and
 * words each fault together with the permitted way. scanFolder gathers a folder's sources in
 * sorted order, reads each one and hands it to scan. There strip blanks comments and literals,
 * scanIncludes judges the #include lines and blanks them from the code copy, and scanNames then
 * judges the identifiers left, so that order matters. The constant tables at the top hold the
 * rules: the graph of game folders, the refused headers and names, the exceptions and the engine's
 * system files. Faults about a folder, a build file or a table entry travel in the same list of
 * findings with an empty `why`, which describe prints in a shorter form.
 */
#include "layers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace layers {

namespace {

// What a forbidden thing reaches, and the way game code gets there instead.
struct Reach {
  // Completes "reaches ..." in describe's sentence, so it is worded as a noun phrase. `route`
  // completes "the route: ..." in the same sentence.
  std::string_view why;
  std::string_view route;
};

// engineRoute tells these Reach objects apart by address, not by text. A rule must therefore point
// at one of these constants; a copy with the same words would match none of the comparisons and
// count as allowed in the engine.
constexpr Reach kEngine{"the engine", "the interfaces in platform/ (platform/world.h, platform/component.h, platform/services.h)"};
constexpr Reach kFrontend{"the desktop front end", "the services in platform/services.h and platform/ads.h, which it implements"};
constexpr Reach kApp{"the executable", "platform/; the executable assembles the game, not the other way round"};
constexpr Reach kContent{"the content generator", "scenes through the scene loader, the build's texts through platform::config()"};
constexpr Reach kSdl{"SDL", "the services in platform/services.h (audio, device, share) and platform/ads.h"};
constexpr Reach kFiles{"files",
                       "platform::settings() for what is stored, platform::config() for the build's texts, "
                       "platform::share() for pictures"};
constexpr Reach kConsole{"the console", "platform/log.h"};
constexpr Reach kClock{"the clock",
                       "platform::world().time(), the frame loop's clock (virtual under test), and "
                       "Component::Invoke(operation, seconds) to act later"};
constexpr Reach kThreads{"threads",
                         "the frame loop: Component::Invoke for later work, Component::frameLoop() "
                         "(platform::FrameLoopHandle) for events from other threads"};
constexpr Reach kSystem{"the operating system", "the services in platform/services.h"};
constexpr Reach kEnvironment{"the environment", "platform::device() (language, platform kind) and platform::config()"};
constexpr Reach kProcesses{"other processes", "platform::device().openUrl() for links"};
// The route is empty because refusedInclude supplies one that depends on the layer that is asking.
constexpr Reach kGameCode{"game code", ""};  // refused in platform/ and the engine, beneath it
// What platform/ may not include: the layers built on it.
constexpr std::string_view kBelow =
    "platform/ is the layer beneath; the engine and the front end implement its interfaces";
constexpr std::string_view kBelowGame = "platform/ is the layer beneath game code, which is built on its interfaces";
// What the engine may not reach: the window, the layers built on it, and (outside its system
// files) the operating system.
constexpr std::string_view kWindowRoute =
    "frontend/, which implements the services in platform/services.h with them; the engine stays headless";
constexpr std::string_view kAboveEngineRoute =
    "the engine is beneath frontend/, app/ and content/; they pass in what it needs";
constexpr std::string_view kSystemRoute =
    "engine/durable_file.h for the files the engine keeps, in folders the host decides (app/user_folders.h) "
    "and passes in; a file that must reach the system itself goes on the list of system files in "
    "tests/layers.cpp, with its reason";

constexpr std::string_view kGameRoute =
    "the engine runs game code only as the component types registered with platform::TypeRegistry "
    "(app/game_types.h registers them) and includes none of its headers";

// The game folders, bottom up; the same edges as their targets' links in CMake.
constexpr std::string_view kTablesWhy =
    "every room's data is written in its tables, and the components read them there";
constexpr std::string_view kComponentsWhy =
    "the components meet in the scene and the flags (core/flag_store.h), not in each other's headers";
// The fields are folder, build target, display name, the folders directly beneath, and the reason.
// Each folder named as beneath must have an entry of its own, or gameLayer throws. The position in
// the list is the layer's height: beneath sorts by it, so a new layer goes after everything it
// sits on.
const std::vector<GameLayer> kGameLayers = {
    {"core", "core", "the game's core", {}, "every other game folder is built on it"},
    {"inventory/data", "inventory_data", "the inventory's tables", {"core"}, kTablesWhy},
    {"puzzles/data", "puzzle_data", "the puzzles' tables", {"core"}, kTablesWhy},
    {"rooms/data", "room_data", "the rooms' data", {"core", "inventory/data", "puzzles/data"},
     "the components above read it; it holds none of their behaviour"},
    {"inventory", "inventory", "the inventory's components", {"rooms/data", "core"}, kComponentsWhy},
    {"puzzles", "puzzles", "the puzzles' components", {"rooms/data", "core"}, kComponentsWhy},
    {"rooms", "rooms", "the rooms' view controller", {"rooms/data", "core"}, kComponentsWhy},
    {"screens", "screens", "the screens", {"core"},
     "the screens meet the rooms in the scenes and the flags (core/flag_store.h), not in their headers"},
};

// The layer of a file or header: the longest folder of kGameLayers that holds it.
const GameLayer* gameLayerOf(std::string_view path) {
  // "rooms/data/x.h" lies under both rooms and rooms/data, and the longer folder wins. Requiring a
  // '/' right after the folder's name keeps a path such as "roomsets/x.h" out of rooms. The result
  // is null for a path outside the game folders.
  const GameLayer* best = nullptr;
  for (const GameLayer& l : kGameLayers)
    if (path.size() > l.folder.size() && path.starts_with(l.folder) && path[l.folder.size()] == '/' &&
        (best == nullptr || l.folder.size() > best->folder.size()))
      best = &l;
  return best;
}

// Returns a reference into kGameLayers, which beneath relies on to work out positions. An unknown
// folder means the table itself is inconsistent, hence a logic_error.
const GameLayer& gameLayer(std::string_view folder) {
  for (const GameLayer& l : kGameLayers)
    if (l.folder == folder) return l;
  throw std::logic_error("tests/layers.cpp: no game layer " + std::string(folder));
}

// Every layer beneath `layer`, directly or not, top down.
std::vector<std::string_view> beneath(const GameLayer& layer) {
  // Starts from the direct layers and grows the list while walking it, so the layers of layers are
  // followed too. The walk goes by index because push_back may move the elements, and the search
  // before each push_back keeps every folder to one entry.
  std::vector<std::string_view> found(layer.on.begin(), layer.on.end());
  for (std::size_t i = 0; i < found.size(); ++i)
    for (std::string_view below : gameLayer(found[i]).on)
      if (std::find(found.begin(), found.end(), below) == found.end()) found.push_back(below);
  // The distance from the start of kGameLayers is the layer's height. For rooms, the sorted result
  // is rooms/data, puzzles/data, inventory/data, core.
  auto place = [](std::string_view folder) { return &gameLayer(folder) - kGameLayers.data(); };
  std::sort(found.begin(), found.end(), [&](std::string_view a, std::string_view b) { return place(a) > place(b); });
  return found;
}

// One refused header, matched exactly or as a prefix. The text shown as the way round comes from
// the Reach for game code, but from kBelow or engineRoute for the other two layers.
struct IncludeRule {
  std::string_view header;
  bool prefix;  // "engine/" refuses every header under engine/
  const Reach* reach;
  // False lets platform/ include the header, as with <chrono> or <mutex>.
  bool platformToo;  // refused in platform/ as well as in game code
};

// Exact entries need every spelling listed: "cstdio" does not cover "stdio.h". A prefix entry such
// as "SDL" covers SDL.h and SDL2/SDL.h alike.
const IncludeRule kIncludes[] = {
    {"engine/", true, &kEngine, true},
    {"frontend/", true, &kFrontend, true},
    {"app/", true, &kApp, true},
    {"content/", true, &kContent, false},
    {"SDL", true, &kSdl, true},  // SDL.h, SDL_mixer.h, SDL2/...
    {"fstream", false, &kFiles, false},
    {"filesystem", false, &kFiles, false},
    {"cstdio", false, &kFiles, false},
    {"stdio.h", false, &kFiles, false},
    {"iostream", false, &kConsole, false},
    {"chrono", false, &kClock, false},
    {"ctime", false, &kClock, false},
    {"time.h", false, &kClock, false},
    {"thread", false, &kThreads, false},
    {"mutex", false, &kThreads, false},
    {"shared_mutex", false, &kThreads, false},
    {"condition_variable", false, &kThreads, false},
    {"future", false, &kThreads, false},
    {"atomic", false, &kThreads, false},  // game code runs on the frame loop alone
    {"semaphore", false, &kThreads, false},
    {"latch", false, &kThreads, false},
    {"barrier", false, &kThreads, false},
    {"stop_token", false, &kThreads, false},
    {"pthread.h", false, &kThreads, false},
    {"unistd.h", false, &kSystem, false},
    {"fcntl.h", false, &kSystem, false},
    {"sys/", true, &kSystem, false},
    {"dirent.h", false, &kSystem, false},
    {"signal.h", false, &kSystem, false},
    {"csignal", false, &kSystem, false},
};

// Headers a layer may include though the list above refuses them, each with its reason.
struct Allowed {
  Layer layer;
  std::string_view header;
  std::string_view reason;
};
// An entry lifts the refusal of the #include line and nothing else; scanNames still judges each
// name used from that header.
const Allowed kAllowed[] = {
    {Layer::Game, "cstdio",
     "std::snprintf formats the zero-padded names (STAGE001, no02FlagManager); its file and console calls are "
     "refused one by one below"},
    {Layer::Engine, "cstdio", "std::snprintf formats numbers; its file calls are refused one by one below"},
    {Layer::Engine, "filesystem",
     "std::filesystem::path carries the names of the files the host passes in; the calls and types that reach "
     "the disk are refused one by one below"},
};

// The engine's files that may reach the operating system. Every other engine file gets its
// folders from the host and keeps its files through the first of these.
const std::vector<SystemFile> kSystemFiles = {
    {"engine/durable_file.cpp",
     "the files the engine keeps, the settings and the shared screenshots: replaced whole and flushed, the "
     "journal appended to, read without blocking (the JSON files too), private folders"},
    {"engine/folder_lock.cpp", "the lock that lets one copy of the game at a time use a data folder"},
    {"engine/scene_source.cpp", "reads the scene files from the content folders"},
    {"engine/config_file.cpp", "finds the build's text settings (links, ad units) in the content folders"},
    {"engine/texts.cpp", "lists the text files in the content folders' texts/ folders"},
    {"engine/sound_captions.cpp", "finds the sounds' captions file in the content folders"},
    {"engine/replay.cpp", "reads the replay scripts the command line names"},
};

// The engine's own: its headers, the console, the clock and threads. The window and the
// layers above are refused in every engine file, the system outside its system files.
std::optional<std::string_view> engineRoute(const Reach* reach, bool systemFile) {
  // An empty result means the engine may use the thing. That is the outcome for the engine's own
  // headers, the console, the clock and threads, which no branch here names, and for files,
  // system, environment and processes when the file is a listed system file.
  if (reach == &kSdl) return kWindowRoute;
  if (reach == &kFrontend || reach == &kApp || reach == &kContent) return kAboveEngineRoute;
  if (reach == &kFiles || reach == &kSystem || reach == &kEnvironment || reach == &kProcesses)
    return systemFile ? std::nullopt : std::optional(kSystemRoute);
  return std::nullopt;
}

// Compares whole paths, so `file` has to be relative to the root with forward slashes, the way the
// table spells it.
bool isSystemFile(std::string_view file) {
  return std::any_of(kSystemFiles.begin(), kSystemFiles.end(), [&](const SystemFile& s) { return s.file == file; });
}

// How a name must stand in the code for a rule to apply; matches holds the exact test for each
// form. The stricter forms keep ordinary identifiers from being reported: a variable called `time`
// passes under Call, while `time(` does not.
enum class Form {
  StdName,    // std::NAME
  Namespace,  // std::NAME, or NAME:: unqualified
  Call,       // NAME(, ::NAME( or std::NAME(, not a member's
  Name,       // NAME, ::NAME or std::NAME, not a member's
  Prefix,     // any name starting so
  Disk,       // std::filesystem::X or fs::X, where X is not one of its value types (a path)
};

// Where a rule applies; names are not read in platform/.
enum class Scope { Any, GameOnly, EngineOnly };

// One refused name. `scope` leaves the rule out for one of the two layers whose names are read;
// the default applies it to both.
struct NameRule {
  Form form;
  std::string_view name;
  const Reach* reach;
  Scope scope = Scope::Any;
};

// What std::filesystem holds that only carries a value: a file's name and what is said of it.
constexpr std::string_view kFileSystemValues[] = {
    "path", "u8path", "file_type", "file_status", "perms", "perm_options", "copy_options",
    "directory_options", "filesystem_error", "file_time_type", "space_info"};

// For one use of a name, the first rule that matches and has a route gives the finding. The two
// file system rules divide the layers: in `std::filesystem::exists(p)` game code is reported for
// `filesystem`, the engine for `exists`, while an engine file may write `std::filesystem::path`.
const NameRule kNames[] = {
    {Form::Namespace, "chrono", &kClock},
    {Form::Namespace, "this_thread", &kThreads},
    {Form::Namespace, "filesystem", &kFiles, Scope::GameOnly},
    {Form::Disk, "", &kFiles, Scope::EngineOnly},
    {Form::StdName, "thread", &kThreads},
    {Form::StdName, "jthread", &kThreads},
    {Form::StdName, "async", &kThreads},
    {Form::StdName, "mutex", &kThreads},
    {Form::StdName, "recursive_mutex", &kThreads},
    {Form::StdName, "timed_mutex", &kThreads},
    {Form::StdName, "shared_mutex", &kThreads},
    {Form::StdName, "lock_guard", &kThreads},
    {Form::StdName, "unique_lock", &kThreads},
    {Form::StdName, "scoped_lock", &kThreads},
    {Form::StdName, "shared_lock", &kThreads},
    {Form::StdName, "call_once", &kThreads},
    {Form::StdName, "condition_variable", &kThreads},
    {Form::StdName, "condition_variable_any", &kThreads},
    {Form::StdName, "atomic", &kThreads},
    {Form::StdName, "atomic_flag", &kThreads},
    {Form::StdName, "future", &kThreads},
    {Form::StdName, "promise", &kThreads},
    {Form::StdName, "packaged_task", &kThreads},
    {Form::StdName, "counting_semaphore", &kThreads},
    {Form::StdName, "binary_semaphore", &kThreads},
    {Form::StdName, "latch", &kThreads},
    {Form::StdName, "barrier", &kThreads},
    {Form::StdName, "ifstream", &kFiles},
    {Form::StdName, "ofstream", &kFiles},
    {Form::StdName, "fstream", &kFiles},
    {Form::StdName, "filebuf", &kFiles},
    {Form::StdName, "cout", &kConsole},
    {Form::StdName, "cerr", &kConsole},
    {Form::StdName, "clog", &kConsole},
    {Form::StdName, "cin", &kConsole},
    {Form::Call, "fopen", &kFiles},
    {Form::Call, "freopen", &kFiles},
    {Form::Call, "fclose", &kFiles},
    {Form::Call, "fflush", &kFiles},
    {Form::Call, "fread", &kFiles},
    {Form::Call, "fwrite", &kFiles},
    {Form::Call, "fgets", &kFiles},
    {Form::Call, "fputs", &kFiles},
    {Form::Call, "fgetc", &kFiles},
    {Form::Call, "fputc", &kFiles},
    {Form::Call, "fprintf", &kFiles},
    {Form::Call, "fscanf", &kFiles},
    {Form::Call, "fseek", &kFiles},
    {Form::Call, "ftell", &kFiles},
    {Form::Call, "rename", &kFiles},
    {Form::Call, "tmpfile", &kFiles},
    {Form::Call, "tmpnam", &kFiles},
    {Form::Call, "printf", &kConsole},
    {Form::Call, "puts", &kConsole},
    {Form::Call, "putchar", &kConsole},
    {Form::Call, "scanf", &kConsole},
    {Form::Call, "getchar", &kConsole},
    {Form::Call, "perror", &kConsole},
    {Form::Call, "time", &kClock},
    {Form::Call, "clock", &kClock},
    {Form::Call, "difftime", &kClock},
    {Form::Call, "mktime", &kClock},
    {Form::Call, "localtime", &kClock},
    {Form::Call, "gmtime", &kClock},
    {Form::Call, "strftime", &kClock},
    {Form::Call, "timespec_get", &kClock},
    {Form::Call, "gettimeofday", &kClock},
    {Form::Call, "clock_gettime", &kClock},
    {Form::Call, "sleep", &kClock},
    {Form::Call, "usleep", &kClock},
    {Form::Call, "nanosleep", &kClock},
    {Form::Call, "getenv", &kEnvironment},
    {Form::Call, "secure_getenv", &kEnvironment},
    {Form::Call, "setenv", &kEnvironment},
    {Form::Call, "putenv", &kEnvironment},
    {Form::Call, "system", &kProcesses},
    {Form::Call, "popen", &kProcesses},
    {Form::Call, "fork", &kProcesses},
    {Form::Name, "FILE", &kFiles},
    {Form::Name, "stdin", &kConsole},
    {Form::Name, "stdout", &kConsole},
    {Form::Name, "stderr", &kConsole},
    {Form::Prefix, "SDL_", &kSdl},
    {Form::Prefix, "Mix_", &kSdl},
    {Form::Prefix, "TTF_", &kSdl},
    {Form::Prefix, "IMG_", &kSdl},
    {Form::Prefix, "pthread_", &kThreads},
};

// Plain ASCII ranges keep the test independent of the locale and of whether char is signed.
bool identChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool digit(char c) { return c >= '0' && c <= '9'; }
bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The source twice over, newlines kept so offsets keep their lines: with comments blanked
// (where includes are read), and with string and character literals blanked as well (where
// names are read).
struct Stripped {
  // Both strings keep the length of the source, so an offset found in one means the same place in
  // the other and in the source.
  std::string noComments;
  std::string code;
};

Stripped strip(std::string_view s) {
  Stripped out{std::string(s), std::string(s)};
  const std::size_t n = s.size();
  auto blank = [&](std::size_t from, std::size_t to, bool comment) {
    for (std::size_t i = from; i < std::min(to, n); ++i) {
      // Newlines survive even inside block comments and raw strings, which keeps the offsets that
      // Lines records valid for both copies.
      if (s[i] == '\n') continue;
      // Literals stay readable in noComments because a header in quotes, as in #include
      // "layers.h", looks like a string literal.
      if (comment) out.noComments[i] = ' ';
      out.code[i] = ' ';
    }
  };
  // The end of a quoted literal starting at `open`: past its closing quote, or the line's end.
  auto quoted = [&](std::size_t open) {
    // A backslash skips the character after it, so \" does not close the literal and a backslash
    // before a newline carries it onto the next line. A plain newline ends an unclosed literal, so
    // a stray quote cannot swallow the rest of the source.
    std::size_t i = open + 1;
    while (i < n && s[i] != s[open] && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
    return std::min(i + 1, n);
  };
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      // find gives npos when the last line has no newline, and min turns that into the end of the
      // text.
      const std::size_t end = std::min(s.find('\n', i), n);
      blank(i, end, true);
      i = end;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const std::size_t close = s.find("*/", i + 2);
      const std::size_t end = close == std::string_view::npos ? n : close + 2;
      blank(i, end, true);
      i = end;
    } else if (c == '"') {
      // Walks back over the whole identifier touching the quote. Taking all of it matters:
      // R"(...)" is a raw string, but a longer name that merely ends in R is not one of the
      // prefixes.
      std::size_t p = i;
      while (p > 0 && identChar(s[p - 1])) --p;
      const std::string_view prefix = s.substr(p, i - p);
      if (prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" || prefix == "LR") {
        // The delimiter is the text between the quote and the parenthesis. For R"x(a"b)x" it is x,
        // so the literal ends at )x" and the quote after a is content. Backslashes have no meaning
        // here, which is why quoted cannot be used.
        const std::size_t open = std::min(s.find('(', i), n);
        const std::string close = ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
        const std::size_t at = s.find(close, open);
        const std::size_t end = at == std::string_view::npos ? n : at + close.size();
        blank(i + 1, end - 1, false);
        i = end;
      } else {
        const std::size_t end = quoted(i);
        blank(i + 1, end - 1, false);
        i = end;
      }
    } else if (c == '\'') {
      // Read as a unit so that '"' does not open a string.
      const std::size_t end = quoted(i);
      blank(i + 1, end - 1, false);
      i = end;
    } else if (digit(c) && (i == 0 || !identChar(s[i - 1]))) {
      // A number, read whole so a digit separator (1'000) starts no character literal.
      ++i;
      // A sign belongs to the number only after an exponent letter, as in 1.5e-3 or 0x1p+4; in
      // 10-x the number stops at 10.
      while (i < n && (identChar(s[i]) || s[i] == '.' || s[i] == '\'' ||
                       ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E' ||
                                                         s[i - 1] == 'p' || s[i - 1] == 'P'))))
        ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// Turns offsets into line numbers by binary search over the newline positions, which are collected
// in ascending order.
class Lines {
 public:
  explicit Lines(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') breaks_.push_back(i);
  }
  int of(std::size_t offset) const {
    return static_cast<int>(std::lower_bound(breaks_.begin(), breaks_.end(), offset) - breaks_.begin()) + 1;
  }

 private:
  std::vector<std::size_t> breaks_;
};

// Stops at a newline, so reading a directive does not slip onto the next line. The result may be
// the end of the text, so callers compare it with their limit before reading.
std::size_t skipSpace(std::string_view s, std::size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return i;
}

// The route is held apart from `reach` because the same thing has a different way round for each
// layer.
struct Refusal {
  const Reach* reach;
  std::string_view route;
};

// Decides in three steps: game headers first, then the exceptions in kAllowed, then the refusals
// in kIncludes. The exceptions have to come before the refusals, since <cstdio> and <filesystem>
// are in both tables. An empty result means no objection.
std::optional<Refusal> refusedInclude(std::string_view header, Layer layer, bool systemFile) {
  // Between game folders the graph decides (gameInclude); beneath them, none is included.
  if (gameLayerOf(header) != nullptr) {
    if (layer == Layer::Platform) return Refusal{&kGameCode, kBelowGame};
    if (layer == Layer::Engine) return Refusal{&kGameCode, kGameRoute};
    // No refusal yet for game code: scanIncludes follows an empty answer with gameInclude, which
    // consults the graph.
    return std::nullopt;
  }
  for (const Allowed& a : kAllowed)
    if (a.layer == layer && a.header == header) return std::nullopt;
  for (const IncludeRule& r : kIncludes) {
    if (!(r.prefix ? header.starts_with(r.header) : header == r.header)) continue;
    switch (layer) {
      case Layer::Game: return Refusal{r.reach, r.reach->route};
      case Layer::Platform:
        if (r.platformToo) return Refusal{r.reach, kBelow};
        // Leaves the switch, not the loop, so the remaining rules are still tried.
        break;
      case Layer::Engine:
        if (auto route = engineRoute(r.reach, systemFile)) return Refusal{r.reach, *route};
        break;
    }
  }
  return std::nullopt;
}

// A game header that the including file's layer may not reach: one above it or beside it.
std::optional<Finding> gameInclude(const std::string& file, int line, const std::string& what,
                                   std::string_view header) {
  // A file outside the game layers, a header outside them, and a header of the file's own layer
  // all pass here.
  const GameLayer* own = gameLayerOf(file);
  const GameLayer* reached = gameLayerOf(header);
  if (own == nullptr || reached == nullptr || own == reached) return std::nullopt;
  // Indirect layers count as reachable. A source in rooms/ may include a header of
  // inventory/data/, which it sits on through rooms/data, but a header of inventory/ itself is
  // reported.
  const std::vector<std::string_view> below = beneath(*own);
  if (std::find(below.begin(), below.end(), reached->folder) != below.end()) return std::nullopt;
  // The last field names the including folder, so describe can blame that layer and not game code
  // in general; the route is the list of layers it does sit on.
  return Finding{file, line, what, std::string(reached->name) + " (" + std::string(reached->folder) + "/)",
                 sitsOn(*own), std::string(own->folder) + "/"};
}

// Every #include line's header; the line itself is blanked out of `code` so its words are
// not read again as names.
void scanIncludes(const std::string& file, Stripped& text, const Lines& lines, Layer layer, bool systemFile,
                  std::vector<Finding>& found) {
  // The view is on noComments while the blanking below writes to `code`, so the text being read
  // does not change during the loop.
  const std::string_view s = text.noComments;
  std::size_t start = 0;
  while (start < s.size()) {
    const std::size_t end = std::min(s.find('\n', start), s.size());
    std::size_t i = skipSpace(s, start);
    if (i < end && s[i] == '#') {
      // Blanks are allowed on both sides of the hash, as in "  #  include <x>".
      i = skipSpace(s, i + 1);
      if (s.substr(i, 7) == "include") {
        i = skipSpace(s, i + 7);
        // The closing mark depends on the opening one. The search may run past this line or find
        // nothing; the `last < end` test below rejects both.
        const char close = i < end && s[i] == '<' ? '>' : '"';
        const std::size_t last = s.find(close, i + 1);
        if (i < end && (s[i] == '<' || s[i] == '"') && last < end) {
          const std::string_view header = s.substr(i + 1, last - i - 1);
          const std::string what = "#include " + std::string(s.substr(i, last - i + 1));
          // A header refused outright is not checked against the graph as well, so one include
          // gives at most one finding.
          if (const std::optional<Refusal> r = refusedInclude(header, layer, systemFile))
            found.push_back({file, lines.of(start), what, std::string(r->reach->why), std::string(r->route), ""});
          else if (layer == Layer::Game) {
            if (std::optional<Finding> g = gameInclude(file, lines.of(start), what, header)) found.push_back(*g);
          }
        }
        // Done whether or not the include was refused. Otherwise scanNames would read SDL_mixer in
        // #include <SDL_mixer.h> as a use of the SDL_ prefix and report the line twice.
        std::fill(text.code.begin() + static_cast<std::ptrdiff_t>(start),
                  text.code.begin() + static_cast<std::ptrdiff_t>(end), ' ');
      }
    }
    start = end + 1;
  }
}

// How a name stands: what qualifies it, whether it is a member's, what follows it.
struct Use {
  // Just the nearest one: for `exists` in std::filesystem::exists it is "filesystem".
  std::string_view qualifier;  // "std", "::" for the global one, empty for none
  bool member = false;         // after . or ->
  char next = 0;               // the first character after it that is not blank
  bool nextScope = false;      // followed by ::
};

// Looks both ways from the identifier at [from, to). It skips blanks and newlines, and since
// comments are already blanked, a qualifier or a parenthesis on another line or behind a comment
// is still found.
Use useAt(std::string_view s, std::size_t from, std::size_t to) {
  Use u;
  std::size_t j = to;
  while (j < s.size() && space(s[j])) ++j;
  // Stays 0 when nothing but blanks follows, which matches no rule that asks for a parenthesis.
  if (j < s.size()) u.next = s[j];
  u.nextScope = s.substr(j, 2) == "::";
  std::size_t i = from;
  while (i > 0 && space(s[i - 1])) --i;
  if (i >= 1 && s[i - 1] == '.') u.member = true;
  if (i >= 2 && s[i - 2] == '-' && s[i - 1] == '>') u.member = true;
  if (i >= 2 && s[i - 2] == ':' && s[i - 1] == ':') {
    i -= 2;
    while (i > 0 && space(s[i - 1])) --i;
    std::size_t q = i;
    while (q > 0 && identChar(s[q - 1])) --q;
    // With no identifier before the two colons, as in (::time(0)), the view is empty and "::"
    // stands for the global scope.
    u.qualifier = q == i ? std::string_view("::") : s.substr(q, i - q);
  }
  return u;
}

bool matches(const NameRule& r, std::string_view name, const Use& u) {
  // The spellings by which a C library name can be reached. Another qualifier, as in game::time(),
  // means a different function and is left alone by Call and Name.
  const bool plain = u.qualifier.empty() || u.qualifier == "std" || u.qualifier == "::";
  switch (r.form) {
    case Form::StdName: return name == r.name && u.qualifier == "std";
    case Form::Namespace:
      // Unqualified, the name counts only if :: follows it, so chrono::seconds is caught and a
      // variable named chrono is not.
      return name == r.name && (u.qualifier == "std" || ((u.qualifier.empty() || u.qualifier == "::") && u.nextScope));
    case Form::Call: return name == r.name && plain && !u.member && u.next == '(';
    case Form::Name: return name == r.name && plain && !u.member;
    // The qualifier is ignored, since the prefix alone identifies the library.
    case Form::Prefix: return name.starts_with(r.name) && !u.member;
    case Form::Disk:
      // The rule's own name is not used: everything in the namespace is refused except the listed
      // value types. An fs::exists matches and an fs::path does not.
      return (u.qualifier == "filesystem" || u.qualifier == "fs") && !u.member &&
             std::find(std::begin(kFileSystemValues), std::end(kFileSystemValues), name) ==
                 std::end(kFileSystemValues);
  }
  return false;
}

// Writes the name for the report in one uniform form, whatever the source says: chrono::seconds is
// shown as std::chrono, fs::exists as std::filesystem::exists, and a call keeps its opening
// parenthesis, as in "std::rename(".
std::string shown(const NameRule& r, std::string_view name, const Use& u) {
  if (r.form == Form::Namespace || r.form == Form::StdName) return "std::" + std::string(name);
  if (r.form == Form::Disk) return "std::filesystem::" + std::string(name);
  const std::string q = u.qualifier == "std" ? "std::" : u.qualifier == "::" ? "::" : "";
  return q + std::string(name) + (r.form == Form::Call ? "(" : "");
}

void scanNames(const std::string& file, std::string_view s, const Lines& lines, Layer layer, bool systemFile,
               std::vector<Finding>& found) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Starts at the first character of an identifier. Letters that follow a digit belong to a
    // number, so the ms in 10ms is not taken for a name.
    if (!identChar(s[i]) || digit(s[i]) || (i > 0 && identChar(s[i - 1]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < s.size() && identChar(s[end])) ++end;
    const std::string_view name = s.substr(i, end - i);
    const Use use = useAt(s, i, end);
    for (const NameRule& r : kNames) {
      // Game code skips the engine's rules and the engine skips the game's. Platform files do not
      // get this far, because scan leaves out this step for them.
      if (r.scope == (layer == Layer::Game ? Scope::EngineOnly : Scope::GameOnly)) continue;
      if (!matches(r, name, use)) continue;
      const std::optional<std::string_view> route =
          layer == Layer::Game ? std::optional(r.reach->route) : engineRoute(r.reach, systemFile);
      // The engine may use this one; a later rule can still refuse the name.
      if (!route) continue;
      found.push_back({file, lines.of(i), shown(r, name, use), std::string(r.reach->why), std::string(*route), ""});
      // One finding for each use of a name, even if several rules would fit.
      break;
    }
    i = end;
  }
}

// Chooses files by extension, compared exactly, so other files in the folder such as
// CMakeLists.txt are not scanned as code.
bool source(const std::filesystem::path& p) {
  static const std::vector<std::string> kinds = {".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl", ".ipp"};
  return std::find(kinds.begin(), kinds.end(), p.extension().string()) != kinds.end();
}

// The line table is built from the untouched text and serves both stripped copies. Names are found
// after all includes, so the findings are sorted by line at the end; the sort is stable, which
// keeps two names on one line in reading order.
std::vector<Finding> scan(const std::string& file, std::string_view text, Layer layer, bool systemFile) {
  Stripped stripped = strip(text);
  const Lines lines(text);
  std::vector<Finding> found;
  scanIncludes(file, stripped, lines, layer, systemFile, found);
  if (layer != Layer::Platform) scanNames(file, stripped.code, lines, layer, systemFile, found);
  std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return found;
}

// Opened as binary so the bytes arrive unchanged. An empty file is not an error: copying nothing
// sets the fail bit on `text`, not on `in`, and the test below looks at `in`.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error(p.string() + ": cannot be read");
  return text.str();
}

// "a, b and c"
std::string listed(const std::vector<std::string>& items) {
  // Reads as "links nothing of the game's targets" in checkLinks, where an empty list is a normal
  // case.
  if (items.empty()) return "nothing";
  std::string out = items.front();
  for (std::size_t i = 1; i < items.size(); ++i) out += (i + 1 == items.size() ? " and " : ", ") + items[i];
  return out;
}

// The game targets each target_link_libraries() of a CMakeLists.txt names, by target.
std::vector<std::pair<std::string, std::vector<std::string>>> gameLinks(const std::string& cmake) {
  std::string text;
  for (std::size_t at = 0; at < cmake.size();) {  // without its comments
    const std::size_t end = std::min(cmake.find('\n', at), cmake.size());
    // The line is cut at its first #, or at its end if that comes first or there is none. A
    // commented-out target_link_libraries() therefore does not count as a link.
    text += cmake.substr(at, std::min(cmake.find('#', at), end) - at) + "\n";
    at = end + 1;
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  const std::string call = "target_link_libraries(";
  for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at)) {
    at += call.size();
    // Takes everything up to the closing parenthesis, split at white space, so a call may span
    // several lines.
    std::istringstream words(text.substr(at, text.find(')', at) - at));
    std::string target, word;
    words >> target;
    std::vector<std::string> links;
    // Keeps the game's targets and drops the rest. "rooms PUBLIC room_data core platform" gives
    // rooms with room_data and core.
    while (words >> word)
      if (std::any_of(kGameLayers.begin(), kGameLayers.end(), [&](const GameLayer& l) { return l.target == word; }))
        links.push_back(word);
    // A target with several calls gets several entries; checkLinks joins them.
    out.emplace_back(target, links);
  }
  return out;
}

// Each game layer under `folder` whose target's links in folder/CMakeLists.txt are not the
// layers the graph sets it on, so the two cannot drift apart.
void checkLinks(const std::filesystem::path& root, const std::string& folder, std::vector<Finding>& found) {
  const std::filesystem::path file = root / folder / "CMakeLists.txt";
  // A folder without a build file of its own has nothing to compare.
  if (!std::filesystem::exists(file)) return;
  const auto links = gameLinks(readFile(file));
  for (const GameLayer& l : kGameLayers) {
    // The file is held to account for the folder and the layers inside it: rooms/CMakeLists.txt is
    // compared for both rooms and rooms/data.
    if (l.folder != folder && !l.folder.starts_with(folder + "/")) continue;
    std::vector<std::string> cmake, graph, folders;
    for (const auto& [target, named] : links)
      if (target == l.target) cmake.insert(cmake.end(), named.begin(), named.end());
    // Compares the direct edges alone, not beneath(): a target that links a layer it only reaches
    // through another differs from the graph and is reported.
    for (std::string_view below : l.on) {
      graph.emplace_back(gameLayer(below).target);
      folders.push_back(std::string(below) + "/");
    }
    // Sorting both sides and removing repeats makes the comparison one of sets, so neither the
    // order of links nor a target linked twice matters.
    std::sort(cmake.begin(), cmake.end());
    cmake.erase(std::unique(cmake.begin(), cmake.end()), cmake.end());
    std::sort(graph.begin(), graph.end());
    // A layer whose target has no call in the file has an empty list, which agrees with the graph
    // only for a layer that sits on nothing, such as core.
    if (cmake != graph)
      found.push_back({folder + "/CMakeLists.txt", 0,
                       std::string(l.target) + " links " + listed(cmake) + " of the game's targets, where "
                           "tests/layers.cpp sets " + std::string(l.folder) + "/ on " + listed(folders) +
                           "; make the two say the same",
                       "", "", ""});
  }
}

}  // namespace

std::string describe(const Finding& f, Layer layer) {
  // An empty `why` marks a finding about a folder, a build file or a table entry. It has no line
  // to point to, so the 0 it carries is not printed.
  if (f.why.empty()) return f.file + ": " + f.what;
  const std::string who = !f.who.empty()               ? f.who
                          : layer == Layer::Game     ? "game code"
                          : layer == Layer::Platform ? "platform/"
                                                     : "engine code";
  // A finished line reads "rooms/door.cpp:3: std::cout reaches the console, which game code may
  // not; the route: platform/log.h".
  return f.file + ":" + std::to_string(f.line) + ": " + f.what + " reaches " + f.why + ", which " + who +
         " may not; the route: " + f.route;
}

const std::vector<GameLayer>& gameLayers() { return kGameLayers; }

// Lists indirect layers too, from the top down. For inventory/data it begins "inventory/data/ sits
// on core/ and platform/", for core "core/ sits on platform/ alone", each followed by the layer's
// reason.
std::string sitsOn(const GameLayer& layer) {
  std::string out = std::string(layer.folder) + "/ sits on ";
  for (std::string_view below : beneath(layer)) out += std::string(below) + "/, ";
  // Removes the separator left after the last folder; with no folders there is none to remove.
  if (out.ends_with(", ")) out.resize(out.size() - 2);
  out += layer.on.empty() ? "platform/ alone" : " and platform/";
  return out + ": " + std::string(layer.why);
}

const std::vector<SystemFile>& systemFiles() { return kSystemFiles; }

// Judges one text without touching the disk. `file` still matters: its path decides which game
// layer the text belongs to and whether it is one of the engine's system files. The checks on
// whole folders are left to scanFolder.
std::vector<Finding> scanSource(const std::string& file, std::string_view text, Layer layer) {
  return scan(file, text, layer, layer == Layer::Engine && isSystemFile(file));
}

// `folder` is relative to `root` and comes without a trailing slash, because the prefixes compared
// below are built as folder + "/". A missing folder or an unreadable source throws, so no partial
// list is returned.
std::vector<Finding> scanFolder(const std::filesystem::path& root, const std::string& folder, Layer layer) {
  const std::filesystem::path dir = root / folder;
  if (!std::filesystem::is_directory(dir)) throw std::runtime_error(dir.string() + ": no such folder");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && source(entry.path())) files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting makes the report the same on every run.
  std::sort(files.begin(), files.end());
  std::vector<Finding> found;
  // The slash is added because gameLayerOf expects a path inside a folder: "rooms/" is in rooms, a
  // bare "rooms" is in none.
  if (layer == Layer::Game && gameLayerOf(folder + "/") == nullptr)
    found.push_back({folder + "/", 0, "is in none of the game's layers in tests/layers.cpp; add it there with the "
                                      "layers it sits on", "", "", ""});
  std::vector<std::string> seen;  // the system files seen; each must still need its place
  if (layer == Layer::Game) checkLinks(root, folder, found);
  for (const std::filesystem::path& p : files) {
    const std::string text = readFile(p);
    // Rebuilt relative to the root with forward slashes on every platform, since the tables and
    // the prefix tests compare it as text.
    const std::string name = (std::filesystem::path(folder) / p.lexically_relative(dir)).generic_string();
    const bool systemFile = layer == Layer::Engine && isSystemFile(name);
    std::vector<Finding> own = scan(name, text, layer, systemFile);
    if (systemFile) {
      seen.push_back(name);
      // Scans again as if the file were not on the list. Being listed can only remove findings, so
      // equal counts mean the entry excuses nothing. With two file calls the counts are 0 and 2,
      // and the entry stays.
      if (scan(name, text, layer, false).size() == own.size())
        found.push_back({name, 0, "is on the list of system files in tests/layers.cpp but reaches no part of the "
                                  "operating system; take it off the list", "", "", ""});
    }
    for (Finding& f : own) found.push_back(std::move(f));
  }
  // The reverse check: a listed file under this folder that the loop did not meet. Entries outside
  // the folder are left alone, so scanning one part of the engine does not report the others.
  if (layer == Layer::Engine)
    for (const SystemFile& s : kSystemFiles)
      if (s.file.starts_with(folder + "/") && std::find(seen.begin(), seen.end(), s.file) == seen.end())
        found.push_back({std::string(s.file), 0, "is on the list of system files in tests/layers.cpp but is not there",
                         "", "", ""});
  return found;
}

}  // namespace layers
