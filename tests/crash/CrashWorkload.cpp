/*
 * Builds every value the crash worker writes, and rebuilds the same values for the test's checks.
 * Both sides derive each byte from a few inputs: a value set, a name, a round and entry number, or
 * a picture number. The checks regenerate the expected value and compare it whole, so a partly
 * written file fails instead of passing.
 */
#include "tests/crash/CrashWorkload.h"

#include <string>

#include "text/Digest.h"

namespace pixora::crash {
namespace {

// Values long enough that a write takes a while and a torn file shows.
std::string EditValue(const ControlName& name, ValueSet set) {
  const std::string stem = (set == ValueSet::Old ? "旧" : "新") + name + ";";
  std::string value;
  while (value.size() < 3000) value += stem;
  return value;
}

// Ticks alternate by position and are inverted between sets: position 0 is ticked in Old and
// unticked in New, and position 1 is the reverse.
bool Ticked(size_t position, ValueSet set) {
  return (position % 2 == 0) == (set == ValueSet::Old);
}

constexpr size_t kPictureHead = 16;

}  // namespace

void FillWindow(WindowModel& main, ValueSet set) {
  for (const ControlRef& box : main.Enumerate(ControlKind::EditBox))
    main.SetText(box.name, PropertyId::Content, EditValue(box.name, set));
  size_t position = 0;
  for (const ControlRef& box : main.Enumerate(ControlKind::CheckBox))
    main.SetBool(box.name, PropertyId::Checked, Ticked(position++, set));
}

bool EditBoxesHold(const WindowModel& main, ValueSet set) {
  for (const ControlRef& box : main.Enumerate(ControlKind::EditBox))
    if (main.GetText(box.name, PropertyId::Content) != EditValue(box.name, set)) return false;
  return true;
}

bool CheckBoxesHold(const WindowModel& main, ValueSet set) {
  size_t position = 0;
  for (const ControlRef& box : main.Enumerate(ControlKind::CheckBox))
    if (main.GetBool(box.name, PropertyId::Checked) != Ticked(position++, set)) return false;
  return true;
}

std::string LogMessage(int round, int n) {
  return "条目" + std::to_string(round) + "-" + std::to_string(n);
}

std::tm LogTime() {
  std::tm t{};
  t.tm_year = 2023 - 1900;
  t.tm_mon = 5;
  t.tm_mday = 1;
  t.tm_hour = 9;
  return t;
}

std::string PictureName(int k) {
  return "图" + std::to_string(k % kPictureNames) + ".jpg";
}

// A 16-byte head naming k, then (64 KiB + k % 7 x 96 KiB) of a byte of k's own.
std::string Picture(int k) {
  std::string head = "PIC" + std::to_string(k);
  head.resize(kPictureHead, ' ');
  // For k = 9 the head is "PIC9" padded with spaces to 16 bytes, and the body is 64 KiB + 2 x 96
  // KiB = 262144 bytes of 'j'.
  const size_t body = (64 << 10) + static_cast<size_t>(k % 7) * (96 << 10);
  return head + std::string(body, static_cast<char>('a' + k % 26));
}

int PictureNumber(std::string_view bytes) {
  if (bytes.size() < kPictureHead || !bytes.starts_with("PIC")) return -1;
  int k = 0;
  // Digits stop at the first padding space. The rebuilt picture is then compared in full, so a
  // correct head over a short or mixed body still gives -1.
  for (size_t i = 3; i < kPictureHead && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
    k = k * 10 + (bytes[i] - '0');
  return bytes == Picture(k) ? k : -1;
}

const std::string& NewProgram() {
  // Built once on first use; the digest below hashes this same string.
  static const std::string program = [] {
    // Bytes that differ from block to block, so that a piece at the wrong place shows.
    std::string bytes((3 << 20) + 777, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<char>((i * 131 + i / 4096) % 251 + 1);
    return bytes;
  }();
  return program;
}

const std::string& NewProgramSha256() {
  static const std::string digest = Digest::Hex(DigestKind::Sha256, NewProgram());
  return digest;
}

std::string VersionFile(std::string_view file_name, std::string_view address) {
  return "{\"版本\": \"3.9\", \"更新说明\": \"更快\", \"文件名\": \"" + std::string(file_name) +
         "\", \"下载地址\": \"" + std::string(address) + "\", \"sha256\": \"" + NewProgramSha256() +
         "\"}";
}

}  // namespace pixora::crash
