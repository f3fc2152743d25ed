/*
 * Checks a room's map in two separate passes, each returning the first fault it meets or nullopt.
 * One takes a single view and compares rectangles and names. The other takes the whole map with
 * the room's data: it indexes where pieces and their parts are placed, replays each timeline's
 * steps over the set of views that may be showing, and asks whether the parts' view is in that
 * set. A set is needed because a condition may go either way. A separate helper reduces a press's
 * branches to the distinct groups of flags they set.
 */
#include "content/generator/sight.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "core/flag_store.h"

namespace gen {

namespace {

// Gives "view 37" for one view and "views 12, 37" for several, ascending because a std::set
// iterates in order. An empty set would leave nothing after the word; the sight check skips empty
// sets before calling this.
std::string listed(const std::set<int>& views) {
  std::string out;
  for (int v : views) out += (out.empty() ? "" : ", ") + std::to_string(v);
  return (views.size() == 1 ? "view " : "views ") + out;
}

// Walks steps from the views that may show before them: a step showing a view counts for
// the effects after it; a condition may go either way.
void walk(const core::Steps& steps, std::set<int>& current, const std::string& part, std::set<int>& touched,
          std::set<int>& all) {
  // `current` goes both ways: on entry the views that may show before the steps, on return those
  // that may show after them. `touched` and `all` only grow, so a caller can pass the same sets
  // through several walks.
  for (const core::Step& s : steps) {
    if (const auto* v = std::get_if<core::steps::View>(&s.what)) {
      // Replaces the whole set, so any doubt left by an earlier condition ends here.
      current = {v->view};
    } else if (const auto* h = std::get_if<core::steps::Hide>(&s.what)) {
      if (h->field == part) touched.insert(current.begin(), current.end());
    } else if (const auto* sh = std::get_if<core::steps::Show>(&s.what)) {
      if (sh->field == part) touched.insert(current.begin(), current.end());
    } else if (const auto* i = std::get_if<core::steps::If>(&s.what)) {
      // Each arm starts from its own copy, so a view shown in one cannot leak into the other; the
      // results are then joined. From {5}, a `then` that shows 7 and an empty `otherwise` leave
      // {5, 7}.
      std::set<int> then = current, otherwise = current;
      walk(i->then, then, part, touched, all);
      walk(i->otherwise, otherwise, part, touched, all);
      current = then;
      current.insert(otherwise.begin(), otherwise.end());
    }
    // Added after the step, so the views from before the first step are not recorded here;
    // viewsShownFor adds those itself ahead of each timed step.
    all.insert(current.begin(), current.end());
  }
}

// One rectangle to test. `x` and `y` are its centre, measured from the middle of the picture;
// `where` locates the entry in the map, and `what` names it in the message, also when a later
// entry covers it.
struct Drawn {
  MapRect rect;
  std::string where, what;
};

}  // namespace

std::vector<std::vector<int>> statesSetBy(const core::Operation& press) {
  std::vector<std::vector<int>> states;
  for (const core::Branch& b : press.branches) {
    std::vector<int> flags;
    for (const core::Step& s : b.steps)
      if (const auto* f = std::get_if<core::steps::SetFlag>(&s.what))
        if (!core::itemFlag(f->flag) && std::find(flags.begin(), flags.end(), f->flag) == flags.end())
          flags.push_back(f->flag);
    // Sorted so that the order of setting does not matter: a branch setting 12 then 4 and one
    // setting 4 then 12 both become {4, 12} and count as one state.
    std::sort(flags.begin(), flags.end());
    if (!flags.empty() && std::find(states.begin(), states.end(), flags) == states.end()) states.push_back(flags);
  }
  return states;
}

std::set<int> viewsShownFor(const puzzles::Timeline& timeline, int pieceView, const std::string& part) {
  std::set<int> first, all;
  std::vector<const puzzles::Timed*> steps;
  // Pointers into the timeline put the steps in time order without changing or copying them. The
  // sort is stable, so steps with the same `at` keep their listed order.
  for (const puzzles::Timed& t : timeline.steps) steps.push_back(&t);
  std::stable_sort(steps.begin(), steps.end(), [](const puzzles::Timed* a, const puzzles::Timed* b) { return a->at < b->at; });
  for (const puzzles::Cue& cue : timeline.cues) {
    if (!cue.requestsSteps) continue;
    // The first effect on the part is the one the player should see; a later one may set the
    // scene back for another run, wherever the player is then.
    std::set<int> current{pieceView}, touched;
    // The cue's immediate effects come before any timed step, and the views they leave carry over
    // into the first one.
    walk(cue.now, current, part, touched, all);
    for (const puzzles::Timed* t : steps) {
      // Tested only between timed steps: the one that first touches the part is still walked to
      // its end, so a second touch among the same effects counts too.
      if (!touched.empty()) break;
      all.insert(current.begin(), current.end());
      walk(t->effects, current, part, touched, all);
    }
    first.insert(touched.begin(), touched.end());
  }
  // One cue that touches the part is enough to drop `all`. With no cue that requests steps both
  // sets are empty, which sightFault takes as nothing to check.
  return first.empty() ? all : first;
}

// All parts of a safe share this one view. The result's kind is not looked at here, so pass only a
// row whose kind is Safe; sightFault ensures that by giving other locks no parts.
std::set<int> viewsShownFor(const puzzles::LockRow& safe) {
  // The sequence hides the parts one a second while the opening view shows, then moves on.
  return {safe.result.a};
}

std::optional<MapFault> drawnFault(const MapView& view, const std::string& controllerType) {
  // Where each lies on the view as it shows, in canvas units: placed at a point of the map,
  // drawn at its own size.
  std::vector<Drawn> drawn;
  for (std::size_t i = 0; i < view.pieces.size(); ++i) {
    const PiecePlace& p = view.pieces[i];
    // An empty caption marks a lock, which is drawn at another size than a trigger.
    const bool lock = p.caption.empty();
    drawn.push_back({{p.x, onScreen(p.y), lock ? kLockWidth : kTriggerWidth, lock ? kLockHeight : kTriggerHeight},
                     "pieces[" + std::to_string(i) + "]", (lock ? "lock " : "the trigger of ") + p.piece});
  }
  for (std::size_t i = 0; i < view.parts.size(); ++i) {
    const PartsPlace& p = view.parts[i];
    drawn.push_back({{p.x, onScreen(p.y), kPartsWidth, kPartsHeight}, "parts[" + std::to_string(i) + "]",
                     "the parts of " + p.of});
  }
  // What is laid over something names the caption or one spot of the view.
  auto overFault = [&](const std::string& where, const std::string& what,
                       const std::string& over) -> std::optional<MapFault> {
    // The caption needs no lookup, but it is still a place like any other: a second prop over it
    // is refused below.
    if (over == kOverCaption) return std::nullopt;
    const auto named = std::count_if(view.hotspots.begin(), view.hotspots.end(),
                                     [&](const Hotspot& h) { return callName(h, controllerType) == over; });
    if (named == 0) return MapFault{where, what + " lies over no spot of the view: none calls " + over};
    if (named > 1) return MapFault{where, what + " lies over " + over + ", which names more than one spot"};
    return std::nullopt;
  };
  std::map<std::string, std::string> laidOver;  // what a prop lies over, by the prop
  for (std::size_t i = 0; i < view.props.size(); ++i) {
    const PropPlace& p = view.props[i];
    const std::string where = "props[" + std::to_string(i) + "]";
    // Only free props join `drawn`. One laid over a spot has to cover it, so the rectangle checks
    // below would refuse it.
    if (p.over.empty()) {
      drawn.push_back({{p.x, onScreen(p.y), kPropWidth, kPropHeight}, where, "prop " + p.prop});
      continue;
    }
    if (auto f = overFault(where, "prop " + p.prop, p.over)) return f;
    for (const auto& [other, over] : laidOver)
      if (over == p.over) return MapFault{where, "prop " + p.prop + " lies over " + p.over + ", as prop " + other + " does"};
    laidOver[p.prop] = p.over;
  }
  // A look speaks for what it lies over only where no prop does: the two would cover each other.
  for (std::size_t i = 0; i < view.looks.size(); ++i) {
    const LookPlace& l = view.looks[i];
    const std::string where = "looks[" + std::to_string(i) + "]";
    if (auto f = overFault(where, "the look after " + l.after, l.over)) return f;
    for (const auto& [prop, over] : laidOver)
      if (over == l.over)
        return MapFault{where, "the look after " + l.after + " lies over " + l.over + ", as prop " + prop + " does"};
  }

  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& d = drawn[i];
    auto fault = [&](const std::string& what) { return MapFault{d.where, d.what + " " + what}; };
    // Centre distance plus half the size must stay within half the picture: a width of 200 at x =
    // -300 reaches 400 from the middle. Touching the edge exactly is allowed.
    if (std::abs(d.rect.x) + d.rect.w / 2 > kViewWidth / 2 || std::abs(d.rect.y) + d.rect.h / 2 > kViewScreenHeight / 2)
      return fault("reaches beyond the picture");
    if (overlaps(d.rect, kMenuSpot)) return fault("covers the menu button");
    if (overlaps(d.rect, kMusicSpot)) return fault("covers the music button");
    if (overlaps(d.rect, kCaptionSpot)) return fault("covers the view's caption");
    // A walking button's place is reserved only if the view has that way out; otherwise things may
    // be drawn there.
    if ((view.left && overlaps(d.rect, kLeftSpot)) || (view.right && overlaps(d.rect, kRightSpot)) ||
        (view.back && overlaps(d.rect, kBackSpot)))
      return fault("covers a walking button");
    for (const Hotspot& h : view.hotspots)
      if (overlaps(d.rect, onScreen(h.rect))) return fault("covers a spot a player presses");
    // Comparing with earlier entries only tests each pair once and puts the fault on the later
    // one, in the order pieces, parts, props.
    for (std::size_t j = 0; j < i; ++j)
      if (overlaps(d.rect, drawn[j].rect)) return fault("covers " + drawn[j].what);
  }
  return std::nullopt;
}

std::optional<MapFault> sightFault(const RoomMap& map, const rooms::RoomData& room) {
  // Points into `map.views`, and `index` picks the row in that view's `parts`.
  struct Placed {
    const MapView* view;
    std::size_t index;
  };
  std::map<std::string, std::vector<Placed>> placed;
  std::map<std::string, int> pieceView;
  for (const MapView& v : map.views) {
    for (std::size_t i = 0; i < v.parts.size(); ++i) placed[v.parts[i].of].push_back({&v, i});
    for (const PiecePlace& p : v.pieces) pieceView[p.piece] = v.view;
  }
  auto where = [](const Placed& p) {
    return "view " + std::to_string(p.view->view) + " parts[" + std::to_string(p.index) + "]";
  };
  // Checks one piece's parts: placed once, a caption each, in sight of the steps.
  auto check = [&](const std::string& piece, const std::vector<std::string>& parts,
                   const std::function<std::set<int>(const std::string& part)>& shown) -> std::optional<MapFault> {
    auto it = placed.find(piece);
    if (parts.empty()) {
      if (it != placed.end()) return MapFault{where(it->second.front()), piece + " has no parts to place"};
      return std::nullopt;
    }
    if (it == placed.end()) return MapFault{"views", "the parts of " + piece + " lie on no view"};
    // Rows are counted, so exactly one may exist for the piece; the checks below rely on `front()`
    // being that row.
    if (it->second.size() > 1) return MapFault{"views", "the parts of " + piece + " lie on more than one view"};
    const Placed& at = it->second.front();
    const PartsPlace& row = at.view->parts[at.index];
    if (row.captions.size() != parts.size())
      return MapFault{where(at) + " \"captions\"", piece + " has " + std::to_string(parts.size()) +
                                                       " parts, the captions name " +
                                                       std::to_string(row.captions.size())};
    for (const std::string& part : parts) {
      const std::set<int> views = shown(part);
      if (views.empty()) continue;  // no branch runs the steps: the parts never move
      // Being one of the possible views is enough. With a trigger on view 12 whose branch shows 37
      // before hiding the part, the set is {37}, so a row on 12 is a fault; if the change to 37
      // hangs on a condition, {12, 37} lets either pass.
      if (!views.count(at.view->view))
        return MapFault{where(at), "the parts of " + piece + " lie out of sight: " + part + " first moves while " +
                                       listed(views) + " shows, not view " +
                                       std::to_string(at.view->view)};
    }
    return std::nullopt;
  };

  for (const puzzles::LockRow& l : room.locks) {
    const bool safe = l.result.kind == puzzles::Result::Kind::Safe;
    std::vector<std::string> parts;
    // For a lock that is no safe the loop never runs, and the empty list makes `check` refuse any
    // row placed for it.
    for (int k = 1; safe && k <= puzzles::kSafeObjects; ++k) parts.push_back("kinko" + std::to_string(k));
    if (auto f = check(l.name, parts, [&](const std::string&) { return viewsShownFor(l); })) return f;
  }
  for (const puzzles::Timeline& t : room.timelines) {
    auto v = pieceView.find(t.name);
    if (v == pieceView.end()) continue;  // the reader names a piece on no view
    const int from = v->second;
    // Binds the trigger's view, where each replay starts; `check` then supplies the parts one at a
    // time.
    auto shown = [&](const std::string& part) { return viewsShownFor(t, from, part); };
    if (auto f = check(t.name, t.props, shown)) return f;
  }
  return std::nullopt;
}

}  // namespace gen
