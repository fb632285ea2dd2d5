// The SDL voice on SDL's dummy driver, which consumes sound in real time without a device: the
// one-voice rules with real timing, decoding, conversion, the no-device fallback, and the device
// that opens on the first sound and closes after a silence (on a clock the test moves).
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "engine/platform/sdl/SdlAudio.h"
#include "sound/WavFixture.h"

using platform::SdlAudio;
using soundtest::MakeWav;

// What this program holds through operator new, so a test can tell how much a prepared sound keeps.
namespace {
std::atomic<long long> heldBytes{0};
constexpr size_t kHeader = alignof(std::max_align_t);
}  // namespace

void* operator new(size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  std::memcpy(block, &size, sizeof size);
  heldBytes += static_cast<long long>(size);
  return block + kHeader;
}
void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  // The block starts kHeader bytes before what the caller was given.
  auto* block = reinterpret_cast<unsigned char*>(reinterpret_cast<uintptr_t>(pointer) - kHeader);
  size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  heldBytes -= static_cast<long long>(size);
  std::free(block);
}
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the voice falls silent; false when it is still busy after limitMs.
bool WaitForSilence(SdlAudio& audio, int limitMs) {
  auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (audio.IsPlaying()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool HasDummyDriver() {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
    if (std::strcmp(SDL_GetAudioDriver(i), "dummy") == 0) return true;
  return false;
}

bool AudioSubsystemRuns() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }

// The helper opens and closes the device: waits until it stands open (or closed); false when it
// does not within limitMs.
bool Settles(SdlAudio& audio, bool open, int limitMs = 5000) {
  auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (audio.IsOpen() != open) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool FailsWithin(SdlAudio& audio, int limitMs) {
  auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (!audio.OpenFailed()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!audio.Open()) GTEST_SKIP() << "no dummy audio driver in this SDL";
  }
  SdlAudio audio;
};

TEST_F(SdlAudioTest, PlaysFromItsOwnCopyUntilTheSoundEnds) {
  {
    std::vector<unsigned char> wav = MakeWav(800);
    audio.PlayWave(1, wav.data(), wav.size(), true);
  }  // the caller's image is gone; the voice must not need it
  EXPECT_TRUE(audio.IsPlaying());
  EXPECT_TRUE(WaitForSilence(audio, 5000));
}

TEST_F(SdlAudioTest, QuietSoundIsDroppedWhileAnotherPlays) {
  std::vector<unsigned char> longer = MakeWav(1500), shorter = MakeWav(50);
  audio.PlayWave(1, longer.data(), longer.size(), true);
  audio.PlayWave(5, shorter.data(), shorter.size(), false);
  Sleep(400);
  // Had the short sound replaced the long one it would be over by now.
  EXPECT_TRUE(audio.IsPlaying());
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying());
}

TEST_F(SdlAudioTest, InterruptingSoundReplacesTheCurrentOne) {
  std::vector<unsigned char> longer = MakeWav(4000), shorter = MakeWav(100);
  audio.PlayWave(1, longer.data(), longer.size(), true);
  audio.PlayWave(2, shorter.data(), shorter.size(), true);
  EXPECT_TRUE(WaitForSilence(audio, 2500));
}

TEST_F(SdlAudioTest, DamagedImagesAreIgnoredAndStopNothing) {
  std::vector<unsigned char> wav = MakeWav(1500);
  audio.PlayWave(1, wav.data(), wav.size(), true);
  std::vector<unsigned char> cut(wav.begin(), wav.begin() + 30), junk(300, 0x5A), bogusLength = MakeWav(100);
  bogusLength[40] = bogusLength[41] = bogusLength[42] = bogusLength[43] = 0xFF;
  audio.PlayWave(2, nullptr, 0, true);
  audio.PlayWave(2, cut.data(), cut.size(), true);
  audio.PlayWave(2, junk.data(), junk.size(), true);
  // A data length beyond the file, or a rate no sound has, is no sound either.
  std::vector<unsigned char> oneHertz = MakeWav(100);
  oneHertz[24] = 1;
  oneHertz[25] = oneHertz[26] = oneHertz[27] = 0;
  audio.PlayWave(3, bogusLength.data(), bogusLength.size(), true);
  audio.PlayWave(3, oneHertz.data(), oneHertz.size(), true);
  EXPECT_EQ(audio.Prepare(bogusLength.data(), bogusLength.size()), nullptr);
  EXPECT_EQ(audio.Prepare(oneHertz.data(), oneHertz.size()), nullptr);
  Sleep(300);
  EXPECT_TRUE(audio.IsPlaying());
  EXPECT_TRUE(WaitForSilence(audio, 2500));
}

TEST_F(SdlAudioTest, OtherFormatsAreConvertedToTheDevice) {
  for (auto wav : {MakeWav(400, 11025, 1, 8), MakeWav(400, 44100, 2, 16), MakeWav(400, 22050, 1, 16)}) {
    audio.PlayWave(0, wav.data(), wav.size(), true);
    EXPECT_TRUE(audio.IsPlaying());
    EXPECT_TRUE(WaitForSilence(audio, 5000));
  }
}

// A backend on a clock the test sets; reads counts the clock's readings.
class SdlAudioIdleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!HasDummyDriver()) GTEST_SKIP() << "no dummy audio driver in this SDL";
    ASSERT_FALSE(AudioSubsystemRuns());
  }
  // Once the sound has ended: still open a millisecond before the idle time, closed at it.
  void ExpectOpenUntilTheIdleTimeThenClosed() {
    ASSERT_TRUE(WaitForSilence(audio, 5000));
    nowMs += SdlAudio::kIdleCloseMs - 1;
    audio.Idle();
    Sleep(100);  // time enough for the helper to close it, were it asked to
    EXPECT_TRUE(audio.IsOpen());
    nowMs += 1;
    audio.Idle();
    EXPECT_TRUE(Settles(audio, false));
  }

  uint64_t nowMs = 1000;
  int reads = 0;
  SdlAudio audio{[this] {
    ++reads;
    return nowMs;
  }};
};

TEST_F(SdlAudioIdleTest, SoundsArePreparedBeforeAnyDeviceAndPlayAtTheirLength) {
  std::vector<unsigned char> mono = MakeWav(500, 22050, 1, 16), bytes = MakeWav(300, 11025, 1, 8),
                             stereo = MakeWav(300, 44100, 2, 16);
  auto first = audio.Prepare(mono.data(), mono.size());
  auto second = audio.Prepare(bytes.data(), bytes.size());
  auto third = audio.Prepare(stereo.data(), stereo.size());
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_NE(third, nullptr);
  EXPECT_FALSE(audio.IsOpen());
  EXPECT_FALSE(AudioSubsystemRuns());
  // Converted for the device it had not seen: half a second lasts half a second on it (a wrong
  // rate or channel count would halve or double it).
  auto start = Clock::now();
  audio.Play(0, first, true);
  ASSERT_TRUE(Settles(audio, true));
  EXPECT_TRUE(audio.IsPlaying());
  EXPECT_TRUE(WaitForSilence(audio, 5000));
  const auto lasted = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_GE(lasted, 400);
  EXPECT_LE(lasted, 2000);
}

TEST_F(SdlAudioIdleTest, NothingRunsUntilASoundPlaysAndIdleCostsNothingMeanwhile) {
  for (int i = 0; i < 100; ++i) audio.Idle();
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying());
  audio.Play(0, nullptr, true);  // nothing to play opens nothing
  EXPECT_FALSE(audio.IsOpen());
  EXPECT_FALSE(AudioSubsystemRuns());
  EXPECT_EQ(reads, 0);
  std::vector<unsigned char> wav = MakeWav(300);
  audio.PlayWave(0, wav.data(), wav.size(), false);  // a sound that does not interrupt opens too
  EXPECT_TRUE(Settles(audio, true));
  EXPECT_TRUE(AudioSubsystemRuns());
  EXPECT_TRUE(audio.IsPlaying());
}

TEST_F(SdlAudioIdleTest, SilenceClosesTheDeviceAfterTheIdleTimeAndTheNextSoundOpensItAgain) {
  std::vector<unsigned char> wav = MakeWav(50);
  audio.PlayWave(0, wav.data(), wav.size(), true);
  ASSERT_TRUE(Settles(audio, true));
  ExpectOpenUntilTheIdleTimeThenClosed();
  EXPECT_TRUE(AudioSubsystemRuns()) << "kept for the next sound";
  EXPECT_FALSE(audio.IsPlaying());
  EXPECT_FALSE(audio.OpenFailed());
  const int readsWhenClosed = reads;
  audio.Idle();
  EXPECT_EQ(reads, readsWhenClosed);
  // Long enough to be still playing once the device stands open on a busy machine.
  std::vector<unsigned char> longer = MakeWav(5000);
  audio.PlayWave(0, longer.data(), longer.size(), true);
  EXPECT_TRUE(Settles(audio, true));
  EXPECT_TRUE(audio.IsPlaying());
}

TEST_F(SdlAudioIdleTest, ASoundStartedJustBeforeTheTimeoutIsNotCutOff) {
  std::vector<unsigned char> click = MakeWav(50), longer = MakeWav(1500);
  audio.PlayWave(0, click.data(), click.size(), true);
  ASSERT_TRUE(WaitForSilence(audio, 5000));
  nowMs += SdlAudio::kIdleCloseMs - 10;
  audio.Idle();
  audio.PlayWave(1, longer.data(), longer.size(), true);
  nowMs += 20;  // past the timeout counted from the click
  audio.Idle();
  EXPECT_TRUE(audio.IsOpen());
  EXPECT_TRUE(audio.IsPlaying());
  // A sound longer than the timeout is not cut off either.
  nowMs += 10 * SdlAudio::kIdleCloseMs;
  audio.Idle();
  EXPECT_TRUE(audio.IsOpen());
  EXPECT_TRUE(audio.IsPlaying());
  // The silence counts from the last time Idle heard it.
  ExpectOpenUntilTheIdleTimeThenClosed();
}

TEST_F(SdlAudioIdleTest, AFailedOpenIsNotTriedAgain) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<unsigned char> wav = MakeWav(300);
  auto sound = audio.Prepare(wav.data(), wav.size());
  ASSERT_NE(sound, nullptr);
  audio.Play(0, sound, true);
  EXPECT_TRUE(FailsWithin(audio, 5000));
  EXPECT_FALSE(audio.IsOpen());
  EXPECT_TRUE(audio.OpenFailed());
  EXPECT_FALSE(AudioSubsystemRuns());
  // The dummy driver would open now; the backend does not ask again.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  audio.Play(0, sound, true);
  audio.Play(0, sound, false);
  EXPECT_FALSE(audio.Open());
  EXPECT_FALSE(audio.IsOpen());
  EXPECT_FALSE(AudioSubsystemRuns());
  EXPECT_FALSE(audio.IsPlaying());
  audio.Idle();
  audio.StopAll();
}

// The device SDL has playing for the backend; 0 when none.
SDL_AudioDeviceID PlayingDevice() {
  for (SDL_AudioDeviceID id = 1; id < 64; ++id)
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
  return 0;
}

// While SDL's audio thread cannot stop (its device lock is held here), the Idle that closes the
// device and the Play that opens it again return at once: the frame loop that calls them is
// never held by the sound device. The sound plays once the device stands again.
TEST_F(SdlAudioIdleTest, ClosingAndReopeningNeverHoldTheCaller) {
  std::vector<unsigned char> click = MakeWav(50), longer = MakeWav(300);
  audio.PlayWave(0, click.data(), click.size(), true);
  ASSERT_TRUE(Settles(audio, true));
  ASSERT_TRUE(WaitForSilence(audio, 5000));
  const SDL_AudioDeviceID id = PlayingDevice();
  ASSERT_NE(id, 0u);
  nowMs += SdlAudio::kIdleCloseMs;
  SDL_LockAudioDevice(id);
  std::atomic<int> stage{0};
  std::thread caller([&] {
    audio.Idle();
    stage = 1;
    audio.PlayWave(1, longer.data(), longer.size(), true);
    stage = 2;
  });
  const auto end = Clock::now() + std::chrono::seconds(3);
  while (stage != 2 && Clock::now() < end) Sleep(2);
  const int reached = stage;
  SDL_UnlockAudioDevice(id);
  caller.join();
  EXPECT_EQ(reached, 2) << (reached == 0 ? "Idle" : "Play") << " waited for SDL's audio thread to stop";
  EXPECT_TRUE(audio.IsPlaying()) << "a sound played while the device closes waits for the next open";
  EXPECT_TRUE(Settles(audio, true));
  const auto start = Clock::now();
  EXPECT_TRUE(WaitForSilence(audio, 5000));
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 200)
      << "the whole sound is heard";
}

// The end of the program while the helper opens or closes the device waits for it, and leaves
// no audio running.
TEST_F(SdlAudioIdleTest, EndingWhileTheDeviceOpensOrClosesLeavesNothingRunning) {
  std::vector<unsigned char> wav = MakeWav(300);
  {
    SdlAudio opening;
    opening.PlayWave(0, wav.data(), wav.size(), true);
  }
  EXPECT_FALSE(AudioSubsystemRuns());
  {
    uint64_t t = 1000;
    SdlAudio closing([&t] { return t; });
    ASSERT_TRUE(closing.Open());
    t += SdlAudio::kIdleCloseMs;
    closing.Idle();
    closing.PlayWave(0, wav.data(), wav.size(), true);
    closing.Idle();
  }
  EXPECT_FALSE(AudioSubsystemRuns());
  EXPECT_EQ(PlayingDevice(), 0u);
}

// A sound keeps its samples in the device's format and nothing more: not the conversion's work
// buffer, which for a fast rate is several times the sound.
TEST(SdlAudioPrepareTest, ASoundKeepsOnlyItsConvertedSamples) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio audio;
  const struct {
    uint32_t rate;
    int channels, bits;
  } cases[] = {{192000, 1, 8}, {96000, 2, 16}, {8000, 1, 8}, {44100, 2, 16}};
  for (const auto& c : cases) {
    const std::vector<unsigned char> wav = MakeWav(1000, c.rate, c.channels, c.bits);
    const long long before = heldBytes;
    auto sound = audio.Prepare(wav.data(), wav.size());
    ASSERT_NE(sound, nullptr) << c.rate;
    const long long kept = heldBytes - before;
    // One second at 44100 Hz, two channels of two bytes; a little more for the sound's record.
    EXPECT_GT(kept, 44100 * 4 * 9 / 10) << c.rate;
    EXPECT_LT(kept, 44100 * 4 * 11 / 10) << c.rate << " Hz, " << c.channels << " channels, " << c.bits << " bits";
  }
}

TEST(SdlAudioNoDeviceTest, WithoutADeviceEverythingIsSilentAndHarmless) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudio audio;
  EXPECT_FALSE(audio.Open());
  EXPECT_FALSE(audio.IsOpen());
  std::vector<unsigned char> wav = MakeWav(100);
  audio.PlayWave(0, wav.data(), wav.size(), true);
  EXPECT_FALSE(audio.IsPlaying());
  audio.StopAll();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
