#pragma once
// The headless scene engine: owns every object and component, loads scenes, runs the frame.
//
// One frame, in this order:
//   1. work posted from other threads
//   2. a pending scene change (the fader's load)
//   3. input: the back key, then queued button presses and slider moves
//   4. timed calls that are due, by due time, then by request order
//   5. per-frame hooks in creation order (Start first for a component not yet started)
//   6. tweens, then the scene fader
//   7. reclaiming destroyed objects and removed components
//   8. committing stored settings written in this frame
// Drawing is the host's, after step 8; then the host calls frameDrawn() for the work that
// waits for a drawn frame (a screenshot).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene_source.h"
#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/services.h"

namespace engine {

using platform::ComponentId;
using platform::ObjectId;

class SceneFader;
class StoredSettings;

// What every host's device shares: the back key latched per frame, the quit request, and
// links checked before the system sees them. Hosts supply how a link is launched.
class HostDevice : public platform::IDevice {
 public:
  bool backKeyDown() const final { return backDown_; }
  void pressBack() { backQueued_ = true; }  // seen as down in the next frame
  void beginFrame() {
    backDown_ = backQueued_;
    backQueued_ = false;
  }
  void quit() final { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // Only web addresses reach launch(); others are refused with a warning.
  void openUrl(const std::string& address) final;
  const std::vector<std::string>& openedUrls() const { return opened_; }

 protected:
  // True when the system took the link.
  virtual bool launch(const std::string& address) = 0;

 private:
  bool backQueued_ = false, backDown_ = false, quit_ = false;
  std::vector<std::string> opened_;
};

struct EngineConfig {
  SceneSource scenes;
  const platform::TypeRegistry* types = &platform::TypeRegistry::global();
  StoredSettings* settings = nullptr;  // committed at the end of frames, at pause and quit
  platform::IAudio* audio = nullptr;
  HostDevice* device = nullptr;
  platform::IConfig* config = nullptr;
  platform::IShare* share = nullptr;
  platform::IAds* ads = nullptr;
};

class Engine final : public platform::IWorld {
 public:
  explicit Engine(EngineConfig config);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Loads a scene now, replacing the loaded one (kept-alive objects stay). A file that fails
  // validation is refused with an error log naming it; the loaded scene then stays.
  bool loadScene(const std::string& name);
  bool sceneExists(const std::string& name) const { return config_.scenes.exists(name); }

  // Runs one frame of dt seconds.
  void step(double dt);
  // The frame just stepped is on the screen: runs the work that waited for that.
  void frameDrawn();

  // A short message over the game, for what the player must know but no scene shows (a save
  // that did not reach the disk). A newer notice replaces the one showing.
  void notify(std::string text, double seconds = kNoticeSeconds);
  static constexpr double kNoticeSeconds = 5;
  // The notice showing now, or empty.
  std::string notice() const;
  std::uint64_t frameCount() const { return frames_; }

  // Input, taken in the next frame's input step.
  void press(ObjectId button);
  void moveSlider(ObjectId slider, float value);

  // Calls a component's operation by name as an animation event or a replay line would.
  // Returns false when the component is gone or has no such operation.
  bool call(platform::Component& target, const std::string& operation, const platform::Arg& arg,
            bool allowPrivate = false);
  // As call, for a caller that must know whether the operation ran to its end: "" when it
  // did, else why not: the component is gone, has no such public operation, or a fault ended
  // the call (logged as ever).
  std::string callToEnd(platform::Component& target, const std::string& operation, const platform::Arg& arg);

  // From any thread: runs on the frame loop in step 1; dropped if the component has gone.
  void post(ComponentId owner, std::function<void()> work);
  void post(std::function<void()> work);

  // The app went to (true) or came back from (false) the background.
  void setPaused(bool paused);
  // Flushes stored settings; called on quit.
  void shutdown();

  bool quitRequested() const;
  float fadeAlpha() const;  // 0 clear .. 1 black, for drawing
  std::vector<ObjectId> roots() const;  // every root object of every loaded scene
  std::size_t pendingCallCount() const { return timed_.size(); }
  bool moving() const { return !tweens_.empty(); }  // a tweened move is running
  const platform::TypeRegistry& types() const { return *config_.types; }
  const EngineConfig& config() const { return config_; }

  // IWorld
  platform::Component* component(ComponentId id) override;
  void setActive(ObjectId id, bool active) override;
  bool activeInHierarchy(ObjectId id) override { return activeNow(id); }
  void destroyObject(ObjectId id) override;
  void removeComponent(ComponentId id) override;
  void keepAlive(ObjectId id) override;
  ObjectId find(std::string_view path) override;
  ObjectId findNamed(std::string_view name) override;
  platform::Component* findLive(std::string_view typeName) override;
  void setSliderValue(ObjectId id, float value) override;
  double time() const override { return now_; }
  float deltaTime() const override { return static_cast<float>(dt_); }
  void invokeLater(ComponentId id, const std::string& operation, float delaySeconds) override;
  void afterDraw(ComponentId id, const std::string& operation, std::function<void()> work) override;
  platform::FrameLoopHandle frameLoop(ComponentId id) override { return {posted_, id}; }
  void moveLocal(ObjectId id, platform::Vec3 target, float seconds) override;
  bool fadeToScene(const std::string& scene, float seconds) override;
  std::string activeScene() const override { return activeScene_; }

  // Used by the scene loader.
  ObjectId createObject(platform::ObjectRecord record, ObjectId parent);
  ComponentId attach(ObjectId object, std::unique_ptr<platform::Component> component,
                     const platform::TypeInfo& type);
  void awakeAndStart(const std::vector<ComponentId>& inDocumentOrder);

  // Runs fn as one entry point: a fault is logged with the component and operation and ends
  // only this call.
  template <class Fn>
  void guarded(const platform::Component* c, std::string_view operation, Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      logFault(c, operation, e);
    }
  }
  void logFault(const platform::Component* c, std::string_view operation, const std::exception& e);

 private:
  // The operation a call by name may run, else nothing, with the error logged.
  static const platform::OpInfo* callable(const platform::Component& target, const std::string& operation,
                                          bool allowPrivate);
  // The generation and record pointer live in objectViews_, at the same index.
  struct ObjectSlot {
    std::unique_ptr<platform::ObjectRecord> record;
    bool persistent = false;  // kept alive across scene loads
    // activeInHierarchy as of hierarchyStamp_ == activeStamp; any other stamp is stale.
    bool activeCached = false;
    std::uint64_t activeStamp = 0;
  };
  struct ComponentSlot {
    std::uint32_t generation = 0;
    std::unique_ptr<platform::Component> component;
    ObjectId owner;
    bool awoken = false;
    bool started = false;
    bool updates = false;  // its type has per-frame work
  };
  struct TimedCall {
    double due;
    std::uint64_t seq;
    ComponentId target;
    std::string operation;
  };
  struct Tween {
    ObjectId object;
    platform::Vec3 from, to;
    double start;
    double duration;
  };
  struct AfterDraw {
    ComponentId owner;
    std::string operation;
    std::function<void()> work;
  };
  struct Input {
    ObjectId target;
    bool isSlider;
    float value;
  };

  void runPosted();
  void runInput();
  void runTimedCalls();
  void runFrameHooks();
  void runTweens();
  void reclaim();
  void clickButton(ObjectId id);
  void dispatch(const platform::Binding& b, const platform::Arg& arg);
  // The cached answer when it is current: the frame pass asks this of every hooked component.
  [[gnu::always_inline]] bool activeNow(ObjectId id) {
    const platform::ObjectRecord* r = object(id);
    if (!r) return false;
    const ObjectSlot& slot = objects_[id.index];
    return slot.activeStamp == hierarchyStamp_ ? slot.activeCached : refreshActive(id, *r);
  }
  bool refreshActive(ObjectId id, const platform::ObjectRecord& r);
  void destroyRecursive(ObjectId id);
  void awakeSubtree(ObjectId id);
  void awake(ComponentId id);
  void unloadScene();
  SceneFader* liveFader();
  platform::Component* firstLive(const std::vector<ComponentId>& ids);

  void publishObjects() { publishObjectSlots(objectViews_.data(), objectViews_.size()); }

  EngineConfig config_;
  std::vector<ObjectSlot> objects_;
  std::vector<platform::ObjectSlotView> objectViews_;  // what handles read; see IWorld::object
  // Moves on whenever an object's own active state changes, which is all that can change
  // an existing object's activeInHierarchy (parents are set once, at creation).
  std::uint64_t hierarchyStamp_ = 1;
  // Moves on whenever a component is attached or removed.
  std::uint64_t componentStamp_ = 1;
  // The live fader, found at these two stamps; looked for afresh once either moves on.
  SceneFader* fader_ = nullptr;
  std::uint64_t faderHierarchyStamp_ = 0, faderComponentStamp_ = 0;
  std::vector<ComponentSlot> components_;
  std::vector<std::uint32_t> freeObjects_, freeComponents_;
  std::vector<ObjectId> roots_;
  std::vector<ComponentId> creationOrder_;
  std::vector<ComponentId> hooked_;  // in creation order, those that may have frame work
  std::map<std::string, std::vector<ComponentId>, std::less<>> byType_;
  // byType_'s entry for the scene fader, looked up several times a frame; map nodes stay put.
  std::vector<ComponentId>* faders_;
  std::vector<std::unique_ptr<platform::ObjectRecord>> deadObjects_;
  std::vector<std::unique_ptr<platform::Component>> deadComponents_;
  std::vector<TimedCall> timed_;
  std::vector<Tween> tweens_;
  std::vector<Input> input_;
  // Shared with the handles other threads keep; closed when the engine goes.
  std::shared_ptr<platform::PostBox> posted_ = std::make_shared<platform::PostBox>();
  std::vector<AfterDraw> afterDraw_;
  std::string notice_;
  double noticeUntil_ = 0;
  std::string activeScene_;
  std::string pendingScene_;
  double now_ = 0;
  double dt_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t seq_ = 0;
  bool inFrameHooks_ = false;
};

}  // namespace engine
