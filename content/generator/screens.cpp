// The screens around the rooms: splash, consent, game select, the room titles and endings,
// the all-clear screen, and the menu windows every room scene carries.
#include <algorithm>
#include <cstdio>

#include "content/generator/gen.h"
#include "content/generator/map.h"
#include "core/names.h"
#include "core/flag_store.h"
#include "screens/common.h"
#include "screens/ending.h"
#include "screens/game_select.h"
#include "screens/room_windows.h"
#include "screens/start.h"
#include "screens/title.h"
#include "screens/widgets.h"

namespace gen {

namespace {

constexpr Rgb kOverlay{0.75f, 0.15f, 0.15f};
constexpr Rgb kCover{0.05f, 0.05f, 0.07f};
constexpr Rgb kWindow{0.17f, 0.19f, 0.24f};
constexpr Rgb kLink{0.30f, 0.50f, 0.80f};


// The object carries words but no image, so whatever it lies on shows round the letters. Its
// position, like every position here, is the centre of its box relative to the parent's centre,
// with y growing upwards.
json label(const std::string& name, float x, float y, float w, float h, const std::string& s,
           int size = 44) {
  json o = object(name, x, y, w, h);
  text(o, s, size);
  return o;
}

// The name given here is the first part of every path into the screen, so "Consent/KUNI" in a
// field or a call stops matching if either the root or the child is renamed.
json screen(const std::string& name) {
  json o = object(name, 0, 0, kCanvasWidth, kCanvasHeight);
  image(o, colour::kBackground);
  return o;
}

// Shown by the network check while there is no connection; it covers only the top band.
json networkOverlay() {
  // At y 880 and 160 high, the band runs from 800 to 960 above the centre. It starts inactive, and
  // each scene that uses it gives its path to a component as the NetworkWindow field.
  json o = object("NetworkWindow", 0, 880, kCanvasWidth, 160);
  image(o, kOverlay);
  text(o, "No network connection", 44);
  return inactive(o);
}

// A cover over the foot of the screen, lifted when its timer runs out. It takes the presses
// there meanwhile and looks like the screen under it: it has nothing to say.
json cover() {
  // The strip spans y -960 to -780. On the game select the Privacy and Video buttons end at -755,
  // so they stay pressable while it is there. Unlike the network overlay it starts active.
  json o = object("KAKUSI", 0, -870, kCanvasWidth, 180);
  image(o, colour::kBackground);
  return o;
}

// The root a scene's ad components sit on; it comes after every other root, so the covers
// they show are drawn over everything.
json adsRoot() { return object("Ads"); }

// It starts inactive, so the component that is given its path has to show it. With no words it is
// a plain sheet of colour, as the title's KURO is.
json fullCover(const std::string& name, Rgb c, const std::string& words = "") {
  json o = object(name, 0, 0, kCanvasWidth, kCanvasHeight);
  image(o, c);
  if (!words.empty()) text(o, words, 44);
  return inactive(o);
}

// The panel is built where it rests while closed, and only x and y of that place are used. It
// stays active, so a caller that puts it at the centre must make it inactive itself, while one
// parked at a closed position can leave it as it is. A body fills y 150 to 610, so buttons go
// below that; without one, as in the menu, they may start higher.
json windowPanel(const std::string& name, platform::Vec3 closed, const std::string& heading,
                 const std::string& body) {
  json w = object(name, closed.x, closed.y, kCanvasWidth, kCanvasHeight);
  image(w, kWindow);
  child(w, label("Heading", 0, 700, 960, 120, heading, 64));
  if (!body.empty()) child(w, label("Body", 0, 380, 900, 460, body, 42));
  return w;
}

// ---- splash and consent

json splash() {
  json objects = json::array();
  addSingletons(objects);
  json s = screen("Splash");
  component(s, "splashMove");
  child(s, label("Title", 0, 120, 960, 200, "Escape Pack", 96));
  child(s, label("Subtitle", 0, -60, 960, 100, "fourteen rooms to escape", 44));
  objects.push_back(s);
  return scene(std::move(objects),
               "Loads the global store, then goes on to consent or game select.");
}

// Merges the countries listed for consent with the others into one alphabetical list for the
// picker. Nothing removes duplicates, so a country belongs in one of the two lists only, or it
// gets two buttons.
std::vector<std::string> countries() {
  std::vector<std::string> all;
  // The first character of each listed entry is dropped and the rest is the name shown. An entry
  // must have at least that one character, since substr(1) throws on an empty view.
  for (std::string_view listed : screens::kConsentCountries) all.emplace_back(listed.substr(1));
  for (const char* other : {"Argentina",
                            "Australia",
                            "Brazil",
                            "Canada",
                            "Chile",
                            "China",
                            "Colombia",
                            "Egypt",
                            "India",
                            "Indonesia",
                            "Israel",
                            "Japan",
                            "Kenya",
                            "Malaysia",
                            "Mexico",
                            "New Zealand",
                            "Nigeria",
                            "Peru",
                            "Philippines",
                            "Saudi Arabia",
                            "Serbia",
                            "Singapore",
                            "South Africa",
                            "South Korea",
                            "Switzerland",
                            "Taiwan",
                            "Thailand",
                            "Turkey",
                            "Ukraine",
                            "United Arab Emirates",
                            "United States of America",
                            "Vietnam"})
    all.emplace_back(other);
  std::sort(all.begin(), all.end());
  // Added after the sort so that it closes the list; sorted in, it would land between Nigeria and
  // Peru.
  all.emplace_back("Other country");
  return all;
}

// A page of countries in two columns, read down the left one first.
constexpr int kCountriesPerPage = 12;
// The position arithmetic splits a page into two equal columns of this many rows, so the number of
// countries per page has to stay even.
constexpr int kCountryRows = kCountriesPerPage / 2;
// The pitch of the grid, not the size of a button: each button is made 12 lower and 14 narrower,
// which leaves the gaps between them.
constexpr float kCountryRow = 140, kCountryColumn = 464;

// Builds all the pages up front as children of one list, each in the same place, with only the
// first active. Turning a page is then a matter of showing one and hiding another, which is left
// to the CountryPicker component through the paths collected here.
json countryPicker() {
  json list = object("Countries", 0, 170, 960, kCountryRows * kCountryRow + 20);
  image(list, colour::kPanel);
  std::vector<std::string> names = countries();
  std::vector<std::string> pages;
  for (std::size_t first = 0; first < names.size(); first += kCountriesPerPage) {
    std::string page = "Page" + std::to_string(pages.size() + 1);
    json p = object(page);
    // The upper bound is cut at the end of the list, so the last page may be short. Its left
    // column still fills first.
    for (std::size_t i = first; i < std::min(names.size(), first + kCountriesPerPage); ++i) {
      // For the eighth name of a page, i - first is 7: the row is 7 % 6 = 1 and, as 7 is not below
      // 6, the column is the right one, so x is 232 and y is 350 - 140 = 210. The rows run from
      // 350 down to -350, centred on the list.
      const auto row = static_cast<float>((i - first) % kCountryRows);
      const float x = (i - first) < kCountryRows ? -kCountryColumn / 2 : kCountryColumn / 2;
      const float y = (kCountryRows - 1) * kCountryRow / 2 - row * kCountryRow;
      // The country's name serves as the object's name, its caption and the argument passed to
      // Choose, so the three cannot drift apart.
      child(p, button(names[i], x, y, kCountryColumn - 14, kCountryRow - 12, names[i],
                      {call("Consent/Countries", "CountryPicker", "Choose", names[i])},
                      colour::kQuiet));
    }
    // The page's own path is added to the list only further down, so the list is empty just for
    // the first page. Adding the path before this check would hide that page as well.
    if (!pages.empty()) inactive(p);
    child(list, p);
    // The paths are kept in reading order, which is the order of the page numbers.
    pages.push_back("Consent/Countries/" + page);
  }
  // Half the list's height, 860 / 2 = 430, plus 70 puts the row of page buttons at -500 from the
  // list's centre. That is -330 on the screen, between the list and the line with the chosen
  // country.
  float below = -(kCountryRows * kCountryRow + 20) / 2 - 70;
  child(list, button("Previous", -330, below, 280, 110, "< previous",
                     {call("Consent/Countries", "CountryPicker", "PreviousPage")}));
  child(list, label("PageNumber", 0, below, 300, 100, "1 / " + std::to_string(pages.size())));
  child(list, button("Next", 330, below, 280, 110, "next >",
                     {call("Consent/Countries", "CountryPicker", "NextPage")}));
  // The component sits on the list itself, which is why the buttons above call
  // "Consent/Countries". Its label field points outside the list at KUNI, the same object the
  // consent component is given, so the two share the chosen country through it.
  component(list, "CountryPicker",
            {{"label", "Consent/KUNI"},
             {"pages", pages},
             {"pageNumber", "Consent/Countries/PageNumber"}});
  return list;
}

// One root holds the country form and, inactive over it, the panels GDAD, APPEND and TANK. The
// buttons of all of them call the one gdprSystem on the root, so the flow from country to consent
// or quitting stays in a single component.
json gdpr() {
  json objects = json::array();
  addSingletons(objects);
  auto op = [](const std::string& operation) { return call("Consent", "gdprSystem", operation); };

  json c = screen("Consent");
  // The fields are paths to children added below. Each of those must keep the name used here, as
  // nothing else ties the two together.
  component(c, "gdprSystem",
            {{"KUNI", "Consent/KUNI"},
             {"TANK", "Consent/TANK"},
             {"APPEND", "Consent/APPEND"},
             {"GDAD", "Consent/GDAD"}});
  child(c, label("Heading", 0, 860, 960, 100, "Where do you play from?", 56));
  child(c, countryPicker());
  child(c, label("Chosen", -330, -570, 280, 90, "Country:", 44));
  json kuni = object("KUNI", 150, -570, 640, 90);
  image(kuni, colour::kPanel);
  text(kuni, "", 44);
  child(c, kuni);
  child(c, button("Select", 0, -700, 600, 120, "OK", {op("Selectbutton")}));
  child(c,
        button("Privacy", 0, -860, 600, 110, "Privacy policy", {op("PrivacyPolicyPUSH")}, kLink));

  // Placed at the centre rather than parked off to a side, so being inactive is the only thing
  // that keeps it off the form.
  json gdad = windowPanel("GDAD", {0, 0, 0}, "Your consent",
                          "This game shows ads. In your country we may only show them after you "
                          "agree; they will not be personalised. Agree and continue?");
  child(gdad, button("Yes", -240, -200, 400, 140, "Agree", {op("YesButton")}));
  child(gdad, button("No", 240, -200, 400, 140, "Disagree", {op("NoButton")}, colour::kQuiet));
  child(gdad,
        button("Privacy", 0, -420, 600, 110, "Privacy policy", {op("PrivacyPolicyPUSH")}, kLink));
  child(c, inactive(gdad));

  // Added after the consent panel and so drawn over it, which lets the quit question appear while
  // the other panel is still showing.
  json append = windowPanel("APPEND", {0, 0, 0}, "Quit?",
                            "Without your agreement the game cannot go on. Quit the app?");
  child(append, button("Yes", -240, -200, 400, 140, "Quit", {op("AppYes")}));
  child(append, button("No", 240, -200, 400, 140, "Back", {op("AppNo")}, colour::kQuiet));
  child(c, inactive(append));

  json tank = object("TANK", 0, 0, 900, 300);
  image(tank, colour::kMark);
  text(tank, "Thank you!", 72);
  child(c, inactive(tank));

  objects.push_back(c);
  // No button reaches gdprSystem.Save: consent is stored only by its own steps.
  return scene(std::move(objects),
               "Consent: the country check, the consent panel and the quit panel.");
}

// ---- game select

json game() {
  json objects = json::array();
  addSingletons(objects);
  auto op = [](const std::string& operation) { return call("Home", "GameSelect", operation); };

  json home = screen("Home");
  // Only the fixed fields are set here; the loop below adds one CLEAR field per room. The
  // component that takes them is therefore attached after the loop, with the map complete.
  json fields = {
      {"END", "Home/END"}, {"NetworkWindow", "Home/NetworkWindow"}, {"KAKUSI", "Home/KAKUSI"}};
  child(home, label("Heading", 0, 760, 960, 120, "Choose a room", 64));
  json rooms = object("RoomButtons");
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room) {
    // Counted from zero, so that even numbers go to the left column and odd ones to the right
    // whatever the first room's number is.
    int i = room - core::kFirstRoom;
    float x = i % 2 ? 250 : -250;
    // The integer division gives two rooms the same row: i = 4 and i = 5 both make 580 - 2 * 180 =
    // 220. With fourteen rooms the last row is at -500, and its buttons end at -575, above the
    // pair at -700.
    float y = 580 - static_cast<float>(i / 2) * 180;
    // The object's name and the operation both use the two-digit number, so each room needs its
    // own GameNo operation in the GameSelect component.
    json b = button("Room" + core::twoDigits(room), x, y, 460, 150, "Room " + std::to_string(room),
                    {op("GameNo" + core::twoDigits(room))});
    // The mark fits inside the button's lower right corner: x 80 to 220 of 230, y -70 to -20 of
    // -75. It is a child of the button and starts hidden.
    json mark = object("Clear", 150, -45, 140, 50);
    image(mark, colour::kMark);
    text(mark, "CLEAR", 30);
    child(b, inactive(mark));
    child(rooms, b);
    // The field's key takes the plain room number while the path takes the two-digit one, as the
    // button's name does. Mixing the two up would leave the field pointing at nothing.
    fields["CLEAR" + std::to_string(room)] = "Home/RoomButtons/Room" + core::twoDigits(room) + "/Clear";
  }
  child(home, rooms);
  child(home, button("Privacy", -250, -700, 460, 110, "Privacy policy", {op("PrivacyPolicyPUSH")},
                     kLink));
  // This button calls a component on another root, the Ads object built at the end of this
  // function, so it depends on that root's name and on VideoAdButton being attached there.
  child(home, button("Video", 250, -700, 460, 110, "Watch a video",
                     {call("Ads", "VideoAdButton", "MoviePlay")}));
  child(home, cover());

  // Added after the room buttons and the foot cover, so when shown it is drawn over both.
  json end = windowPanel("END", {0, 0, 0}, "Every room escaped!",
                         "You cleared all fourteen rooms. One more screen is waiting for you.");
  child(end, button("AllEND", 0, -100, 600, 140, "Go on", {op("AllEND")}));
  child(end, button("ENDclose", 0, -300, 600, 120, "Close", {op("ENDclose")}, colour::kQuiet));
  child(home, inactive(end));
  // The overlay's lamp blinks while offline.
  json network = networkOverlay();
  // As a child of the overlay the lamp is seen only while the overlay is, and needs no hiding of
  // its own.
  json lamp = object("on1", -450, 0, 60, 60);
  image(lamp, colour::kFrame);
  child(network, lamp);
  child(home, network);
  component(home, "GameSelect", fields);
  // After the game select, whose network check sets the flag it reads in the same frame.
  component(home, "NowNetwork");
  objects.push_back(home);

  // Parked off the canvas; Android's back key brings it in.
  json quit = object("QuitDialog");
  // The component is on the root and not on the panel, which is only its child; the panel is
  // hidden by its position alone and is not made inactive.
  component(quit, "Daiarogu", {{"End1", "QuitDialog/End1"}});
  json panel = object("End1", screens::kQuitDialogParked.x, 0, 900, 600);
  image(panel, kWindow);
  child(panel, label("Question", 0, 150, 800, 120, "Quit the game?", 56));
  child(panel,
        button("Yes", -200, -120, 340, 140, "Quit", {call("QuitDialog", "Daiarogu", "PushYes")}));
  child(panel, button("No", 200, -120, 340, 140, "Stay", {call("QuitDialog", "Daiarogu", "PushNo")},
                      colour::kQuiet));
  child(quit, panel);
  objects.push_back(quit);

  // The first scene after the consent step: the ad service starts here.
  json ads = adsRoot();
  component(ads, "AdReset");
  component(ads, "BottomBanner");
  component(ads, "ResumeInterstitial", {{"Load1", "Ads/Load1"}});
  component(ads, "VideoAdButton");
  // Its name must match the Load1 field of ResumeInterstitial above. Since the Ads root is pushed
  // last, the cover also lies over the quit dialog.
  child(ads, fullCover("Load1", kCover, "Now loading"));
  objects.push_back(ads);
  return scene(std::move(objects), "Game select: the rooms with their cleared marks.");
}

// ---- room titles and endings

json title(int room) {
  // The same layout serves every room; what differs is the component type, which is made from the
  // room's number and receives the presses of this screen's own buttons.
  json objects = json::array();
  addSingletons(objects);
  std::string type = screens::movesTitleTypeName(room);
  auto op = [&](const std::string& operation) { return call("Title", type, operation); };
  json t = screen("Title");
  component(t, type, {{"NetworkWindow", "Title/NetworkWindow"}, {"KAKUSI", "Title/KAKUSI"}});
  child(t, label("Heading", 0, 500, 960, 200, "Room " + std::to_string(room), 96));
  // New game and Continue both list this ad call ahead of their own operation. Back does not have
  // it, so returning to game select goes without the opening ad.
  auto opening = call("Ads", "OpeningInterstitial", "LoadTo");
  child(t, button("NewGame", 0, 100, 600, 140, "New game", {opening, op("NewScene")}));
  child(t, button("Continue", 0, -80, 600, 140, "Continue", {opening, op("LoadScene")}));
  child(t, button("Back", 0, -260, 600, 120, "Back", {op("GameSceneback")}, colour::kQuiet));
  child(t, cover());
  child(t, networkOverlay());
  objects.push_back(t);
  json ads = adsRoot();
  component(ads, "TopBanner");
  component(ads, "OpeningInterstitial", {{"KURO", "Ads/KURO"}});
  // No words are given, so this is a plain dark sheet. It lies under Ads, where the KURO field
  // looks for it.
  child(ads, fullCover("KURO", colour::kDark));
  objects.push_back(ads);
  return scene(std::move(objects), "Title of room " + std::to_string(room) + ".");
}

// An ending's ads: the banner at the foot and the interstitial on the way back to game
// select, which the "Choose a room" button takes.
json endingAds() {
  // The calls made by adTitle and hideEndingBanner name these two components on the Ads root, so a
  // scene using either call must also push this root.
  json ads = adsRoot();
  component(ads, "BottomBanner");
  component(ads, "EndingInterstitial");
  return ads;
}
json adTitle() { return call("Ads", "EndingInterstitial", "AdTitle"); }

// Leaving an ending takes its banner away first, so it does not hang over the fade. Room 12's
// ending waits for the room's escape condition: reached without the escape (a scene started
// by name), it keeps its banner.
json hideEndingBanner(int room) {
  return call("Ads", "BottomBanner", room == 12 ? "FooterHideNo12" : "FooterHide");
}

// The path and type must name the object the buttons are added to and the component it carries,
// and that component must offer OnFollow, OnReview and GamesApp. The three buttons take y 180 down
// to -240, which leaves the space below to the caller's own ways out.
void addEndingButtons(json& screenObject, const std::string& path, const std::string& type) {
  auto op = [&](const std::string& operation) { return call(path, type, operation); };
  child(screenObject, button("Follow", 0, 120, 600, 120, "Follow us", {op("OnFollow")}, kLink));
  child(screenObject,
        button("Review", 0, -30, 600, 120, "Review this game", {op("OnReview")}, kLink));
  child(screenObject,
        button("MoreGames", 0, -180, 600, 120, "More games", {op("GamesApp")}, kLink));
}

// A room's ending screen: its music, the heading, the links, the way back to its title or to
// the game-select screen.
json endingScreen(int room, const std::vector<std::string>& heading, const std::string& description) {
  // The heading needs at least one entry, since the first is read unchecked; a second one adds a
  // smaller line under it. The room number picks the component, the music, the title button's
  // words and the banner call, so screens built for the same room differ in their texts alone.
  json objects = json::array();
  addSingletons(objects);
  std::string type = screens::moveEndTypeName(room);
  json e = screen("Ending");
  json music = object("Music");
  audio(music, "ending" + core::twoDigits(room), true, 0.8f);
  child(e, music);
  component(e, type, {{"NetworkWindow", "Ending/NetworkWindow"}, {"EndBGM", "Ending/Music"}});
  child(e, label("Heading", 0, 520, 960, 260, heading[0], 80));
  if (heading.size() > 1) child(e, label("Which", 0, 340, 960, 120, heading[1], 48));
  addEndingButtons(e, "Ending", type);
  // Both ways out share this call, listed after the one that leaves, so neither can miss the room
  // 12 case.
  const json hide = hideEndingBanner(room);
  child(e, button("Title", 0, -400, 600, 130, "Room " + std::to_string(room) + " title",
                  {call("Ending", type, "OnTitle"), hide}));
  // Only this way out goes through the interstitial; the title button above uses the ending
  // component's own OnTitle.
  child(e, button("GameSelect", 0, -560, 600, 130, "Choose a room", {adTitle(), hide}));
  child(e, networkOverlay());
  objects.push_back(e);
  objects.push_back(endingAds());
  return scene(std::move(objects), description);
}

json ending(int room) {
  return endingScreen(room, {"You escaped room " + std::to_string(room) + "!"},
                      "Ending of room " + std::to_string(room) + ".");
}

// Room 13's other ways out: the player leaves without escaping and the room is not marked.
json leftWithoutEscaping(int ending) {
  // Room 13 is passed on, so these screens carry the same component, music and title button as its
  // real ending.
  return endingScreen(13, {"You left room 13 without escaping it.",
                           "Ending " + std::to_string(ending) + " of 3: the room is not cleared."},
                      "Room 13 left without escaping it, ending " + std::to_string(ending) + ".");
}

// Built apart from the room endings because it belongs to no room: it has no title button and no
// music object, and takes the plain FooterHide since the room 12 exception cannot apply.
json allEnding() {
  json objects = json::array();
  addSingletons(objects);
  json e = screen("AllClear");
  component(e, "MoveEndALL", {{"NetworkWindow", "AllClear/NetworkWindow"}});
  child(e, label("Heading", 0, 520, 960, 300, "All fourteen rooms escaped. Thank you for playing!",
                 72));
  addEndingButtons(e, "AllClear", "MoveEndALL");
  child(e, button("GameSelect", 0, -480, 600, 130, "Choose a room",
                  {adTitle(), call("Ads", "BottomBanner", "FooterHide")}));
  child(e, networkOverlay());
  objects.push_back(e);
  objects.push_back(endingAds());
  return scene(std::move(objects), "The all-clear screen.");
}

}  // namespace

// Appends one Windows root to a room scene's objects. Every window is built once, parked at its
// closed position and left active, and the room's window component gets their paths; the buttons
// inside only call its operations. It must be pushed after the room's own objects, or they would
// be drawn over the windows.
void addRoomWindows(json& objects, int room) {
  std::string type = screens::movesWindowTypeName(room);
  auto op = [&](const std::string& operation) { return call("Windows", type, operation); };
  const std::string roomName = "Room " + std::to_string(room);

  json w = object("Windows");
  // The fields lead to the panels built below, so renaming a panel there means changing its path
  // here. Saved is the one nested deeper, inside the menu.
  component(w, type,
            {{"storywindow", "Windows/Story"},
             {"seikou", "Windows/Menu/Saved"},
             {"Howto", "Windows/Howto"},
             {"Menuwindow", "Windows/Menu"},
             {"NetworkWindow", "Windows/NetworkWindow"},
             {"SNSwindow", "Windows/SNS"},
             {"HINTwindow", "Windows/Hint"},
             {"TITLEBACKWINDOW", "Windows/TitleBack"}});
  // The return dialog's panel is the back-to-title window itself.
  component(w, "TitleDaiarogu", {{"Title1", "Windows/TitleBack"}});
  // Share gets the menu's path too, the same panel the window component handles.
  component(w, "Share", {{"Menuwindow", "Windows/Menu"}});

  // Below the band the no-connection overlay takes, so the menu stays reachable offline.
  child(w, button("MenuButton", kMenuSpot.x, kViewY + kMenuSpot.y, kMenuSpot.w, kMenuSpot.h, "Menu",
                  {op("MenuOpen")}));

  // Drawing order: the menu under the windows it opens, the first-visit windows above
  // everything but the network overlay; the story on top so it is read first.
  json menu = windowPanel("Menu", screens::kMenuClosed, "Menu", "");
  child(menu, button("Save", 0, 460, 600, 130, "Save", {op("Save")}));
  // The note fits the gap between the buttons, y 290 to 370: Save ends at 395 and How to play
  // starts at 235. It is inactive until shown through the seikou field.
  json saved = object("Saved", 0, 330, 400, 80);
  image(saved, colour::kMark);
  text(saved, "Saved", 44);
  child(menu, inactive(saved));
  child(menu, button("Howto", 0, 170, 600, 130, "How to play", {op("OpenHowtoplay")}));
  child(menu, button("Hint", 0, 10, 600, 130, "Hints", {op("HintOpen")}));
  child(menu, button("SNS", 0, -150, 600, 130, "Follow us", {op("SNSOpen")}));
  child(menu, button("TitleBack", 0, -310, 600, 130, "Back to title", {op("TitleBackOpen")}));
  // Unlike its neighbours this button goes to the Share component, which sits on the same Windows
  // root.
  child(menu, button("Share", 0, -470, 600, 130, "Share a screenshot",
                     {call("Windows", "Share", "GoShare")}));
  child(menu, button("Close", 0, -660, 600, 120, "Close", {op("MenuClose")}, colour::kQuiet));
  child(w, menu);

  json sns = windowPanel("SNS", screens::kSnsClosed, "Follow us", "");
  child(sns, button("Feed", 0, 400, 600, 130, "Social feed", {op("FollowTwitter")}, kLink));
  child(sns, button("Page", 0, 240, 600, 130, "Social page", {op("FollowFacebook")}, kLink));
  child(sns, button("Channel", 0, 80, 600, 130, "Video channel", {op("FollowYouTube")}, kLink));
  child(sns, button("MoreGames", 0, -80, 600, 130, "More games", {op("GamesApp")}, kLink));
  child(sns, button("Close", 0, -520, 600, 120, "Close", {op("SNSClose")}, colour::kQuiet));
  child(w, sns);

  json hint = windowPanel("Hint", screens::kHintClosed, "Hints for " + roomName,
                          "Stuck? Ask other players or watch the hint video.");
  child(hint, button("Forum", 0, 40, 600, 130, "Hint forum", {op("OnBBSgoto")}, kLink));
  child(hint, button("Video", 0, -120, 600, 130, "Hint video", {op("HintYoutube")}, kLink));
  child(hint, button("Close", 0, -520, 600, 120, "Close", {op("HintClose")}, colour::kQuiet));
  child(w, hint);

  json back = windowPanel("TitleBack", screens::kTitleBackClosed, "Back to the title?",
                          "Progress since your last save will be lost.");
  // Yes and No go to different components. Leaving is an operation of TitleDaiarogu whose name
  // depends on the room, while staying only closes the window through the room's window component.
  child(back, button("Yes", -240, -100, 400, 140, "Back to title",
                     {call("Windows", "TitleDaiarogu", screens::moveTitleOpName(room))}));
  child(back, button("No", 240, -100, 400, 140, "Stay", {op("TitleBackClose")}, colour::kQuiet));
  child(w, back);

  json howto = windowPanel("Howto", screens::kHowtoClosed, "How to play",
                           "Tap around the room to look closer and to move on. What you pick up "
                           "goes into the bar below: tap an item to select it, then tap where it "
                           "should be used. The menu saves your progress and has hints.");
  child(howto, button("Close", 0, -520, 600, 120, "Close", {op("CloseHowtoplay")}, colour::kQuiet));
  child(w, howto);

  // Last of the windows, so it lies over the how-to panel when both are open. Its button reads
  // "Start" but does no more than call CloseStory.
  json story = windowPanel("Story", screens::kStoryClosed, roomName,
                           "You wake up in a locked room. Look around, find what you need and "
                           "get out.");
  child(story, button("Close", 0, -520, 600, 120, "Start", {op("CloseStory")}));
  child(w, story);

  // Added after all the windows, so the no-connection band stays visible over whichever is open.
  child(w, networkOverlay());
  objects.push_back(w);
}

// The cover starts active, so a scene opens with it already up. It has to be the last thing
// pushed, as the room scenes do, or later objects would show through on top.
void addLoadingCover(json& objects) {
  json c = object("NowLoading", 0, 0, kCanvasWidth, kCanvasHeight);
  image(c, kCover);
  component(c, "nowload", {{"Del_time", screens::kLoadingCoverSeconds}});
  // A quick blink, so it is seen within the cover's short time.
  component(c, "Tenmetsu", {{"interval", 0.25}});
  component(c, "FillImageScript", {{"image", "NowLoading/Bar/Fill"}});
  json icon = object("Icon", 0, 150, 160, 160);
  image(icon, colour::kButton);
  component(icon, "load_icon");
  child(c, icon);
  json bar = object("Bar", 0, -100, 600, 40);
  image(bar, colour::kQuiet);
  // The fill has the bar's full size; how much of it is seen comes from the fill amount set below,
  // 0.8 of 600 being 480 at the start. FillImageScript reaches it by the path given above.
  json fill = object("Fill", 0, 0, 600, 40);
  image(fill, colour::kMark);
  // Started well along, so the bar is full about when the cover lifts.
  fill["image"]["fill"] = 0.8;
  child(bar, fill);
  child(c, bar);
  // The lamp spans x -188 to -152 and the label's box begins at -140, so the two sit side by side
  // without touching.
  json lamp = object("BATT", -170, -200, 36, 36);
  image(lamp, colour::kFrame);
  child(c, lamp);
  child(c, label("Label", 40, -200, 360, 60, "Now loading", 40));
  objects.push_back(c);
}

// Adds every scene that is not a room itself: the single screens once, a title and an ending per
// room, then room 13's extra endings. The scene names come from the same helpers and constants the
// screens code declares, so both sides agree on them.
void buildScreens(Sink& sink) {
  sink.add("splash", splash());
  sink.add(screens::kConsentScene, gdpr());
  sink.add(screens::kGameScene, game());
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room) {
    sink.add(screens::titleScene(room), title(room));
    sink.add(screens::endingScene(room), ending(room));
  }
  sink.add(screens::kAllEndingScene, allEnding());
  // These three are named by the number of the ending, not of a room; all of them belong to room
  // 13.
  for (int ending = 1; ending <= 3; ++ending) sink.add("ending" + std::to_string(ending), leftWithoutEscaping(ending));
}

}  // namespace gen
