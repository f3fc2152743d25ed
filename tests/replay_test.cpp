// The replay language: lines refused with their file, line and why; lines taken, quoted words
// with blanks among them, reaching the game; the limits played in full; scripts that cannot be
// read or check nothing; and seeded mutants of the real replays, each refused or sound.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "engine/replay.h"
#include "mutation.h"
#include "support.h"

using namespace testing_support;
using engine::ReplayStep;
using Kind = engine::ReplayStep::Kind;

namespace {

// Parses text held in memory, with no file involved. The default name matters: it stands at the
// head of each error, and both the tests' expected strings and the pattern in unsound are written
// for t.replay.
engine::ReplayScript parse(const std::string& text, const std::string& name = "t.replay") {
  std::istringstream in(text);
  return engine::parseReplay(in, name);
}

// Ends every entry with a newline, the last one too, so a list of commands becomes a script of
// whole lines.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// One refused line and part of its message. Columns in the messages count from 1 over the line as
// written: in `tap "a"b` the closing quote is the seventh character, hence column 7.
struct BadLine {
  // The entry with the control character splits its literal after \x01. The b that follows is a
  // hex digit, and in one literal it would be read as part of the escape.
  const char* line;
  const char* why;  // a fragment the message must carry
};

// Each below a check and a comment, so it stands on line 3.
const BadLine kBadLines[] = {
    // Counts and waits past their limits, or not whole decimal counts.
    {"wait 40000000", "wait takes seconds in decimal from 0 to 600, not \"40000000\""},
    {"wait 600.001", "from 0 to 600"},
    {"wait -1", "from 0 to 600, not \"-1\""},
    {"wait .5", "not \".5\""},
    {"wait 1.", "not \"1.\""},
    {"wait 1e3", "not \"1e3\""},
    {"wait nan", "not \"nan\""},
    {"frames 3000000000", "frames takes a whole count from 0 to 36000, not \"3000000000\""},
    {"frames 36001", "from 0 to 36000"},
    {"frames 1.5", "frames takes a whole count from 0 to 36000, not \"1.5\""},
    {"frames 0x10", "frames takes a whole count from 0 to 36000, not \"0x10\""},
    {"frames +3", "not \"+3\""},
    {"frames -1", "not \"-1\""},
    // Numbers with junk, out of range or in the wrong form.
    {"expect setting gd000 1abc", "expect setting takes a whole number from -2147483648 to 2147483647, not \"1abc\""},
    {"expect setting gd000 2147483648", "not \"2147483648\""},
    {"expect setting gd000 1.0", "not \"1.0\""},
    {"expect position A 1e5 0", "expect position takes a decimal number from -1000000000 to 1000000000, not \"1e5\""},
    {"expect position A 0 2000000000", "not \"2000000000\""},
    {"slider A 0,5", "slider takes a decimal number"},
    {"expect active A yes", "expect active takes true or false, not \"yes\""},
    {"call A Probe.Add 0x10", "call takes a decimal number as its ARG, or a quoted string, not \"0x10\""},
    {"call A Probe.Add 99999999999", "call takes an int from -2147483648 to 2147483647 as its ARG"},
    {"call A Probe.Scale -.5", "not \"-.5\""},
    {"call A Probe", "call takes Type.Operation, not \"Probe\""},
    {"call A Probe.Say.More", "not \"Probe.Say.More\""},
    {"call A .Say", "not \".Say\""},
    // Comments are whole lines; quotes and backslashes only as the quoting rules allow.
    {"wait 1  # the cover lifts", "'#' at column 9 after a command: a comment is a line of its own"},
    {"tap Canvas/Go#2", "'#' at column 14"},
    {"tap \"United States", "the quote at column 5 is not closed"},
    {"tap \"a\"b", "a blank must follow the closing quote at column 7"},
    {"tap a\"b\"", "a quote inside a word at column 6: quote the whole word"},
    {"tap \"a\\qb\"", "a backslash at column 7 inside quotes escapes only \\\" or \\\\"},
    {"tap \"ab\\\"", "the quote at column 5 is not closed"},
    {"tap a\\b", "a backslash outside quotes at column 6"},
    {"tap \"a\x01" "b\"", "a control character (byte 0x01) at column 7"},
    // Words missing, extra or empty; commands unknown.
    {"tap", "too few words: write tap PATH"},
    {"tap United States", "too many words: write tap PATH"},
    {"back now", "too many words: write back"},
    {"tap \"\"", "an empty word: write tap PATH"},
    {"expect position A 1", "too few words: write expect position PATH X Y [Z]"},
    {"expect position A 1 2 3 4", "too many words"},
    {"expect sounds", "too few words: write expect sounds CLIP..."},
    {"expect text A", "too few words: write expect text PATH TEXT..."},
    {"expect text A \"x\" y", "expect text takes bare words or one quoted text, not both"},
    {"expect", "expect what? write expect scene|setting|active|missing|position|text|sounds|opened"},
    {"expect colour A red", "unknown expectation \"colour\""},
    {"press A", "unknown command \"press\": there are tap, call, slider, back, wait, frames, scene, expect"},
    {"Tap A", "unknown command \"Tap\""},
};

TEST(ReplayParser, RefusesEachBadLineWithFileLineAndWhy) {
  for (const BadLine& bad : kBadLines) {
    SCOPED_TRACE(bad.line);
    // The good lines around the bad one are needed. The first supplies the check without which a
    // script is refused as a whole, and the last shows that parsing goes on without adding a
    // second error.
    engine::ReplayScript s = parse("expect scene game\n  # a comment\n" + std::string(bad.line) + "\nwait 1\n");
    ASSERT_EQ(s.errors.size(), 1u) << testing::PrintToString(s.errors);
    EXPECT_EQ(s.errors[0].rfind("t.replay:3: ", 0), 0u) << s.errors[0];
    EXPECT_NE(s.errors[0].find(bad.why), std::string::npos) << s.errors[0];
  }
}

TEST(ReplayParser, ReportsEveryBadLineAndAScriptThatChecksNothing) {
  engine::ReplayScript s = parse("frames 1.5\nexpect scene a\nwait x\n", "room09.replay");
  EXPECT_EQ(s.errors, (std::vector<std::string>{
                          "room09.replay:1: frames takes a whole count from 0 to 36000, not \"1.5\"",
                          "room09.replay:3: wait takes seconds in decimal from 0 to 600, not \"x\""}));
  // This message concerns the script as a whole, so it carries the name without a line number. The
  // last case shows that an expect inside a comment doesn't count as a check.
  for (const char* nothing : {"", "\n  \n", "# only a comment\n", "wait 1\ntap A\n# expect scene a\n"})
    EXPECT_EQ(parse(nothing).errors, std::vector<std::string>{"t.replay: no expect line: a replay must check something"})
        << testing::PrintToString(nothing);
}

// A stream that fails after its first read, as a disk error does.
class FailingBuffer : public std::streambuf {
 protected:
  // The first call hands over the whole text, the second throws. The standard stream catches the
  // exception and sets badbit, so the parser sees a failed stream and not an ordinary end of
  // input.
  int_type underflow() override {
    if (served_) throw std::runtime_error("read error");
    served_ = true;
    // The end pointer leaves out the terminating zero: the array has 21 bytes, of which 20 are
    // script.
    setg(text_, text_, text_ + sizeof text_ - 1);
    return traits_type::to_int_type(text_[0]);
  }

 private:
  // What arrives before the failure would pass as a complete script, with its check and a well
  // formed last line. Only the state of the stream tells that something was lost.
  char text_[21] = "expect scene a\ntap A";
  bool served_ = false;
};

TEST(ReplayParser, AScriptThatCannotBeReadIsRefused) {
  TempDir dir;
  // Opening a fifo for reading normally blocks until a writer comes, and none does here. If
  // readReplay opened the path before looking at its type, this test would hang instead of
  // failing.
  const std::filesystem::path fifo = dir.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path empty = dir.path() / "empty.replay";
  // Creates a file of zero length. The temporary stream is closed at the end of the statement,
  // before anything reads the file.
  std::ofstream(empty).flush();
  const struct {
    std::filesystem::path file;
    std::string why;
  } cases[] = {
      {dir.path(), "is a folder, not a replay script"},
      {dir.path() / "none.replay", "no such file"},
      {fifo, "is not a regular file"},
      {empty, "no expect line: a replay must check something"},
  };
  // Comparing the whole vector demands exactly one message per case, headed by the path as it was
  // passed in.
  for (const auto& c : cases)
    EXPECT_EQ(engine::readReplay(c.file).errors, std::vector<std::string>{c.file.string() + ": " + c.why});

  FailingBuffer failing;
  std::istream in(&failing);
  EXPECT_EQ(engine::parseReplay(in, "disk.replay").errors, std::vector<std::string>{"disk.replay: cannot be read"});
}

// The step a line must give. Members an entry leaves out keep their defaults and are still
// compared, so a tap that also set a number or a count would fail.
struct GoodLine {
  const char* line;
  Kind kind;
  std::vector<std::string> words;
  std::vector<double> numbers = {};
  int count = 0;
  platform::Arg arg = {};
};

TEST(ReplayParser, TakesEachGoodLineWhole) {
  // The form of a call's last word decides the type of its argument: -4 is an int, 0.5 a float,
  // "4" in quotes a string, and so is a bare word. In expect text the bare words form one text
  // that keeps its inner blanks and tabs but loses the trailing ones, while quotes keep blanks at
  // either end.
  const GoodLine good[] = {
      {"tap Canvas/Go", Kind::Tap, {"Canvas/Go"}},
      {" \t tap\tCanvas/Go  \r", Kind::Tap, {"Canvas/Go"}},
      {"tap \"Consent/Countries/Page6/United States of America\"", Kind::Tap,
       {"Consent/Countries/Page6/United States of America"}},
      {R"(tap "a \"quoted\" \\ name")", Kind::Tap, {R"(a "quoted" \ name)"}},
      {"tap \"#5\"", Kind::Tap, {"#5"}},
      {"scene \"no02room1\"", Kind::Scene, {"no02room1"}},
      {"back", Kind::Back, {}},
      {"wait 0", Kind::Wait, {}, {0}},
      {"wait 0.5", Kind::Wait, {}, {0.5}},
      {"wait 600", Kind::Wait, {}, {600}},
      {"wait 013.10", Kind::Wait, {}, {13.1}},
      {"frames 36000", Kind::Frames, {}, {}, 36000},
      {"frames \"12\"", Kind::Frames, {}, {}, 12},
      {"slider Vol -0.25", Kind::Slider, {"Vol"}, {-0.25}},
      {"expect setting gd000 -1", Kind::ExpectSetting, {"gd000"}, {}, -1},
      {"expect setting gd000 2147483647", Kind::ExpectSetting, {"gd000"}, {}, 2147483647},
      {"expect position Rooms/PanelRooms -15000 0", Kind::ExpectPosition, {"Rooms/PanelRooms"}, {-15000, 0}},
      {"expect position A 1.5 -2 3", Kind::ExpectPosition, {"A"}, {1.5, -2, 3}},
      {"expect text Canvas/Title fixture a", Kind::ExpectText, {"Canvas/Title", "fixture a"}},
      {"expect text T one  two\tthree ", Kind::ExpectText, {"T", "one  two\tthree"}},
      {"expect text Consent/KUNI \" Japan\"", Kind::ExpectText, {"Consent/KUNI", " Japan"}},
      {"expect text T \"\"", Kind::ExpectText, {"T", ""}},
      {"expect text \"A B\" \"say \\\"#1\\\"\"", Kind::ExpectText, {"A B", "say \"#1\""}},
      {"expect sounds se01 \"se08\"", Kind::ExpectSounds, {"se01", "se08"}},
      {"expect opened https://example.org/a?b=c", Kind::ExpectOpened, {"https://example.org/a?b=c"}},
      {"expect missing Canvas/Go", Kind::ExpectMissing, {"Canvas/Go"}},
      {"call P Probe.Ping", Kind::Call, {"P", "Probe.Ping"}},
      {"call P Probe.Add -4", Kind::Call, {"P", "Probe.Add"}, {}, 0, -4},
      {"call P Probe.Scale 0.5", Kind::Call, {"P", "Probe.Scale"}, {}, 0, 0.5f},
      {"call P Probe.Say \"4\"", Kind::Call, {"P", "Probe.Say"}, {}, 0, std::string("4")},
      {"call P Probe.Say word", Kind::Call, {"P", "Probe.Say"}, {}, 0, std::string("word")},
      {"call P Probe.Say \"New Zealand\"", Kind::Call, {"P", "Probe.Say"}, {}, 0, std::string("New Zealand")},
  };
  for (const GoodLine& g : good) {
    SCOPED_TRACE(g.line);
    engine::ReplayScript s = parse(std::string("expect scene a\n") + g.line + "\n");
    ASSERT_TRUE(s.ok()) << s.errors.front();
    // An ASSERT, because the next line indexes the second step.
    ASSERT_EQ(s.steps.size(), 2u);
    const ReplayStep& step = s.steps[1];
    EXPECT_EQ(step.line, 2);
    EXPECT_EQ(step.kind, g.kind);
    EXPECT_EQ(step.words, g.words);
    EXPECT_EQ(step.numbers, g.numbers);
    EXPECT_EQ(step.count, g.count);
    // Compares the type held as well as the value, so the string "4" doesn't pass for the int 4.
    EXPECT_EQ(step.arg, g.arg);
  }
  // GoodLine has no member for active, so both of its values are checked here. An expect line is
  // itself a check and needs no other line beside it.
  EXPECT_TRUE(parse("expect active A true\n").steps[0].active);
  EXPECT_FALSE(parse("expect active A false\n").steps[0].active);
}

// Runs a script in strict mode on a host whose scene the caller has already loaded, and returns
// the transcript. It uses EXPECT, so a wrong outcome is recorded and the caller's own checks still
// run.
std::string play(engine::HeadlessHost& host, const std::string& script, bool expectOk = true) {
  std::istringstream in(script);
  std::ostringstream transcript;
  EXPECT_EQ(engine::runReplay(host, in, transcript, true, "t.replay").ok(), expectOk) << transcript.str();
  return transcript.str();
}

class ReplayRun : public EngineTest {};

TEST_F(ReplayRun, QuotedArgumentsAndSliderValuesReachTheOperation) {
  // The label p ends each journal entry. The slider's onChange leads to Probe.Scale, which makes
  // the slider's value visible in the same journal as the direct calls.
  writeScene("s", R"({"objects": [
    {"name": "P", "components": [{"type": "Probe", "fields": {"label": "p"}}]},
    {"name": "Vol", "slider": {"min": 0, "max": 1, "value": 0.2,
       "onChange": [{"target": "P", "component": "Probe", "operation": "Scale"}]}}]})");
  ASSERT_TRUE(eng().loadScene("s"));
  // Cleared after loading, so that the comparison below covers only what the script caused.
  journal().clear();
  play(host(), joined({"call P Probe.Say \"New Zealand\"", "call P Probe.Say \" \\\"q\\\" \\\\ \"",
                       "call P Probe.Say \"12\"", "call P Probe.Add 3", "call P Probe.Scale 0.25", "slider Vol 0.75",
                       "expect scene s"}));
  // The second text ends in a blank of its own, hence two blanks before the label. Scale is
  // journalled in hundredths: 0.25 gives Scale25, and 0.75 from the slider gives Scale75.
  EXPECT_EQ(journal(), (std::vector<std::string>{"Say:New Zealand p", "Say: \"q\" \\  p", "Say:12 p", "Add3 p",
                                                 "Scale25 p", "Scale75 p"}));
}

// Past the old limits a wait or a count wrapped round to no frame at all; at the new ones each
// runs in full.
TEST_F(ReplayRun, TheLongestWaitAndCountRunEveryFrame) {
  writeScene("s", R"({"objects": [{"name": "P"}]})");
  ASSERT_TRUE(eng().loadScene("s"));
  // Time is measured from here, since the clock need not stand at zero once the scene has loaded.
  const double start = eng().time();
  play(host(), "wait 600\nexpect scene s\n");
  // The clock is a floating-point sum of many frames, so it is compared with a tolerance and not
  // for equality.
  EXPECT_NEAR(eng().time() - start, 600, 1e-6);
  play(host(), "frames 36000\nwait 0.5\nexpect scene s\n");
  // The difference still includes the first script: 600 s from its wait, 600 s from 36000 frames
  // of 1/60 s, and 0.5 s from the last wait, 1200.5 in all.
  EXPECT_NEAR(eng().time() - start, 1200.5, 1e-6);
}

TEST_F(ReplayRun, ARefusedScriptPlaysNothingAndCommentsNeverRun) {
  writeScene("s", R"({"objects": [
    {"name": "P", "components": [{"type": "Probe", "fields": {"label": "p"}}]},
    {"name": "Go", "button": {"onClick": [{"target": "P", "component": "Probe", "operation": "Ping"}]}}]})");
  ASSERT_TRUE(eng().loadScene("s"));
  journal().clear();
  const std::string refused = play(host(), "tap Go\nframes 1.5\nexpect scene s\n", false);
  EXPECT_EQ(refused,
            "t.replay:2: frames takes a whole count from 0 to 36000, not \"1.5\"\n"
            "t.replay: refused, nothing played\n"
            "0 passed, 1 failed\n");
  EXPECT_TRUE(journal().empty());
  const std::string commented = play(host(), "# tap Go \"now\"\n  #tap Go\nexpect scene s\n");
  // Comment lines leave no trace in the transcript but still count as lines, so the only step is
  // shown as [3].
  EXPECT_EQ(commented, "[3] expect scene s  ok\n1 passed, 0 failed\n");
  EXPECT_TRUE(journal().empty());
}

// A call fails its line, strict or not, when its operation did not run to its end; the
// reason is the one the engine logs.
TEST_F(ReplayRun, ACallThatFailsFailsItsLineWithoutStrict) {
  writeScene("s", R"({"objects": [{"name": "P", "components": [{"type": "Probe", "fields": {"label": "p"}}]}]})");
  ASSERT_TRUE(eng().loadScene("s"));
  // The reasons cover an argument of the wrong type, an operation that throws, names that can't be
  // called and a component the object doesn't have. Each must reach the transcript word for word.
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"call P Probe.Ping \"5\"", "Probe.Ping: operation takes none, given string"},
      {"call P Probe.Explode", "Probe.Explode: boom"},
      {"call P Probe.Later", "Probe.Later: no such public operation"},
      {"call P Probe.Nope", "Probe.Nope: no such public operation"},
      {"call P Keeper.State", "P has no component Keeper"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    platform::LogCapture logs;
    std::istringstream in(std::string(c.line) + "\nexpect scene s\n");
    std::ostringstream transcript;
    // The false here is the strict flag that play sets to true. The runner is called directly
    // because the counts in the result are needed too.
    const engine::ReplayResult result = engine::runReplay(host(), in, transcript, false, "t.replay");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(transcript.str(), "[1] " + std::string(c.line) + "  FAILED: " + c.why +
                                    "\n[2] expect scene s  ok\n1 passed, 1 failed\n");
  }
  // The same host then takes a proper call in strict mode, so the failures above leave nothing
  // behind that would fail a later replay.
  play(host(), "call P Probe.Add 2\nexpect scene s\n");
}

// The consent screen's country list is where names hold blanks.
TEST(ReplayConsent, ACountryWithBlanksIsChosenByItsQuotedPath) {
  // The game's own types must be registered before the scene that uses them is loaded.
  game::registerAllTypes();
  // Declared before the host and so destroyed after it: the folder with the settings file outlives
  // the engine that uses it.
  TempDir data;
  engine::HeadlessOptions o;
  o.settingsFile = data.path() / "settings.txt";
  engine::HeadlessHost host(o);
  ASSERT_TRUE(host.engine().loadScene("gdpr"));
  // Five taps on Next bring up Page6, which the expect confirms before the country is tapped. The
  // label shows the name after a leading blank, so the expected text has to be quoted. The second
  // choice goes through the operation itself, with a quoted argument in place of a quoted path.
  play(host, joined({"tap Consent/Countries/Next", "tap Consent/Countries/Next", "tap Consent/Countries/Next",
                     "tap Consent/Countries/Next", "tap Consent/Countries/Next",
                     "expect active \"Consent/Countries/Page6/United States of America\" true",
                     "tap \"Consent/Countries/Page6/United States of America\"",
                     "expect text Consent/KUNI \" United States of America\"",
                     "call Consent/Countries CountryPicker.Choose \"New Zealand\"",
                     "expect text Consent/KUNI \" New Zealand\""}));
}

// Runs the executable; its status and what it wrote to the error stream.
struct Exit {
  int status;
  std::string errors;
};
// Runs the program through the shell and waits for it to end. The paths set here are in single
// quotes, but args is pasted in as it stands, so callers must quote the paths they pass. Standard
// output is discarded and the error stream goes to a file in dir, overwritten by each run.
Exit escapePack(const TempDir& dir, const std::string& args) {
  const std::filesystem::path err = dir.path() / "stderr";
  const std::string command = "ESCAPE_PACK_CONTENT='" + contentWithFixturesList() + "' '" + ESCAPE_PACK_EXE +
                              "' --data-dir '" + dir.path().string() + "' --scene fixture-a " + args +
                              " >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  std::ostringstream text;
  text << in.rdbuf();
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
  // A process ended by a signal gives -1, which equals none of the statuses the tests expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(ReplayCommandLine, AScriptThatCannotBeReadOrHasABadLineFailsBeforeAnyPlays) {
  TempDir dir;
  const std::string good = std::string(ESCAPE_REPLAY_DIR) + "/fixture.replay";
  std::ofstream(dir.path() / "bad.replay") << "expect scene fixture-a\nwait 40000000\n";
  std::ofstream(dir.path() / "none.replay") << "wait 1\n";
  // The second case names a good script before the bad one, so it shows that a later script's
  // error is enough to stop the run.
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--replay '" + dir.path().string() + "'", dir.path().string() + ": is a folder, not a replay script"},
      {"--replay '" + good + "' --replay '" + (dir.path() / "bad.replay").string() + "'",
       (dir.path() / "bad.replay").string() + ":2: wait takes seconds in decimal from 0 to 600"},
      {"--replay '" + (dir.path() / "none.replay").string() + "'",
       (dir.path() / "none.replay").string() + ": no expect line: a replay must check something"},
  };
  for (const auto& c : cases) {
    Exit e = escapePack(dir, c.args);
    // Status 2 stands for a script that was refused. A replay that played and failed gives 1, as
    // the next test shows, and a passing one gives 0.
    EXPECT_EQ(e.status, 2) << c.args;
    EXPECT_NE(e.errors.find("escape-pack: " + c.message), std::string::npos) << e.errors;
  }
  // The counterpart to the second case: the good script passes alone, so the 2 above came from the
  // bad script beside it.
  EXPECT_EQ(escapePack(dir, "--replay '" + good + "'").status, 0);
}

TEST(ReplayCommandLine, AFailedCallFailsTheRunWithoutStrict) {
  TempDir dir;
  const std::filesystem::path script = dir.path() / "call.replay";
  // The bare 5 is read as an int while the operation takes a string. The script parses, so the
  // mistake shows only when the call is made.
  std::ofstream(script) << "expect scene fixture-a\ncall Fader SceneFader.FadeToScene 5\n";
  const Exit e = escapePack(dir, "--replay '" + script.string() + "'");
  EXPECT_EQ(e.status, 1) << e.errors;
  EXPECT_NE(e.errors.find("SceneFader.FadeToScene: operation takes string, given int"), std::string::npos)
      << e.errors;
}

// ---- seeded mutants of the real replays

std::vector<std::pair<std::string, std::string>> realReplays() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& entry : std::filesystem::directory_iterator(ESCAPE_REPLAY_DIR)) {
    if (entry.path().extension() != ".replay") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    out.emplace_back(entry.path().filename().string(), text.str());
  }
  // A directory is listed in no fixed order. Without the sort, the same seed could pick a
  // different replay on another machine.
  std::sort(out.begin(), out.end());
  return out;
}

// Where the blank-separated pieces of the text lie.
std::vector<std::pair<std::size_t, std::size_t>> pieces(const std::string& text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::vector<std::pair<std::size_t, std::size_t>> out;
  for (std::size_t i = 0; i < text.size();) {
    if (space(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !space(text[end])) ++end;
    out.emplace_back(i, end - i);
    i = end;
  }
  return out;
}

// Makes one change in place, one of eight choices drawn from rng. Swapping a number takes two of
// the eight, so it comes up about a quarter of the time.
void mutate(std::string& text, std::mt19937_64& rng) {
  // An index below n. An n of zero is treated as one, which avoids a remainder by zero and gives
  // index 0.
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % std::max<std::size_t>(n, 1)); };
  // Many lie just past a limit, such as 36001 for frames or 2147483648 for an int. Others are
  // valid for one command and not for another: 1.5 suits wait but not frames.
  static const char* const kNumbers[] = {"99999999999999999999", "2147483648", "-2147483649", "-1", "-40000000",
                                         "40000000", "3000000000", "36001", "600.5", "1.5", "-0.0", "0x10",
                                         "1e9", "1e400", ".5", "1.", "nan", "inf", "+1", "00", "1abc"};
  // The last entry is built by count because a literal "\0" would convert to an empty string.
  static const std::string kStrays[] = {"\"", "\\", "#", "\"\"", "\\\"", "\r", std::string(1, '\0')};
  // These offsets hold only until the text changes, so each branch uses them for a single edit.
  const auto at = pieces(text);
  switch (rng() % 8) {
    case 0:
      // The mask runs from 1 to 255 and is never 0, so the chosen byte always changes.
      if (!text.empty()) text[pick(text.size())] ^= static_cast<char>(1 + rng() % 255);
      break;
    case 1:
      // The new length is between 0 and the present size: this cuts the tail off and never adds to
      // it.
      text.resize(pick(text.size() + 1));
      break;
    case 2:
      if (!at.empty()) {
        auto [p, n] = at[pick(at.size())];
        // Doubles a word, so "tap A" becomes "tap tap A" or "tap A A".
        text.insert(p, text.substr(p, n) + " ");
      }
      break;
    case 3:
      if (!at.empty()) {
        auto [p, n] = at[pick(at.size())];
        text.erase(p, n);
      }
      break;
    case 4:
    case 5: {
      std::vector<std::pair<std::size_t, std::size_t>> numbers;
      // A piece counts as a number by its first character alone, so a name that starts with a
      // digit may be replaced as well.
      for (auto [p, n] : at)
        if (std::isdigit(static_cast<unsigned char>(text[p])) || text[p] == '-') numbers.emplace_back(p, n);
      if (numbers.empty()) break;
      auto [p, n] = numbers[pick(numbers.size())];
      text.replace(p, n, kNumbers[pick(std::size(kNumbers))]);
      break;
    }
    case 6: {
      text.insert(pick(text.size() + 1), kStrays[pick(std::size(kStrays))]);
      break;
    }
    default:  // a whole line repeated or dropped
      if (!at.empty()) {
        // Looks back from the chosen word to the newline before its line. On the first line there
        // is none, and the line then starts at offset 0.
        const std::size_t p = text.rfind('\n', at[pick(at.size())].first);
        const std::size_t from = p == std::string::npos ? 0 : p + 1;
        const std::size_t to = text.find('\n', from);
        // Takes the newline along if there is one. A last line without it is glued to its copy
        // when repeated: "back" becomes "backback".
        const std::string line = text.substr(from, to == std::string::npos ? std::string::npos : to + 1 - from);
        if (rng() % 2) text.insert(from, line);
        else text.erase(from, line.size());
      }
  }
}

// The language written back, every word quoted: it must read as the same step.
std::string quoted(const std::string& w) {
  std::string out = "\"";
  for (char c : w) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}
// The fixed form avoids exponents, which the language refuses, and to_chars gives the shortest
// digits that read back to the same value. As a template it works in the type of v, so the float
// 0.1f is written 0.1 and not with the digits of its double. The buffer has room for any finite
// double, the smallest of which take well over 300 characters.
template <typename T>
std::string decimal(T v) {
  char buf[512];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, end);
}
// Writes the parts in the order the grammar wants them: words, numbers, count, true or false,
// argument. A kind without an entry in the table makes at() throw, so a new command must be added
// there.
std::string rewritten(const ReplayStep& s) {
  static const std::map<Kind, std::string> kWords = {
      {Kind::Tap, "tap"}, {Kind::Call, "call"}, {Kind::Slider, "slider"}, {Kind::Back, "back"},
      {Kind::Wait, "wait"}, {Kind::Frames, "frames"}, {Kind::Scene, "scene"},
      {Kind::ExpectScene, "expect scene"}, {Kind::ExpectSetting, "expect setting"},
      {Kind::ExpectActive, "expect active"}, {Kind::ExpectMissing, "expect missing"},
      {Kind::ExpectPosition, "expect position"}, {Kind::ExpectText, "expect text"},
      {Kind::ExpectSounds, "expect sounds"}, {Kind::ExpectOpened, "expect opened"}};
  std::string out = kWords.at(s.kind);
  for (const std::string& w : s.words) out += " " + quoted(w);
  for (double n : s.numbers) out += " " + decimal(n);
  // Written for these two kinds only. In other steps count keeps its default, and writing it would
  // add a word too many.
  if (s.kind == Kind::Frames || s.kind == Kind::ExpectSetting) out += " " + std::to_string(s.count);
  if (s.kind == Kind::ExpectActive) out += s.active ? " true" : " false";
  if (const int* i = std::get_if<int>(&s.arg)) out += " " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&s.arg)) {
    const std::string d = decimal(*f);
    // A whole float is printed without a point, and "3" would be read back as an int. With ".0"
    // added it stays a float.
    out += " " + d + (d.find('.') == std::string::npos ? ".0" : "");
  }
  // The quotes keep a string such as "4" from coming back as an int.
  if (const std::string* str = std::get_if<std::string>(&s.arg)) out += " " + quoted(*str);
  return out;
}

// "" when the parse is sound: every step within its limits, as written, and read back alike
// (save lines in `known`, already read back).
std::string unsound(const engine::ReplayScript& s, const std::string& text, const std::set<std::string>& known = {}) {
  std::vector<std::string> lines;
  std::istringstream all(text);
  for (std::string l; std::getline(all, l);) lines.push_back(l);
  if (!s.ok()) {
    // The line number is optional, since messages about the whole script have none. The dot
    // doesn't match a line break, so a message must also fit on one line.
    const std::regex message("(t\\.replay)(:([0-9]+))?: (.+)");
    for (const std::string& e : s.errors) {
      std::smatch m;
      if (!std::regex_match(e, m, message)) return "a message without its file and why: " + e;
      if (m[3].matched && (std::stoul(m[3]) < 1 || std::stoul(m[3]) > lines.size()))
        return "a message naming a line the script does not have: " + e;
    }
    // A refusal is a sound outcome as long as each message is well formed and any line it names
    // exists.
    return "";
  }
  bool checks = false;
  for (const ReplayStep& step : s.steps) {
    checks = checks || step.isCheck();
    if (step.line < 1 || static_cast<std::size_t>(step.line) > lines.size()) return "a step on no line";
    // A search and not a comparison, as the raw line may have blanks or a carriage return around
    // the command.
    if (lines[static_cast<std::size_t>(step.line) - 1].find(step.written) == std::string::npos)
      return "a step not as written: " + step.written;
    // Bytes are compared as unsigned, so those of UTF-8 names, which may be negative as char,
    // aren't taken for control characters.
    for (const std::string& w : step.words)
      for (char c : w)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return "a control character taken: " + step.written;
    for (double n : step.numbers)
      if (!std::isfinite(n) || std::abs(n) > 1e9) return "a number out of bounds: " + step.written;
    if (step.kind == Kind::Wait && (step.numbers[0] < 0 || step.numbers[0] > engine::kReplayMaxWait))
      return "a wait out of bounds: " + step.written;
    if (step.kind == Kind::Frames && (step.count < 0 || step.count > engine::kReplayMaxFrames))
      return "a count out of bounds: " + step.written;
    // Skips only the second parse, which is the costly part. The limits above are checked for
    // known lines too.
    if (known.count(step.written)) continue;
    const engine::ReplayScript again = parse("expect scene a\n" + rewritten(step) + "\n");
    if (!again.ok() || again.steps.size() != 2) return "not read back: " + rewritten(step);
    const ReplayStep& b = again.steps[1];
    // Compares what the step means. The line number and the written text are left out because the
    // rewritten line may differ in both.
    if (b.kind != step.kind || b.words != step.words || b.numbers != step.numbers || b.count != step.count ||
        b.active != step.active || b.arg != step.arg)
      return "read back otherwise: " + step.written + " as " + rewritten(step);
  }
  return checks ? "" : "a script without a check taken";
}

// Up to sixty lines of a script from a line chosen at random: a mutation breaks one place, and
// the lines far from it only slow the search down.
std::string stretch(const std::string& text, std::mt19937_64& rng) {
  // Offsets at which lines start. A newline that ends the text starts no further line, and an
  // empty text still has one start, so the remainder below never divides by zero.
  std::vector<std::size_t> starts{0};
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    if (at + 1 < text.size()) starts.push_back(at + 1);
  const std::size_t first = rng() % starts.size();
  // One past the last line taken, so a stretch has 1 to 60 lines: from line index 2 with a
  // remainder of 4, last is 7 and five lines are taken. Past the end of the script, the stretch
  // runs to the end of the text.
  const std::size_t last = first + 1 + rng() % 60;
  return text.substr(starts[first], last < starts.size() ? starts[last] - starts[first] : std::string::npos);
}

TEST(ReplayMutants, EachIsRefusedWithAMessageOrParsesSound) {
  const auto replays = realReplays();
  // Stops the test when the folder yields too few scripts, so that it can't pass on next to no
  // material.
  ASSERT_GE(replays.size(), 16u);
  std::set<std::string> known;
  for (const auto& [name, text] : replays) {
    // The untouched scripts go first, with no known lines passed, so each of their steps is read
    // back in full. Their written lines then fill the set that spares the mutants this work.
    const engine::ReplayScript s = parse(text);
    ASSERT_EQ(unsound(s, text), "") << name;
    for (const ReplayStep& step : s.steps) known.insert(step.written);
  }
  const testing_support::MutationRun run = testing_support::mutationRun(3000, 20250114);
  int refused = 0, failures = 0;
  // Ends after five failures, which keeps one broken rule from filling the log with thousands of
  // reports.
  for (std::uint64_t round = 0; round < run.rounds && failures < 5; ++round) {
    // Each round has its own generator, seeded from the first seed plus the round, so a failing
    // mutant can be made again without the rounds before it. The draws follow a fixed order:
    // replay, stretch, number of mutations, then the mutations. Changing that order changes the
    // mutant each seed gives.
    std::mt19937_64 rng(run.firstSeed + round);
    const auto& [name, original] = replays[rng() % replays.size()];
    std::string text = stretch(original, rng);
    // One to three mutations, each applied to the result of the one before.
    for (int m = 1 + static_cast<int>(rng() % 3); m > 0; --m) mutate(text, rng);
    const engine::ReplayScript s = parse(text);
    refused += s.ok() ? 0 : 1;
    if (const std::string why = unsound(s, text, known); !why.empty()) {
      ++failures;
      ADD_FAILURE() << why << "\n  mutant of a stretch of " << name << ", "
                    << testing_support::replayHint(run.firstSeed + round);
    }
  }
  std::cout << run.rounds << " mutants from seed " << run.firstSeed << ": " << refused << " refused\n";
  // At least a quarter must be refused, 750 out of 3000 rounds. A stretch that holds no expect
  // line counts as refused too, whatever the mutations did to it.
  EXPECT_GE(4 * static_cast<std::uint64_t>(refused), run.rounds) << "the mutations should mostly break something";
}

}  // namespace
