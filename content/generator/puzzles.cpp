// A room's puzzles in its scene: every lock with its dials and answer button, every
// animation with its trigger and props, and the prop refresher with the Kesi props.
#include "content/generator/gen.h"
#include "content/generator/map.h"
#include "puzzles/puzzles.h"
#include "rooms/data/room.h"

namespace gen {

namespace {

constexpr Rgb kLockPanel{0.30f, 0.26f, 0.22f};
constexpr Rgb kDial{0.92f, 0.90f, 0.82f};
constexpr Rgb kProp{0.55f, 0.45f, 0.25f};
constexpr Rgb kSafePart{0.45f, 0.48f, 0.52f};

std::string dialPicture(int value) { return std::to_string(value); }

// The child at a path of names under the scene's root objects, or a fault.
json& at(json& objects, const std::string& path) {
  json* level = &objects;
  json* found = nullptr;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    found = nullptr;
    for (json& o : *level)
      if (o.value("name", "") == name) found = &o;
    if (!found) throw std::runtime_error("generator: no object " + path);
    if (end == std::string::npos) break;
    if (!found->contains("children")) (*found)["children"] = json::array();
    level = &(*found)["children"];
    start = end + 1;
  }
  return *found;
}

// A piece's parts in a row of the row's width at height y of `into`, each captioned.
void addParts(json& into, float y, const std::vector<std::string>& names, const std::vector<std::string>& captions,
              Rgb colour) {
  const float step = kPartsWidth / static_cast<float>(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    json part = object(names[i], -kPartsWidth / 2 + step * (static_cast<float>(i) + 0.5f), y, step - 10, kPartsHeight);
    image(part, colour);
    text(part, i < captions.size() ? captions[i] : names[i], 28);
    child(into, part);
  }
}

// Where a piece's parts go: a row of their own where the map places them, else a row inside
// the piece (at height `inside`). Returns the path the parts lie under.
std::string placeParts(json& objects, json& piece, const std::string& piecePath, const std::string& name,
                       const std::optional<PartsRow>& place, float inside, const std::vector<std::string>& parts,
                       Rgb colour) {
  if (!place) {
    addParts(piece, inside, parts, {}, colour);
    return piecePath;
  }
  json row = object(name + "Parts", place->x, place->y, kPartsWidth, kPartsHeight);
  addParts(row, 0, parts, place->captions, colour);
  child(at(objects, place->parent), std::move(row));
  return place->parent + "/" + name + "Parts";
}

// A lock: a panel of dials in a row (two rows for more than six, so each stays a fingertip
// wide), the answer button under them. Every dial shows the picture of value 0 when the scene
// loads. A safe's four parts lie where its opening shows.
json lockPiece(json& objects, const puzzles::LockRow& row, const std::string& path, const std::optional<PartsRow>& parts) {
  const float width = kLockWidth, dialGap = 12;  // clear of the menu button
  const int rows = row.dials > 6 ? 2 : 1, perRow = (row.dials + rows - 1) / rows;
  const float dial = std::min(rows == 1 ? 150.0f : 108.0f, (width - 40) / static_cast<float>(perRow) - dialGap);
  const float firstRow = rows == 1 ? 40 : kLockHeight / 2 - 61 - dial / 2, answer = rows == 1 ? -120 : -150;
  json lock = object(row.name, 0, 0, width, kLockHeight);
  image(lock, kLockPanel);
  json caption = object("Caption", 0, 180, width, 50);
  text(caption, "a lock with " + std::to_string(row.dials) + " dials", 32);
  child(lock, caption);
  json fields = json::object();
  std::vector<std::string> buttons, pictures;
  for (int d = 1; d <= row.dials; ++d) {
    const int column = (d - 1) % perRow, line = (d - 1) / perRow;
    const int inLine = std::min(perRow, row.dials - line * perRow);
    const float x = (static_cast<float>(column) - static_cast<float>(inLine - 1) / 2) * (dial + dialGap);
    const float y = firstRow - static_cast<float>(line) * (dial + dialGap);
    json o = object("Dial" + std::to_string(d), x, y, dial, dial);
    image(o, kDial, dialPicture(0));
    onClick(o, {call(path, row.name, "PushBotton" + std::to_string(d))});
    child(lock, o);
    buttons.push_back(path + "/Dial" + std::to_string(d));
  }
  for (int v = 0; v < row.values; ++v) pictures.push_back(dialPicture(v));
  child(lock, button("Answer", 0, answer, 300, 110, "open", {call(path, row.name, "AnswerButton")}));
  if (row.result.kind == puzzles::Result::Kind::Safe) {
    std::vector<std::string> names;
    for (int k = 1; k <= puzzles::kSafeObjects; ++k) names.push_back("kinko" + std::to_string(k));
    const std::string under = placeParts(objects, lock, path, row.name, parts, 250, names, kSafePart);
    for (const std::string& n : names) fields[n] = under + "/" + n;
  }
  if (row.result.kind == puzzles::Result::Kind::Page)
    fields["PanelItems"] = "Items/PanelItems";
  else
    fields["PanelRooms"] = "Rooms/PanelRooms";
  fields["boxButton"] = buttons;
  fields["boxPicture"] = pictures;
  component(lock, row.name, fields);
  return lock;
}

// An animation: the button that triggers it, saying what it does; its props lie where its
// steps play.
json animationPiece(json& objects, const puzzles::Timeline& t, const std::string& path, const PuzzlePlace& place) {
  json anim = object(t.name, 0, 0, kTriggerWidth, kTriggerHeight);
  json fields = {{"PanelRooms", "Rooms/PanelRooms"}};
  const std::string under = placeParts(objects, anim, path, t.name, place.parts, 60, t.props, kProp);
  for (const std::string& p : t.props) fields[p] = under + "/" + p;
  for (const core::ObjectField& f : t.extraFields) {
    json extra = object(f.name);
    if (f.audio) audio(extra, f.clip, true);
    child(anim, extra);
    fields[f.name] = path + "/" + f.name;
  }
  const std::string words = place.caption.empty() ? "press" : place.caption;
  child(anim, button("Trigger", 0, 0, kTriggerWidth, kTriggerHeight, words, {call(path, t.name, t.trigger)}));
  component(anim, t.name, fields);
  return anim;
}

// A prop as the scene shows it before its rule acts: a show rule's props start hidden.
json propPiece(const std::string& name, const PuzzlePlace& place, bool startsHidden) {
  json prop = patch(name, place.look.value_or(PropLook{kPropWidth, kPropHeight, kProp, colour::kText, 26}),
                    place.caption.empty() ? name : place.caption);
  if (startsHidden) inactive(prop);
  return prop;
}

bool startsHidden(const core::ObjectRule& rule) {
  for (const core::ObjectRow& row : rule.rows)
    for (core::Look l : row.looks)
      if (l == core::Look::Hidden) return false;
  return true;
}

}  // namespace

void addPuzzles(json& objects, int room, const PuzzlePlaces& places) {
  const rooms::RoomData& data = rooms::roomData(room);
  auto place = [&](const std::string& piece, json o) -> std::string {
    PuzzlePlace where = places(piece);
    o["position"] = {where.x, where.y};
    child(at(objects, where.parent), std::move(o));
    return where.parent + "/" + piece;
  };
  for (const puzzles::LockRow& row : data.locks) {
    const PuzzlePlace where = places(row.name);
    place(row.name, lockPiece(objects, row, where.parent + "/" + row.name, where.parts));
  }
  for (const puzzles::Timeline& t : data.timelines) {
    const PuzzlePlace where = places(t.name);
    place(t.name, animationPiece(objects, t, where.parent + "/" + t.name, where));
  }
  // The refresher sits on an object of its own that nothing hides; its props lie in the views.
  json fields = json::object();
  for (const core::ObjectRule& rule : data.props)
    for (const std::string& name : rule.objects)
      fields[name] = place(name, propPiece(name, places(name), startsHidden(rule)));
  json refresher = object("Refresher");
  component(refresher, puzzles::propRefresherTypeName(room), fields);
  objects.push_back(refresher);
}

json puzzleScene(int room) {
  json objects = json::array();
  addSingletons(objects);
  json strips = object("Rooms");
  child(strips, object("PanelRooms"));
  objects.push_back(strips);
  json items = object("Items");
  child(items, object("PanelItems", core::kClosedCloseUp.x, 0));
  objects.push_back(items);
  objects.push_back(object("Puzzles"));
  addPuzzles(objects, room, [](const std::string&) { return PuzzlePlace{"Puzzles", 0, 0}; });
  return scene(std::move(objects), "The puzzles of room " + std::to_string(room) + " alone, for tests.");
}

}  // namespace gen
