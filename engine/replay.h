#pragma once
// Plays a script against a headless host, one command a line:
//   tap PATH                       press the button at PATH, then run one frame
//   call PATH Type.Operation [ARG] call a public operation at once (an animation event);
//                                  the line fails unless it runs to its end
//   slider PATH VALUE              move a slider, then run one frame
//   back                           press the back key, then run one frame
//   wait SECONDS                   let time pass: 0 to 600 seconds in decimal (1, 0.5)
//   frames N                       run N frames: a whole count from 0 to 36000
//   scene NAME                     load a scene at once
//   expect scene NAME
//   expect setting KEY VALUE       VALUE a whole number
//   expect active PATH true|false  (active in the hierarchy)
//   expect missing PATH
//   expect position PATH X Y [Z]
//   expect text PATH TEXT...       the words as written, or one quoted word
//   expect sounds CLIP...          the last clips played, oldest first
//   expect opened URL              the last link opened
// Words are separated by blanks. Any word can be written in double quotes, which keeps its
// blanks; inside them \" is a quote and \\ a backslash. A bare word holds no quote, backslash
// or '#'. ARG is an int or a float when written as a decimal number, else a string (quoted
// numbers are strings). Numbers are decimal, with no sign but '-' and no exponent.
// A line whose first non-blank is '#' is a comment; there are no comments after a command.
// The whole script is read before anything runs: a line that is not understood is refused
// with its file, line number and why, and then nothing is played. A script without an expect
// line is refused too. Every line played is echoed to the transcript with its outcome.
#include <filesystem>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless.h"
#include "platform/types.h"

namespace engine {

// The longest single wait and frames line: ten minutes of game time, far beyond any scene's
// longest animation, and short enough to run headless in moments.
inline constexpr double kReplayMaxWait = 600;
inline constexpr int kReplayMaxFrames = 36000;

struct ReplayStep {
  enum class Kind {
    Tap, Call, Slider, Back, Wait, Frames, Scene,
    // Checks, from here on.
    ExpectScene, ExpectSetting, ExpectActive, ExpectMissing, ExpectPosition, ExpectText,
    ExpectSounds, ExpectOpened
  };
  Kind kind = Kind::Back;
  int line = 0;                    // in its script, from 1
  std::string written;             // the line without its outer blanks, for the transcript
  std::vector<std::string> words;  // paths, names, Type.Operation, key, text or clips, unquoted
  std::vector<double> numbers;     // wait's seconds, slider's value, a position's X Y [Z]
  int count = 0;                   // frames' count, a setting's value
  bool active = false;             // expect active
  platform::Arg arg;               // call's argument, if any

  bool isCheck() const { return kind >= Kind::ExpectScene; }
};

// The steps of a script that was read whole: kept as the text of their lines, a few bytes
// over the script's own size however long it is, and each parsed again when it is read.
class ReplaySteps {
 public:
  class iterator {
   public:
    using value_type = ReplayStep;
    using difference_type = std::ptrdiff_t;
    iterator(const ReplaySteps* steps, std::size_t at) : steps_(steps), at_(at) {}
    ReplayStep operator*() const { return (*steps_)[at_]; }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    const ReplaySteps* steps_;
    std::size_t at_;
  };

  // A line that parsed as a step: its number and its text without the outer blanks.
  void add(int line, std::string_view written);
  void reserve(std::size_t textBytes) { text_.reserve(textBytes); }

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  ReplayStep operator[](std::size_t i) const;
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, size()}; }

 private:
  std::string text_;              // every step's line, one after another
  std::vector<std::size_t> ends_;  // where each ends in text_
  std::vector<int> lines_;
};

struct ReplayScript {
  std::string name;                 // the file, as messages name it
  ReplaySteps steps;
  std::vector<std::string> errors;  // "NAME:LINE: why" (or "NAME: why" for the whole script)
  bool ok() const { return errors.empty(); }
};

ReplayScript parseReplay(std::istream& script, const std::string& name);
// Refused, with why, when the file is not a regular file that can be read.
ReplayScript readReplay(const std::filesystem::path& file);

struct ReplayResult {
  int passed = 0;
  int failed = 0;
  // A script that checked nothing proves nothing.
  bool ok() const { return failed == 0 && passed > 0; }
};

// With strict, an engine error logged during the run counts as a failure. A refused script
// writes its errors to the transcript, plays nothing and counts each as a failure.
ReplayResult runReplay(HeadlessHost& host, const ReplayScript& script, std::ostream& transcript,
                       bool strict);
ReplayResult runReplay(HeadlessHost& host, std::istream& script, std::ostream& transcript,
                       bool strict, const std::string& name = "script");

}  // namespace engine
