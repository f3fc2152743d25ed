#pragma once
// The layout check: what a player sees of a scene, refused where a text leaves its box or is
// cut short, where its lines split a word or a code, start with closing or end with opening
// punctuation, where a pressable is smaller than a fingertip, overlaps another one on the
// same screen or stands outside the view or close-up page it belongs to, and where the
// sounds' caption strip would hide one. A refusal names the scene, the object and its text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless.h"
#include "engine/layout.h"
#include "frontend/text_fit.h"

namespace layout_check {

enum class Rule {
  TextLeavesBox,
  TextCut,  // did not fit even at its floor: the ellipsis, a last resort
  WordSplit,
  ClosingPunctuationStartsLine,
  OpeningPunctuationEndsLine,
  PressableTooSmall,
  PressablesOverlap,
  PressableOffItsPicture,  // shown over another view's picture, or beside its card
  CaptionCoversPressable,  // the sounds' caption strip over a button a tap reaches
};
const char* describe(Rule rule);

struct Refusal {
  Rule rule;
  std::string scene;
  std::string object;  // its path
  std::string text;
  std::string detail;  // what was measured, where (screen, window, language)
};
std::string describe(const Refusal& r);
std::string describe(const std::vector<Refusal>& refusals, std::size_t most = 40);

// A pressable's least side, in canvas units: 40 dp on a phone.
inline constexpr float kLeastPressable = 105;

// How a text is broken into lines in its box: the painter's fitting, or another for the
// check's own fixtures.
using Fitting = std::function<frontend::FittedText(std::string_view text, float boxWidth, float boxHeight,
                                                   float fontPixels, float canvasScale)>;
Fitting painterFitting(frontend::TextFitter& fitter);

struct Place {
  std::string scene, object, where;
};

// The text rules for one text in a box of window pixels.
void checkText(frontend::TextFitter& fitter, const Fitting& fitting, std::string_view text, float boxWidth,
               float boxHeight, float fontPixels, float canvasScale, const Place& place,
               std::vector<Refusal>& out);

// Every text of the scene as it is now, shown or not (a window's texts wait off the canvas or
// switched off until it opens), in its own box at the window's scale.
void checkSceneTexts(engine::Engine& engine, frontend::TextFitter& fitter, const Fitting& fitting,
                     int windowWidth, int windowHeight, const std::string& scene, const std::string& where,
                     std::vector<Refusal>& out);

// The pressables of one screen, those a tap reaches: on the canvas and topmost at their
// centre (a view of the strip that is not shown lies off the canvas, a closed window too).
// A button of a room's view or close-up page stands on that view's or page's picture.
void checkPressables(engine::Engine& engine, int windowWidth, int windowHeight, const std::string& scene,
                     const std::string& where, std::vector<Refusal>& out);

// The sounds' caption strip as the host draws it over one screen, refused where it covers a
// button a tap reaches there.
void checkCaptionStrip(engine::Engine& engine, int windowWidth, int windowHeight, const std::string& scene,
                       const std::string& where, std::vector<Refusal>& out);

// The buttons a tap reaches now, once each: on the canvas and topmost at their centre.
std::vector<engine::HitArea> reachable(engine::Engine& engine, int windowWidth, int windowHeight);

// The screens a player sees of a scene, each visited in turn on a host of its own: as loaded
// once its loading cover has lifted; a room once its first-visit windows are closed, with each
// view of the strip and each close-up page shown (the strips moved as the room's controller
// moves them), and with every item in hand, each selected in turn (its frame and look
// button); then what each button reachable there shows once pressed, and what each
// button that press brought shows once pressed in turn (a window and the windows it opens),
// where the scene stays. Hosts come from `fresh`, so no press leaves anything behind.
using Visit = std::function<void(engine::HeadlessHost& host, const std::string& screen)>;
void visitScreens(const std::function<std::unique_ptr<engine::HeadlessHost>()>& fresh, const std::string& scene,
                  const Visit& visit);

}  // namespace layout_check
