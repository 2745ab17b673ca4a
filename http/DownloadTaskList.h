#pragma once
// The process-wide list of every download ever started, in start order; a
// download's index is its 1-based place in it. The list only grows. It does
// not keep a task alive: once a download has ended and its threads are gone,
// its place stays but finds nothing.

#include <functional>
#include <memory>

namespace pixora {

class DownloadTask;

class DownloadTaskList {
 public:
  // Appends a task (nullptr for a start that failed) and returns its index.
  static int Append(const std::shared_ptr<DownloadTask>& task);
  // The task at `index` while it exists; nullptr otherwise (or for an index
  // outside the list).
  static std::shared_ptr<DownloadTask> Find(int index);
  // Calls `visit` for every task that still exists, in start order.
  static void ForEach(const std::function<void(DownloadTask&)>& visit);
};

}  // namespace pixora
