#pragma once
// The number lock of every room (No02box1Answer .. No15box3Answer): one component read from
// its row of the lock table (puzzles/data/tables.h). A row of dials, each stepping through its
// pictures when pressed, and an answer button that opens the lock when every dial shows the
// code and the guard holds. The safes go on into their timed opening sequence.
//
// Fields from the scene, all required:
//   PanelRooms, or PanelItems where the result is a close-up page; the safes' kinko1..kinko4
//   boxButton   at least D dial objects, dial 1 first, each with an image
//   boxPicture  at least V sprite names, the picture of value v at v
// Operations: PushBotton1 .. PushBottonD, AnswerButton, the result operation (STAGEnnn or
// ITEM7_3, private unless the row makes it public), the safes' Amime2 and second view; the
// private dial step ChangeButtonNumber (or ChangeButtonNumberL) and the safes' mo1 .. mo5.
//
// The dial values live in the lock only: 0 whenever the scene loads, never stored.
#include <string>
#include <vector>

#include "core/rules.h"
#include "puzzles/data/tables.h"

namespace puzzles {

class NumberLock : public core::Scripted {
 public:
  NumberLock(const LockRow& row, const core::Script& script);

  std::vector<platform::Obj> boxButton;
  std::vector<std::string> boxPicture;

  void Awake() override;
  // The dial's button: the dial sound, then the dial steps on.
  void push(int dial);
  // Advances dial i (0-based) by one, wrapping after V - 1, and shows its picture.
  void changeButtonNumber(int dial);
  // The code, then the guard; a refusal plays the wrong sound and nothing else.
  void AnswerButton();

  const std::vector<int>& dials() const { return buttonNumber_; }
  // For tools and tests that restore a saved state: the dials show these values, pictures
  // included, as if pressed there. No sound, no answer.
  void setDialsForTools(const std::vector<int>& values);

 private:
  const LockRow& row_;
  core::Steps success_;
  std::vector<int> buttonNumber_;
};

}  // namespace puzzles
