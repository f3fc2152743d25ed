#pragma once
// The splash and the consent screen with its country picker.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect.h"

namespace screens {

// Players of these countries must accept the consent panel. Each label carries exactly one
// leading space, as the picker writes it, and matches only character for character.
// clang-format off
inline constexpr std::array<std::string_view, 31> kConsentCountries{
    " Austria", " Belgium", " Bulgaria", " Croatia", " Cyprus", " Czech Republic", " Denmark",
    " Estonia", " Finland", " France", " Germany", " Greece", " Hungary", " Iceland", " Ireland",
    " Italy", " Latvia", " Liechtenstein", " Lithuania", " Luxembourg", " Malta", " Netherlands",
    " Norway", " Poland", " Portugal", " Romania", " Slovakia", " Slovenia", " Spain", " Sweden",
    " United Kingdom of Great Britain"};
// clang-format on

bool needsConsent(std::string_view label);

inline constexpr float kSplashSeconds = 4;
inline constexpr float kConsentFadeSeconds = 3;

class splashMove : public platform::Component {
 public:
  void Awake() override;
  void Go1();
};

class gdprSystem : public platform::Component {
 public:
  platform::Obj KUNI;    // the chosen country's label
  platform::Obj TANK;    // shown once the step is complete
  platform::Obj APPEND;  // the quit panel
  platform::Obj GDAD;    // the consent panel

  void Awake() override;
  void Selectbutton();
  void YesButton();
  void NoButton();
  void AppYes();
  void AppNo();
  void PrivacyPolicyPUSH();
  void Save();
};

// The consent scene's country list: pages of country buttons, one shown at a time. A
// button passes its country's name; the label gets it with one leading space.
class CountryPicker : public platform::Component {
 public:
  platform::Obj label;
  std::vector<platform::Obj> pages;
  platform::Obj pageNumber;  // "2 / 5"

  void Awake() override;
  void Choose(const std::string& country);
  void NextPage();
  void PreviousPage();
  int page() const { return page_; }

 private:
  void show(int page);
  void highlight(const std::string& country);
  int page_ = 0;
  platform::Obj chosenRow_;
  platform::Color chosenRowColour_;  // its own colour, given back when another is chosen
};

// The chosen country's row in the list.
inline constexpr platform::Color kChosenRowColour{0.25f, 0.75f, 0.35f, 1};

void registerStartTypes(platform::TypeRegistry& registry);

}  // namespace screens
