#pragma once
// Entry points of the collections that the main window's buttons start; each
// runs as a background task.

#include <functional>

namespace pixora {

struct CollectionTasks {
  std::function<void()> keyword;       // keyword wallpapers
  std::function<void()> extraction;    // singer photos
  std::function<void()> albums;        // image-search albums
  std::function<void()> random_words;  // random search words
};

}  // namespace pixora
