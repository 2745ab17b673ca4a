/*
 * Fills the search words box with distinct two-byte characters, each followed by CR LF. Each byte
 * comes from one reading of the CPU time-stamp counter, or the steady clock on other targets.
 * Characters already drawn are skipped. The run ends at the wanted count, on a stop, or after
 * kMaxDraws draws.
 */
#include "collect/RandomWords.h"

#include <bitset>
#include <chrono>
#include <string>

#include "task/CurrentTask.h"
#include "text/IntegerValue.h"
#include "ui/MainControls.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace pixora {
namespace {

namespace mc = main_controls;

// The draw cap ends the loop even when more characters are wanted than the 43 × 43 = 1849 pairs
// that exist.
constexpr int kMaxDraws = 1000000;
constexpr unsigned char kFirstByte = 0xB0;
constexpr int kByteSpan = 43;

std::uint32_t CounterReading() {
#if defined(__x86_64__) || defined(__i386__)
  return static_cast<std::uint32_t>(__rdtsc());
#else
  return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

}  // namespace

unsigned char RandomWordByte(std::uint32_t counter) {
  // Counter 0 gives mixed 2531011; shifted right by 16 that is 38, r = 38 + 38 = 76, and the byte
  // is 180 (0xB4). Since r is always 38..80, the byte is always 176..218.
  const std::uint32_t mixed = counter * 214013u + 2531011u;  // mod 2^32 by unsigned wrap
  const std::uint32_t r = 38 + ((mixed >> 16) & 0x7FFF) % 43;
  return static_cast<unsigned char>(256 - r);
}

void GenerateRandomWords(CollectContext& context) {
  WindowModel& main = context.main;
  const int wanted = IntegerValue(main.GetText(mc::kWordCount, PropertyId::Content));
  // Characters already taken, indexed by their two bytes; checking whole
  // characters (not bytes) so that two neighbours never fake a match.
  std::bitset<kByteSpan * kByteSpan> taken;
  int count = 0;
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const unsigned char first = RandomWordByte(CounterReading());
    const unsigned char second = RandomWordByte(CounterReading());
    // Each byte is 0..42 above kFirstByte, so the index is 0..1848, which fits the 1849 bits.
    const size_t index = (first - kFirstByte) * kByteSpan + (second - kFirstByte);
    if (taken.test(index)) continue;
    taken.set(index);
    const char character[] = {static_cast<char>(first), static_cast<char>(second), '\r', '\n'};
    if (CurrentTask::StopRequested()) return;
    main.SetText(mc::kSearchWords, PropertyId::Content,
                 main.GetText(mc::kSearchWords, PropertyId::Content) +
                     std::string(character, sizeof character));
    // A wanted count of 0 or less still stops only after one character has been appended.
    if (++count >= wanted) return;
    if (!CurrentTask::ProcessPending()) return;
  }
}

}  // namespace pixora
