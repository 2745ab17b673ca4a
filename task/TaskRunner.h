#pragma once
// Starts background tasks, each on a thread of its own with a stop state and
// the program's task clock bound (CurrentTask), and keeps their threads so
// that they can be joined: tests wait for every task, and no thread outlives
// the runner.

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "task/TaskClock.h"
#include "task/TaskContext.h"
#include "task/TaskHandle.h"

namespace pixora {

class TaskRunner {
 public:
  // `clock` scales every pause of the tasks; it must outlive the runner.
  explicit TaskRunner(const TaskClock& clock);
  // Asks every running task to stop and joins them all.
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // Runs `entry` on a new thread at once; its progress reports go to
  // `progress`. An empty handle when the thread could not be created
  // (nothing runs then).
  TaskHandle StartTask(std::function<void()> entry, ProgressSink progress = {});
  // Waits until every task started so far (and any they started) has ended.
  void JoinAll();
  // Asks every task to stop, then joins them.
  void StopAll();

 private:
  struct Worker {
    std::thread thread;
    TaskHandle handle;
  };
  void ReapFinished();
  std::vector<Worker> TakeAll();

  const TaskClock& clock_;
  std::mutex mutex_;
  std::vector<Worker> workers_;
};

}  // namespace pixora
