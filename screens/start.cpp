/*
 * Takes the player from the splash through the consent step to game select. The splash loads the
 * global flags and later uses them to choose the next scene. On the consent screen CountryPicker
 * writes the chosen country into a label, and gdprSystem compares that text with the consent list,
 * so the leading space must stay the same in both. Accepted choices are saved before the fade to
 * game select begins.
 */
#include "screens/start.h"

#include <algorithm>

#include "core/flag_store.h"
#include "platform/services.h"
#include "screens/common.h"

namespace screens {

bool needsConsent(std::string_view label) {
  return std::find(kConsentCountries.begin(), kConsentCountries.end(), label) !=
         kConsentCountries.end();
}

// ---- splash

void splashMove::Awake() {
  // The load has to come before the timed Go1, which reads the consent flag to decide whether the
  // consent scene is needed.
  core::globalStore().LoadFlags();
  Invoke("Go1", kSplashSeconds);
}

void splashMove::Go1() {
  platform::fadeToScene(core::globalFlag(core::ConsentDoneFlag) ? kGameScene : kConsentScene, 0);
}

// ---- consent

void gdprSystem::Awake() { core::setGlobalFlag(core::VideoAdFlag, false); }

// A listed country only opens the consent panel, and YesButton finishes the step; any other label
// finishes it here.
void gdprSystem::Selectbutton() {
  if (needsConsent(KUNI.text().text)) {
    // In memory only: a player who quits before accepting is asked again at the next start.
    core::setGlobalFlag(core::ConsentDoneFlag, true);
    GDAD.setActive(true);
    return;
  }
  TANK.setActive(true);
  core::setGlobalFlag(core::ConsentDoneFlag, true);
  // Saved after the flag is set and before the scene change, so that the next start goes straight
  // to game select.
  Save();
  platform::fadeToScene(kGameScene, kConsentFadeSeconds);
}

// The consent flag is already set in memory by Selectbutton, so this Save stores it together with
// the advertising choice.
void gdprSystem::YesButton() {
  core::setGlobalFlag(core::NonPersonalisedAdsFlag, true);
  TANK.setActive(true);
  Save();
  platform::fadeToScene(kGameScene, kConsentFadeSeconds);
}

void gdprSystem::NoButton() { APPEND.setActive(true); }
void gdprSystem::AppYes() { platform::device().quit(); }
void gdprSystem::AppNo() { APPEND.setActive(false); }
void gdprSystem::PrivacyPolicyPUSH() { openPrivacyPolicy(); }
void gdprSystem::Save() { core::globalStore().SaveFlags(); }

// ---- country picker

void CountryPicker::Awake() { show(0); }

// Replaces leading spaces, however many, with exactly one: "France" and "  France" both give "
// France". An empty or all-space name gives a single space, which no consent entry matches.
void CountryPicker::Choose(const std::string& country) {
  std::size_t start = country.find_first_not_of(' ');
  std::string chosen = " ";
  if (start != std::string::npos) chosen.append(country, start, std::string::npos);
  label.text().text = chosen;
  // The row is looked up by the name as passed in, not by the label's text with its added space.
  highlight(country);
}

void CountryPicker::highlight(const std::string& country) {
  // The old row gets its colour back before the search, so choosing the same row twice does not
  // record the highlight as its own colour.
  if (chosenRow_.alive()) chosenRow_.image().color = chosenRowColour_;
  chosenRow_ = {};
  for (const platform::Obj& page : pages) {
    platform::Obj row = page.child(country);
    // A page without a usable row of that name is passed over; if none has one, no row stays
    // highlighted.
    if (!row.alive() || !row.hasImage()) continue;
    chosenRow_ = row;
    chosenRowColour_ = row.image().color;
    row.image().color = kChosenRowColour;
    return;
  }
}

void CountryPicker::NextPage() {
  if (!pages.empty()) show((page_ + 1) % static_cast<int>(pages.size()));
}

void CountryPicker::PreviousPage() {
  int n = static_cast<int>(pages.size());
  // Adding n keeps the remainder from going negative: from page 0 of 5, (0 + 5 - 1) % 5 gives 4,
  // the last page.
  if (n) show((page_ + n - 1) % n);
}

// The index counts from 0 and the display from 1, so index 1 of 5 pages reads "2 / 5". With no
// pages the number text is left alone.
void CountryPicker::show(int page) {
  page_ = page;
  for (std::size_t i = 0; i < pages.size(); ++i) pages[i].setActive(static_cast<int>(i) == page);
  if (!pages.empty())
    pageNumber.text().text =
        std::to_string(page + 1) + " / " + std::to_string(static_cast<int>(pages.size()));
}

void registerStartTypes(platform::TypeRegistry& registry) {
  using platform::Needs;
  using platform::TypeBuilder;
  registry.add(TypeBuilder<splashMove>("splashMove").op("Go1", &splashMove::Go1).build());

  registry.add(TypeBuilder<gdprSystem>("gdprSystem")
                                    .field("KUNI", &gdprSystem::KUNI, Needs::Text)
                                    .field("TANK", &gdprSystem::TANK)
                                    .field("APPEND", &gdprSystem::APPEND)
                                    .field("GDAD", &gdprSystem::GDAD)
                                    .op("Selectbutton", &gdprSystem::Selectbutton)
                                    .op("YesButton", &gdprSystem::YesButton)
                                    .op("NoButton", &gdprSystem::NoButton)
                                    .op("AppYes", &gdprSystem::AppYes)
                                    .op("AppNo", &gdprSystem::AppNo)
                                    .op("PrivacyPolicyPUSH", &gdprSystem::PrivacyPolicyPUSH)
                                    .op("Save", &gdprSystem::Save)
                                    .build());

  registry.add(TypeBuilder<CountryPicker>("CountryPicker")
                                    .field("label", &CountryPicker::label, Needs::Text)
                                    .field("pages", &CountryPicker::pages)
                                    .field("pageNumber", &CountryPicker::pageNumber, Needs::Text)
                                    .op("Choose", &CountryPicker::Choose)
                                    .op("NextPage", &CountryPicker::NextPage)
                                    .op("PreviousPage", &CountryPicker::PreviousPage)
                                    .build());
}

}  // namespace screens
