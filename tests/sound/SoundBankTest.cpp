// The bank's one-voice rules, loading and unloading, against the recording backend.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/DataFiles.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/sound/OSound.h"
#include "sound/WavFixture.h"

using platform::HeadlessAudio;
using soundtest::MakeWav;
using soundtest::WriteBytes;

namespace {

// Lengths of the test sounds by id, in milliseconds.
constexpr uint32_t lengthOf[7] = {40, 1500, 1200, 500, 150, 250, 80};

// Each test gets a fresh temporary data directory with a wav folder, this HeadlessAudio installed
// as the current backend and its clock set to 1000. TearDown undoes all three, so no other test
// sees this fixture's files or its backend.
class SoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, so the pattern has to be a writable array rather than
    // a string literal.
    char pattern[] = "/tmp/vortaline-sound-XXXXXX";
    root = mkdtemp(pattern);
    mkdir((root + "/wav").c_str(), 0755);
    vortaline::SetDataDirectory(root);
    platform::SetCurrentAudio(&audio);
    audio.SetNow(1000);
  }
  void TearDown() override {
    // The backend pointer is cleared before the member it points to is destroyed with the fixture.
    platform::SetCurrentAudio(nullptr);
    vortaline::SetDataDirectory(".");
    std::system(("rm -rf " + root).c_str());
  }
  void WriteSound(int id, const std::vector<unsigned char>& bytes) {
    // The file is written under the same relative name, wav/i<id>.wav, that the tests pass to
    // Load.
    ASSERT_TRUE(WriteBytes(root + "/wav/i" + std::to_string(id) + ".wav", bytes));
  }
  // Writes ids 0 to 6, each as long as lengthOf gives, and loads every one into the bank.
  void LoadAll(OSound& bank) {
    for (int id = 0; id < 7; ++id) {
      WriteSound(id, MakeWav(lengthOf[id]));
      ASSERT_TRUE(bank.Load(id, ("wav/i" + std::to_string(id) + ".wav").c_str()));
    }
  }
  std::string root;
  HeadlessAudio audio;
};

// One step of a scripted sequence: a play request, a move of the backend's clock, or a direct
// write of the bank's enabled flag.
struct Step {
  enum Op { Play, Wait, Enable } op;
  int value;  // id, milliseconds or the enabled flag
  bool interrupt = false;
};
Step P(int id, bool interrupt) { return {Step::Play, id, interrupt}; }
Step W(int ms) { return {Step::Wait, ms}; }
Step E(int on) { return {Step::Enable, on}; }

// One request as the backend recorded it, compared by id and outcome only.
struct Heard {
  int id;
  HeadlessAudio::Outcome outcome;
  bool operator==(const Heard& o) const { return id == o.id && outcome == o.outcome; }
};
// gtest calls this to print a failing sequence readably. The names array is indexed by the outcome
// value.
void PrintTo(const Heard& h, std::ostream* os) {
  static const char* names[] = {"Started", "Dropped", "Ignored"};
  *os << "{" << h.id << ", " << names[h.outcome] << "}";
}

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<Heard> heard;  // what reached the backend, in order
  // Compared with the backend's playingId, or with -1 when the backend reports nothing playing.
  int playingAtEnd;          // -1: nothing audible at the end
};

class PlaySequenceTest : public SoundBankTest, public ::testing::WithParamInterface<SequenceCase> {};

constexpr auto S = HeadlessAudio::Started;
constexpr auto D = HeadlessAudio::Dropped;

// Time moves only through the Wait steps, which advance the HeadlessAudio clock. Every timing
// decision in the cases therefore follows exactly from lengthOf, with no real waiting.
TEST_P(PlaySequenceTest, FollowsTheOneVoiceRules) {
  const SequenceCase& c = GetParam();
  OSound bank(nullptr);
  LoadAll(bank);
  for (const Step& step : c.steps) {
    switch (step.op) {
      case Step::Play: bank.Play(step.value, step.interrupt); break;
      case Step::Wait: audio.Advance(static_cast<uint32_t>(step.value)); break;
      // Writing the field directly switches sound off or on between two requests.
      case Step::Enable: bank.enabled = static_cast<unsigned char>(step.value); break;
    }
  }
  std::vector<Heard> heard;
  // The backend records every request that reaches it, including those it drops or ignores, so the
  // comparison also checks what the bank filtered out before the backend.
  for (const auto& r : audio.plays) heard.push_back({r.id, r.outcome});
  EXPECT_EQ(heard, c.heard);
  EXPECT_EQ(audio.IsPlaying() ? audio.playingId : -1, c.playingAtEnd);
}

// Worked cases: sound 4 lasts 150 ms. After 50 ms it still plays, so 5 is dropped. After 150 ms it
// counts as ended, so 5 starts. In the lengthening case, sound 1 (1500 ms) is heard for 1400 + 100
// ms. The dropped 5 does not extend it, so 6 starts. In the last case, 0 ends at 40 ms and 6 at 40
// + 80, leaving -1.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PlaySequenceTest,
    ::testing::Values(
        SequenceCase{"QuietSoundDroppedWhileAnotherPlays", {P(4, false), W(50), P(5, false)}, {{4, S}, {5, D}}, 4},
        SequenceCase{"QuietSoundPlaysOnceTheOtherEnded", {P(4, false), W(150), P(5, false)}, {{4, S}, {5, S}}, 5},
        SequenceCase{"InterruptingSoundStopsTheCurrentOne", {P(4, false), W(10), P(2, true), W(1000)},
                     {{4, S}, {2, S}}, 2},
        SequenceCase{"SameIdRestartsFromTheBeginning", {P(3, true), W(400), P(3, true), W(400)}, {{3, S}, {3, S}}, 3},
        SequenceCase{"DroppedRequestDoesNotLengthenTheSound", {P(1, true), W(1400), P(5, false), W(100), P(6, false)},
                     {{1, S}, {5, D}, {6, S}}, 6},
        SequenceCase{"SoundOffPlaysNothingAndStopsNothing", {P(1, true), E(0), P(2, true), P(0, false)}, {{1, S}}, 1},
        SequenceCase{"SoundBackOnIsAudibleAtOnce", {E(0), P(2, true), E(1), P(2, true)}, {{2, S}}, 2},
        SequenceCase{"UnknownIdPlaysNothingAndStopsNothing", {P(2, true), P(9, true), P(-1, false)}, {{2, S}}, 2},
        SequenceCase{"EverythingEndsInTime", {P(0, false), W(40), P(6, false), W(80)}, {{0, S}, {6, S}}, -1}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// Ids 3, 4 and 5 are replaced by an empty file, a 30-byte cut and junk. Each of them still loads.
// Playing them reaches the backend only as Ignored, while id 1 keeps playing and the stop count
// stays at 0.
TEST_F(SoundBankTest, DamagedOrEmptyImagesAreIgnoredWithoutStoppingTheCurrentSound) {
  OSound bank(nullptr);
  LoadAll(bank);
  std::vector<unsigned char> cut = MakeWav(100);
  cut.resize(30);
  std::vector<unsigned char> junk(200, 0x5A);
  WriteSound(3, {});
  WriteSound(4, cut);
  WriteSound(5, junk);
  // A 0-byte file still loads: it is a sound that plays nothing.
  for (int id : {3, 4, 5}) EXPECT_TRUE(bank.Load(id, ("wav/i" + std::to_string(id) + ".wav").c_str())) << id;
  EXPECT_TRUE(bank.sounds.at(3).data.empty());

  bank.Play(1, true);
  for (int id : {3, 4, 5}) bank.Play(id, true);
  ASSERT_EQ(audio.plays.size(), 4u);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(audio.plays[i].outcome, HeadlessAudio::Ignored);
  EXPECT_TRUE(audio.IsPlaying());
  EXPECT_EQ(audio.playingId, 1);
  EXPECT_EQ(audio.stopCount, 0);
}

// prepareCount counts conversions. There are 7 at load time, and 35 later plays add none because
// each play reuses the sound prepared at load.
TEST_F(SoundBankTest, EachSoundIsConvertedOnceWhenLoadedNotOnEveryPlay) {
  OSound bank(nullptr);
  LoadAll(bank);
  EXPECT_EQ(audio.prepareCount, 7);
  for (int round = 0; round < 5; ++round)
    for (int id = 0; id < 7; ++id) bank.Play(id, true);
  EXPECT_EQ(audio.prepareCount, 7);
  EXPECT_EQ(audio.StartedIds().size(), 35u);

  // Another backend taking over converts each sound once more, on its first play.
  HeadlessAudio other;
  // A different backend has none of the prepared sounds. Its first play of id 3 converts the
  // sound, and the second play reuses that conversion.
  platform::SetCurrentAudio(&other);
  bank.Play(3, true);
  bank.Play(3, true);
  EXPECT_EQ(other.prepareCount, 1);
  EXPECT_EQ(other.StartedIds(), (std::vector<int>{3, 3}));
  platform::SetCurrentAudio(&audio);
}

TEST_F(SoundBankTest, InsaneHeadersAndHugeFilesPlayNothing) {
  OSound bank(nullptr);
  LoadAll(bank);
  // A click that claims one frame a second: converted to the device it would take minutes of
  // samples; it is no sound at all.
  std::vector<unsigned char> oneHertz = MakeWav(270);
  // The size is pinned first, so the header bytes overwritten below sit in a fixture of known
  // length.
  ASSERT_EQ(oneHertz.size(), 2204u);
  oneHertz[24] = 1;
  oneHertz[25] = oneHertz[26] = oneHertz[27] = 0;
  WriteSound(0, oneHertz);
  EXPECT_TRUE(bank.Load(0, "wav/i0.wav"));
  // Load still succeeds, but the entry holds no prepared sound, so the id stays silent.
  EXPECT_EQ(bank.sounds.at(0).prepared, nullptr);
  // Inside the byte cap but minutes long at a slow rate: no interface sound, never converted;
  // five seconds still are one.
  WriteSound(2, MakeWav(5001, 4000));
  EXPECT_TRUE(bank.Load(2, "wav/i2.wav"));
  EXPECT_EQ(bank.sounds.at(2).prepared, nullptr);
  WriteSound(3, MakeWav(5000, 4000));
  EXPECT_TRUE(bank.Load(3, "wav/i3.wav"));
  EXPECT_NE(bank.sounds.at(3).prepared, nullptr);
  // At a fast rate the frames count: no more than five seconds at the device's 44100 Hz hold.
  for (const auto& [ms, prepared] : {std::pair<uint32_t, bool>{1148, true}, {1149, false}, {5000, false}}) {
    WriteSound(4, MakeWav(ms, 192000));
    EXPECT_TRUE(bank.Load(4, "wav/i4.wav"));
    EXPECT_EQ(bank.sounds.at(4).prepared != nullptr, prepared) << ms << " ms at 192 kHz";
  }
  // Far larger than any interface sound: refused before it is read whole.
  WriteSound(5, MakeWav(140000, 8000));
  EXPECT_FALSE(bank.Load(5, "wav/i5.wav"));
  EXPECT_EQ(bank.sounds.count(5), 0u);

  // Only id 1 starts. Ids 0 and 2 have no prepared sound, and id 5 is absent, so none of them
  // stops sound 1 or triggers a conversion at play time.
  const int prepared = audio.prepareCount;
  bank.Play(1, true);
  bank.Play(0, true);
  bank.Play(2, true);
  bank.Play(5, true);
  EXPECT_EQ(audio.StartedIds(), (std::vector<int>{1}));
  EXPECT_EQ(audio.playingId, 1) << "an image that plays nothing stops nothing";
  EXPECT_EQ(audio.prepareCount, prepared);
}

// The length and frame caps each hold at their value and refuse one frame past it, naming the
// file on stderr with the cap; a sound refused so is kept, silent.
TEST_F(SoundBankTest, EachCapHoldsAtItsValueAndRefusesOneFramePastWithItsLine) {
  // Each pair sits exactly at a cap and one frame past it. 20001 frames at 4000 Hz is 5000.25 ms,
  // which the line reports as 5001.
  const struct {
    const char* what;
    uint32_t frames, rate;
    const char* cap;  // the words of the cap that refuses it; null: it plays
  } cases[] = {
      {"5000 ms at 4 kHz", 20000, 4000, nullptr},
      {"a frame more: 5001 ms", 20001, 4000, "a sound of 5001 ms, over the 5000 a sound may last"},
      {"220500 frames at 192 kHz", 220500, 192000, nullptr},
      {"a frame more", 220501, 192000, "a sound of 220501 frames, over the 220500 a sound may have"},
  };
  vortaline::ForgetRefusedFiles();
  OSound bank(nullptr);
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "wav/i" + std::to_string(id) + ".wav";
    // MakeWavOfFrames sets the frame count exactly, so each case lands on the boundary rather than
    // on a rounded length.
    WriteSound(id, soundtest::MakeWavOfFrames(c.frames, c.rate));
    ::testing::internal::CaptureStderr();
    const bool loaded = bank.Load(id, name.c_str());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(bank.sounds.at(id).prepared != nullptr, !c.cap);
    // A refusal prints one stderr line with the full path and the cap's words. An accepted file
    // prints nothing.
    EXPECT_EQ(said, c.cap ? "Vortaline: the data file " + root + "/" + name + " is refused at a cap: " + c.cap + "\n"
                          : "");
    ++id;
  }
}

// A failed load of id 2 also removes the sound already loaded under that id. Loading with a null
// name fails too, so afterwards the bank is empty and neither play reaches the backend.
TEST_F(SoundBankTest, MissingFileLeavesItsIdSilentEvenOverAnEarlierSound) {
  OSound bank(nullptr);
  WriteSound(2, MakeWav(100));
  ASSERT_TRUE(bank.Load(2, "wav/i2.wav"));
  EXPECT_FALSE(bank.Load(2, "wav/none.wav"));
  EXPECT_FALSE(bank.Load(4, nullptr));
  EXPECT_TRUE(bank.sounds.empty());
  bank.Play(2, true);
  bank.Play(4, true);
  EXPECT_TRUE(audio.plays.empty());
}

// Unload(4) removes one sound, Unload(7) finds nothing, and Unload(-1) removes everything.
TEST_F(SoundBankTest, UnloadFreesImagesWhileTheBackendPlaysItsOwnCopy) {
  OSound bank(nullptr);
  LoadAll(bank);
  // The image is copied before the unloads, because the bank's own copy goes away with them.
  const std::vector<unsigned char> image = bank.sounds.at(1).data;
  bank.Play(1, true);
  bank.Unload(4);
  EXPECT_EQ(bank.sounds.count(4), 0u);
  bank.Unload(7);  // no such sound: nothing
  EXPECT_EQ(bank.sounds.size(), 6u);
  bank.Unload(-1);
  EXPECT_TRUE(bank.sounds.empty());
  EXPECT_TRUE(audio.IsPlaying());
  // The backend keeps playing its own copy of sound 1 after the bank has freed it.
  EXPECT_EQ(audio.playingImage, image);
  for (int id = 0; id < 7; ++id) bank.Play(id, true);
  // With the bank empty, none of the seven requests reaches the backend, so only the first play
  // remains recorded.
  EXPECT_EQ(audio.plays.size(), 1u);
}

TEST_F(SoundBankTest, DestroyingTheBankStopsItsSound) {
  {
    OSound bank(nullptr);
    LoadAll(bank);
    bank.Play(2, true);
    ASSERT_TRUE(audio.IsPlaying());
  }
  // Exactly one stop comes from the bank's destruction.
  EXPECT_EQ(audio.stopCount, 1);
  EXPECT_FALSE(audio.IsPlaying());
}

// This test uses the global soundBank, so it is emptied first and again at the end. Ids 0, 2 and 6
// get files, and those are the only ones that load. Id 1 plays nothing. Id 6 starts even without
// interrupting, because nothing else is playing.
TEST_F(SoundBankTest, InterfaceSoundsLoadByNumberAndMissingOnesStaySilent) {
  for (int id : {0, 2, 6}) WriteSound(id, MakeWav(lengthOf[id]));
  soundBank.Unload(-1);
  LoadInterfaceSounds(nullptr);
  std::vector<int> ids;
  for (const auto& [id, info] : soundBank.sounds) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{0, 2, 6}));
  EXPECT_EQ(soundBank.sounds.at(6).fileName, "wav/i6.wav");
  soundBank.Play(1, true);
  soundBank.Play(6, false);
  EXPECT_EQ(audio.StartedIds(), (std::vector<int>{6}));
  soundBank.Unload(-1);
}

}  // namespace
