#include "http/DownloadTaskList.h"

#include <mutex>
#include <vector>

#include "http/DownloadTask.h"

namespace pixora {
namespace {

struct TaskList {
  std::mutex mutex;
  std::vector<std::weak_ptr<DownloadTask>> tasks;
};

TaskList& List() {
  // Never destroyed: a download may still be controlled while the process ends.
  static TaskList* list = new TaskList;
  return *list;
}

}  // namespace

int DownloadTaskList::Append(const std::shared_ptr<DownloadTask>& task) {
  TaskList& list = List();
  std::lock_guard lock(list.mutex);
  list.tasks.push_back(task);
  return static_cast<int>(list.tasks.size());
}

std::shared_ptr<DownloadTask> DownloadTaskList::Find(int index) {
  TaskList& list = List();
  std::lock_guard lock(list.mutex);
  if (index < 1 || static_cast<size_t>(index) > list.tasks.size()) return nullptr;
  return list.tasks[static_cast<size_t>(index - 1)].lock();
}

void DownloadTaskList::ForEach(const std::function<void(DownloadTask&)>& visit) {
  std::vector<std::shared_ptr<DownloadTask>> alive;
  {
    TaskList& list = List();
    std::lock_guard lock(list.mutex);
    for (const std::weak_ptr<DownloadTask>& task : list.tasks) {
      if (std::shared_ptr<DownloadTask> held = task.lock()) alive.push_back(std::move(held));
    }
  }
  // Outside the list's lock: a visit takes the task's lock, under which
  // progress callbacks may start new downloads.
  for (const std::shared_ptr<DownloadTask>& task : alive) visit(*task);
}

}  // namespace pixora
