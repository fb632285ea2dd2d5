// The wave-out volume: read at start, written back only after the program's own change, and
// harmless without a card, a line or a control.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/alsa/AlsaMixer.h"
#include "engine/sound/OSound.h"
#include "engine/sound/OVolumeOut.h"

namespace {

// What a fake mixer holds; shared so a test can look after the owner is gone.
struct Card {
  // Fake card state. The flags decide which mixer calls fail, and sets counts the volume writes.
  bool hasLine = true, hasVolume = true, failRead = false, hasSwitch = true;
  int minimum = 0, maximum = 65535;
  std::vector<int> volume = {1234, 1234};
  int sets = 0;
  bool switchOn = true;
  int selectedLine = -1;
  int controlId = 7;
  // Pending change notices, handed out front first by TakeChange.
  std::vector<int> notices;  // control ids of waiting change notices
  // When set, TakeChange never runs out and keeps reporting the volume control.
  bool endlessNotices = false;
};

// A Mixer whose every answer comes from the shared Card. The test can then change the card between
// calls and inspect it after the owner is destroyed.
class FakeMixer : public platform::Mixer {
 public:
  explicit FakeMixer(std::shared_ptr<Card> card) : card(std::move(card)) {}
  bool SelectLine(int lineType) override {
    card->selectedLine = lineType;
    return card->hasLine;
  }
  bool HasVolume() override { return card->hasVolume; }
  int Channels() override { return static_cast<int>(card->volume.size()); }
  // The range is written out even when the call reports no volume control.
  bool VolumeRange(int& minimum, int& maximum) override {
    minimum = card->minimum;
    maximum = card->maximum;
    return card->hasVolume;
  }
  // at() throws for a channel past the card's channel count.
  bool GetVolume(int channel, int& value) override {
    if (card->failRead) return false;
    value = card->volume.at(static_cast<size_t>(channel));
    return true;
  }
  // One value is applied to every channel, and each call is counted in sets.
  bool SetVolume(int value) override {
    ++card->sets;
    for (int& v : card->volume) v = value;
    return true;
  }
  bool SetLineEnabled(bool on) override {
    if (!card->hasSwitch) return false;
    card->switchOn = on;
    return true;
  }
  int VolumeControlId() override { return card->controlId; }
  bool TakeChange(int& controlId) override {
    if (card->endlessNotices) {
      controlId = card->controlId;
      return true;
    }
    if (card->notices.empty()) return false;
    controlId = card->notices.front();
    card->notices.erase(card->notices.begin());
    return true;
  }

 private:
  std::shared_ptr<Card> card;
};

std::unique_ptr<platform::Mixer> Fake(const std::shared_ptr<Card>& card) { return std::make_unique<FakeMixer>(card); }

// Constructing the bank selects the WaveOut line and reads the start volume of 1234. With a range
// of 0 to 65535 it reports 65535 steps, and it makes its volumeOut the active one.
TEST(VolumeOutTest, BankReadsTheWaveOutputVolumeAtStart) {
  auto card = std::make_shared<Card>();
  OSound bank(Fake(card));
  EXPECT_EQ(card->selectedLine, platform::Mixer::WaveOut);
  EXPECT_EQ(bank.savedVolume, 1234);
  EXPECT_TRUE(bank.volumeOut.IsAvailable());
  EXPECT_EQ(bank.volumeOut.GetMinimum(), 0);
  EXPECT_EQ(bank.volumeOut.GetMaximum(), 65535);
  EXPECT_EQ(bank.volumeOut.GetSteps(), 65535);
  EXPECT_EQ(bank.volumeOut.channels, 2);
  EXPECT_EQ(activeVolumeOut, &bank.volumeOut);
}

// Writing the start-up volume back would only undo what the user set while the game ran.
TEST(VolumeOutTest, UserChangeMeanwhileSurvivesTheEnd) {
  // The volume is changed behind the program's back. The bank wrote nothing itself, so nothing is
  // written at its end.
  auto card = std::make_shared<Card>();
  { OSound bank(Fake(card)); card->volume = {500, 500}; }
  EXPECT_EQ(card->volume, (std::vector<int>{500, 500}));
  EXPECT_EQ(card->sets, 0);
}

// The program's own change to 3000 is undone to the start value of 1234 when the bank is
// destroyed.
TEST(VolumeOutTest, ProgramsOwnChangeIsUndoneAtTheEnd) {
  auto card = std::make_shared<Card>();
  {
    OSound bank(Fake(card));
    bank.volumeOut.SetVolume(3000);
    EXPECT_EQ(bank.volumeOut.GetVolume(), 3000);
  }
  EXPECT_EQ(card->volume, (std::vector<int>{1234, 1234}));
}

struct UnavailableCase {
  const char* name;
  bool mixer, line, control, failRead;
  bool available;
};

class UnavailableVolumeTest : public ::testing::TestWithParam<UnavailableCase> {};

// Each case removes one thing: the mixer, the line, the control, or the ability to read the
// volume. savedVolume and GetVolume answer -1 in every case.
TEST_P(UnavailableVolumeTest, AnswersMinusOneAndChangesNothing) {
  const UnavailableCase& c = GetParam();
  auto card = std::make_shared<Card>();
  card->hasLine = c.line;
  card->hasVolume = c.control;
  card->failRead = c.failRead;
  // Without a mixer the active pointer must stay as it was, so its value is taken before the bank
  // is created.
  OVolumeOut* before = activeVolumeOut;  // the program's own bank may hold a real card
  {
    OSound bank(c.mixer ? Fake(card) : nullptr);
    EXPECT_EQ(bank.savedVolume, -1);
    EXPECT_EQ(bank.volumeOut.IsAvailable(), c.available);
    EXPECT_EQ(bank.volumeOut.GetVolume(), -1);
    if (!c.available) {
      EXPECT_EQ(bank.volumeOut.GetSteps(), -1);
      EXPECT_EQ(bank.volumeOut.GetMinimum(), -1);
      EXPECT_EQ(bank.volumeOut.GetMaximum(), -1);
      bank.volumeOut.SetVolume(100);
    }
    if (!c.line) {
      EXPECT_FALSE(bank.volumeOut.EnableLine());
    }
    if (!c.mixer) {
      EXPECT_EQ(activeVolumeOut, before);
    } else if (!c.line) {
      EXPECT_EQ(activeVolumeOut, nullptr);
    }
  }
  // Even SetVolume(100) on an unavailable volume wrote nothing.
  EXPECT_EQ(card->sets, 0);
  EXPECT_EQ(card->volume, (std::vector<int>{1234, 1234}));
}

// In ReadFails the control exists, so the volume counts as available, but the start volume could
// not be read.
INSTANTIATE_TEST_SUITE_P(Cases, UnavailableVolumeTest,
                         ::testing::Values(UnavailableCase{"NoMixer", false, true, true, false, false},
                                           UnavailableCase{"NoLine", true, false, true, false, false},
                                           UnavailableCase{"NoControl", true, true, false, false, false},
                                           UnavailableCase{"ReadFails", true, true, true, true, true}),
                         [](const ::testing::TestParamInfo<UnavailableCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(VolumeOutTest, SetVolumeKeepsToTheControlsRange) {
  auto card = std::make_shared<Card>();
  card->minimum = 100;
  card->maximum = 200;
  card->volume = {150, 150};
  OVolumeOut volume(0, Fake(card));
  // 201 and 99 fall outside 100..200. 0 is below the minimum. -1 becomes 4294967295, and
  // 0x80000000 is also far above the maximum. All of them are refused without a write.
  for (unsigned outside : {201u, 99u, 0u, static_cast<unsigned>(-1), 0x80000000u}) volume.SetVolume(outside);
  EXPECT_EQ(card->sets, 0);
  EXPECT_FALSE(volume.ChangedByProgram());
  // Both ends of the range are accepted and mark the volume as changed by the program.
  volume.SetVolume(200);
  EXPECT_EQ(card->volume, (std::vector<int>{200, 200}));
  volume.SetVolume(100);
  EXPECT_EQ(card->volume, (std::vector<int>{100, 100}));
  EXPECT_TRUE(volume.ChangedByProgram());
}

TEST(VolumeOutTest, LineIsMutedAndUnmutedThroughItsSwitch) {
  auto card = std::make_shared<Card>();
  // The line type 2 is handed to the mixer as the Speakers line.
  OVolumeOut volume(2, Fake(card));
  EXPECT_EQ(card->selectedLine, platform::Mixer::Speakers);
  EXPECT_TRUE(volume.DisableLine());
  EXPECT_FALSE(card->switchOn);
  EXPECT_TRUE(volume.EnableLine());
  EXPECT_TRUE(card->switchOn);
  card->hasSwitch = false;
  // Without a switch on the card, muting reports failure.
  EXPECT_FALSE(volume.DisableLine());
}

// The callback records its last arguments and counts its calls.
int lastValue, lastUser, calls;
int Record(int value, int user) {
  lastValue = value, lastUser = user, ++calls;
  return 0;
}

TEST(VolumeOutTest, ChangeNoticesOfTheVolumeControlReachTheCallback) {
  auto card = std::make_shared<Card>();
  OVolumeOut volume(0, Fake(card));
  calls = 0;
  card->notices = {7};
  DispatchVolumeChanges();  // no callback yet: nothing to call
  volume.SetChangeCallback(Record, 42);
  card->volume = {900, 900};
  // Only the notice carrying the volume control's id (7) triggers the callback, and it passes the
  // current volume of 900 with the user value 42.
  card->notices = {3, 7};  // another control's notice is not ours
  DispatchVolumeChanges();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastValue, 900);
  EXPECT_EQ(lastUser, 42);
  card->failRead = true;
  card->notices = {7};
  // A notice whose volume cannot be read calls nothing.
  DispatchVolumeChanges();
  EXPECT_EQ(calls, 1);
  // A mixer that never runs out of notices cannot hold the caller.
  card->failRead = false;
  card->endlessNotices = true;
  // Dispatching returns even though the mixer never runs out of notices, after calling back at
  // least twice.
  DispatchVolumeChanges();
  EXPECT_GT(calls, 1);
}

TEST(VolumeOutTest, NoticesStopWithTheObject) {
  auto card = std::make_shared<Card>();
  calls = 0;
  {
    OVolumeOut volume(0, Fake(card));
    volume.SetChangeCallback(Record, 1);
  }
  // Destroying the object clears the active pointer, so a later dispatch has no callback to reach.
  EXPECT_EQ(activeVolumeOut, nullptr);
  DispatchVolumeChanges();
  EXPECT_EQ(calls, 0);
}

// This machine may have no sound card at all; a card that is not there must simply be absent.
TEST(AlsaMixerTest, MissingCardLeavesTheVolumeUnavailable) {
  // A card that does not exist, or no card name at all, gives no mixer.
  EXPECT_EQ(platform::AlsaMixer::Open("hw:99"), nullptr);
  EXPECT_EQ(platform::AlsaMixer::Open(nullptr), nullptr);
  OVolumeOut missing(0, platform::AlsaMixer::Open("hw:99"));
  EXPECT_FALSE(missing.IsAvailable());
  EXPECT_EQ(missing.GetVolume(), -1);
  missing.SetVolume(0);
  EXPECT_FALSE(missing.ChangedByProgram());
  EXPECT_FALSE(missing.EnableLine());
}

TEST(AlsaMixerTest, DefaultCardAnswersConsistently) {
  OVolumeOut system(0);
  // The machine may have no card. In that case everything answers -1. Otherwise the current volume
  // must lie within the reported range.
  if (!system.IsAvailable()) {
    EXPECT_EQ(system.GetVolume(), -1);
    EXPECT_EQ(system.GetMaximum(), -1);
    return;
  }
  int volume = system.GetVolume();
  EXPECT_GE(volume, system.GetMinimum());
  EXPECT_LE(volume, system.GetMaximum());
  DispatchVolumeChanges();
}

}  // namespace
