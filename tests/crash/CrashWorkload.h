#pragma once
// What the crash worker does over and over until it is killed, and what the
// crash test expects to find afterwards: shared by both, so that the test
// knows every value the worker may have written.

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

#include "ui/WindowModel.h"

namespace pixora::crash {

// The worker's command lines: <worker> <mode> <folder> [more].
inline constexpr std::string_view kSettings = "settings";  // folder: program folder
inline constexpr std::string_view kRunLog = "runlog";      // folder: program folder; round
inline constexpr std::string_view kPictures = "pictures";  // folder: save folder
inline constexpr std::string_view kUpdate = "update";      // folder: program folder; mirror

// The worker writes this line to standard output once its loop has begun.
inline constexpr std::string_view kReady = "ready\n";

// Settings: the main window's edit boxes and check boxes alternate between
// two whole sets of values, each saved with one write per kind.
enum class ValueSet { Old, New };
void FillWindow(WindowModel& main, ValueSet set);
// Which set the window's edit boxes (or check boxes) hold; false when they
// hold neither whole set.
bool EditBoxesHold(const WindowModel& main, ValueSet set);
bool CheckBoxesHold(const WindowModel& main, ValueSet set);

// Run log: entry `n` of worker `round`, and the fixed time every entry has.
std::string LogMessage(int round, int n);
std::tm LogTime();

// Pictures: the worker saves picture k as file PictureName(k); pictures of
// one name differ in size and bytes.
inline constexpr int kPictureNames = 4;
std::string PictureName(int k);
std::string Picture(int k);
// The k of a whole picture, or -1 when the bytes are no whole picture.
int PictureNumber(std::string_view bytes);

// Update: the new program the mirror offers, and the version file naming it.
inline constexpr std::string_view kSoftwareId = "pixora";
const std::string& NewProgram();
const std::string& NewProgramSha256();
std::string VersionFile(std::string_view file_name, std::string_view address);

}  // namespace pixora::crash
