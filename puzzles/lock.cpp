/*
 * Steps the dials of one lock row and compares them with its code. Awake sizes and zeroes the
 * values, so it must run before a dial is pressed, restored or compared. The success steps are
 * built once from the row and run on each accepted answer.
 */
#include "puzzles/lock.h"

#include "core/flag_store.h"
#include "core/sound.h"

namespace puzzles {

NumberLock::NumberLock(const LockRow& row, const core::Script& script)
    : core::Scripted(script), row_(row), success_(successSteps(row)) {}

void NumberLock::Awake() { buttonNumber_.assign(static_cast<std::size_t>(row_.dials), 0); }

void NumberLock::push(int dial) {
  core::playSE(core::SeDial);
  changeButtonNumber(dial);
}

void NumberLock::changeButtonNumber(int dial) {
  int& value = buttonNumber_.at(static_cast<std::size_t>(dial));
  // With values = 10, 8 steps to 9 and 9 back to 0, so the value stays a usable index into
  // boxPicture.
  value = value + 1 >= row_.values ? 0 : value + 1;
  boxButton.at(static_cast<std::size_t>(dial)).image().sprite = boxPicture.at(static_cast<std::size_t>(value));
}

void NumberLock::setDialsForTools(const std::vector<int>& values) {
  if (values.size() != buttonNumber_.size()) platform::fail(row_.name + ": wrong number of dials");
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] < 0 || values[i] >= row_.values) platform::fail(row_.name + ": no such dial value");
    buttonNumber_[i] = values[i];
    boxButton.at(i).image().sprite = boxPicture.at(static_cast<std::size_t>(values[i]));
  }
}

void NumberLock::AnswerButton() {
  bool open = buttonNumber_ == row_.code && core::holds(room(), row_.guard);
  if (!open) {
    core::playSE(core::SeWrong);
    return;
  }
  run(success_);
}

}  // namespace puzzles
