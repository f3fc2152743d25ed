#pragma once
// The engine's way onto the disk for what it keeps: files replaced whole, a journal appended
// to by one writer, checked reads, private folders. The settings and the shared screenshots
// both go through here, so every write is made durable the same way: a fresh temporary file
// beside the target, written, flushed, renamed over it, and the folder flushed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The message of an errno value.
std::string errnoText(int code);

// The folder a file is in; "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& file);

// Text read from disk (contents, a link's target) as a message shows it: printable ASCII,
// at most `limit` characters and "..." after them.
std::string printable(std::string_view text, std::size_t limit);

// What stands at a path that is not a regular file.
enum class FileKind { Folder, Pipe, CharDevice, BlockDevice, Socket, Unusual };
// "a folder", "a FIFO", "a character device", ...
std::string_view kindName(FileKind kind);

// Device and inode: which file a path led to.
using FileId = std::pair<std::uint64_t, std::uint64_t>;

struct FileRead {
  bool missing = false;
  bool link = false;  // the path is a link
  FileId id{};
  std::string data;
  // Why nothing was read ("it is a FIFO, not a regular file"); empty when data was read or
  // the file is missing.
  std::string problem;
  // With a problem: what stands at the path, when that is not a regular file, and whether it
  // was too large.
  std::optional<FileKind> found;
  bool tooLarge = false;
};

// Reads the file at `path` when it is a regular file (or a link to one) of at most `limit`
// bytes; `limitText` names the limit in a problem. The open does not block, so a FIFO or a
// device there cannot stall the caller, and nothing but a regular file is read, so an
// endless device cannot fill memory.
FileRead readRegularFile(const std::filesystem::path& path, std::size_t limit, std::string_view limitText);

// Moves the file at `path` to <name>.damaged-<local time>[-N] beside it. The new path, or
// none with the reason in `why`.
std::optional<std::filesystem::path> moveAsideDamaged(const std::filesystem::path& path, std::string& why);

// Replaces `target` by `bytes`: written to a temporary file named `tempPrefix` plus a few
// random characters in the same folder (made exclusively, with `mode`), flushed, renamed over
// the target, and the folder flushed. A missing folder is made, and its entry flushed too.
// Empty, or why not; the temporary file is gone either way. A reason names the temporary
// file by its pattern, so a failure that stays the same on every retry reads the same.
std::string replaceFile(const std::filesystem::path& target, std::string_view bytes, std::string_view tempPrefix,
                        unsigned mode);

// Removes what a writer killed inside replaceFile left in `folder`: files and links named
// `tempPrefix` plus the random characters, and one named `olderName` when given. A folder at
// such a name is not ours, and no longer in the way.
void removeLeftoverTemps(const std::filesystem::path& folder, std::string_view tempPrefix,
                         std::string_view olderName = {});

// Makes a rename or create inside `folder` durable. Some file systems cannot flush a folder;
// nothing better is possible there, so that counts as done. Empty, or why not.
std::string syncFolder(const std::filesystem::path& folder);

// Makes `folder` (and the folders above it) when missing, one only this user can enter:
// refused when it is a link or someone else's, tightened when others may enter it. Empty, or
// why not.
std::string makePrivateFolder(const std::filesystem::path& folder);

// A journal: a file only ever appended to, by one writer, each append flushed. Before each
// append it checks that the file is still the one last seen or left and no shorter; bytes
// beyond that are another writer's and are left whole, and the append fails.
class JournalFile {
 public:
  explicit JournalFile(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& path() const { return path_; }

  // As read: the file `id` holds `size` bytes, the first `goodEnd` of them whole records;
  // an append cuts what follows (a record cut off by a crash). Without an id, no file was
  // there.
  void seen(std::optional<FileId> id, std::size_t goodEnd, std::size_t size);
  // Its records cannot be trusted: appends are stale until the journal is emptied.
  void distrust() { known_ = false; }

  // Whether appends may go on, and where the next one goes.
  bool known() const { return known_; }
  std::size_t end() const { return end_; }

  // Appends `bytes` at end() and flushes them (empty on success). Sets `stale` and writes
  // nothing when the journal was replaced, removed or shortened since it was last seen or
  // left, or when it was never seen; only rewriting what it holds elsewhere is safe then.
  std::string append(std::string_view bytes, bool& stale);

  // Empties the journal and flushes that; a missing one stays missing. Empty, or why not.
  std::string empty();

 private:
  std::filesystem::path path_;
  bool known_ = false;
  std::size_t end_ = 0;
  // How long it was as last seen or left (a cut-off record may follow end_), and which file.
  std::size_t size_ = 0;
  std::optional<FileId> id_;
};

}  // namespace engine
