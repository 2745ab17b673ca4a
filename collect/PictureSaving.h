#pragma once
// The download-and-save primitives shared by every collection: preview,
// picture files and folders on GBK paths.

#include <cstddef>
#include <string_view>

#include "platform/FileResult.h"
#include "ui/WindowModel.h"

namespace pixora {

// The wallpaper sources keep only answers of at least this many bytes;
// smaller ones are error pages, empty answers or thumbnails.
inline constexpr std::size_t kSmallestKeptWallpaper = 10001;

// Shows the bytes in the preview box when the preview switch is ticked at the
// moment of the call.
void ShowPreview(WindowModel& main, std::string_view bytes);

// Replaces the file with exactly these bytes (an empty string gives an empty
// file). The bytes go to a temporary file that is renamed over the target, so
// a stop, a crash or a full disk never leaves a truncated picture.
FileResult SavePicture(std::string_view path, std::string_view bytes);

// Exactly one folder level; fails when the parent is missing or it exists (EEXIST).
FileResult CreateFolder(std::string_view path);

// Every missing level; success when the path is a folder afterwards.
FileResult CreateFolderTree(std::string_view path);

}  // namespace pixora
