#pragma once
// Plays a script against a headless host, one command a line:
//   tap PATH                       press the button at PATH, then run one frame
//   call PATH Type.Operation [ARG] call a public operation at once (an animation event)
//   slider PATH VALUE              move a slider, then run one frame
//   back                           press the back key, then run one frame
//   wait SECONDS | frames N        let time pass
//   scene NAME                     load a scene at once
//   expect scene NAME
//   expect setting KEY VALUE
//   expect active PATH true|false  (active in the hierarchy)
//   expect missing PATH
//   expect position PATH X Y [Z]
//   expect text PATH TEXT...       (in double quotes to keep blanks at either end)
//   expect sounds CLIP...          the last clips played, oldest first
//   expect opened URL              the last link opened
// '#' starts a comment. Every line is echoed to the transcript with its outcome.
#include <iosfwd>
#include <string>

#include "engine/headless.h"

namespace engine {

struct ReplayResult {
  int passed = 0;
  int failed = 0;
  bool ok() const { return failed == 0; }
};

// With strict, an engine error logged during the run counts as a failure.
ReplayResult runReplay(HeadlessHost& host, std::istream& script, std::ostream& transcript,
                       bool strict);

}  // namespace engine
