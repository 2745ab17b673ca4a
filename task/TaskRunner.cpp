/*
 * Each task gets a fresh StopState and finished flag, shared by its thread and its handle, and the
 * pair stays in workers_ until it is joined. Finished workers are reaped at the next StartTask.
 * JoinAll and StopAll take the list out under the lock and join outside it.
 */
#include "task/TaskRunner.h"

#include <system_error>
#include <utility>

#include "task/CurrentTask.h"
#include "task/ThreadTiming.h"

namespace pixora {

TaskRunner::TaskRunner(const TaskClock& clock) : clock_(clock) {}

TaskRunner::~TaskRunner() {
  StopAll();
}

TaskHandle TaskRunner::StartTask(std::function<void()> entry, ProgressSink progress) {
  // Joins threads that are already done, so workers_ does not grow with every task started.
  ReapFinished();
  auto stop = std::make_shared<StopState>();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  TaskHandle handle(stop, finished);
  std::thread thread;
  try {
    thread = std::thread([entry = std::move(entry), finished,
                          context = TaskContext{stop, &clock_, std::move(progress)}]() mutable {
      ThreadTiming::WakeOnTime();
      {
        CurrentTask::Scope scope(std::move(context));
        entry();
      }
      // Set after the scope has closed, so the task's context, its progress sink included, is
      // released by the time Finished turns true.
      finished->store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    // The stop state and flag go with this frame, and no worker is recorded.
    return {};
  }
  std::lock_guard lock(mutex_);
  workers_.push_back({std::move(thread), handle});
  return handle;
}

void TaskRunner::ReapFinished() {
  std::vector<Worker> done;
  {
    std::lock_guard lock(mutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (it->handle.Finished()) {
        done.push_back(std::move(*it));
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // A finished task has only its return left to run, so these joins are short.
  for (Worker& w : done) w.thread.join();
}

std::vector<TaskRunner::Worker> TaskRunner::TakeAll() {
  std::lock_guard lock(mutex_);
  return std::exchange(workers_, {});
}

// Joining outside the lock lets running tasks still call StartTask. A task that calls this on its
// own thread is detached instead, since std::thread::join on the calling thread throws.
void TaskRunner::JoinAll() {
  // Tasks may start further tasks while we join; repeat until none is left.
  for (auto workers = TakeAll(); !workers.empty(); workers = TakeAll())
    for (Worker& w : workers)
      if (w.thread.get_id() != std::this_thread::get_id())
        w.thread.join();
      else
        w.thread.detach();
}

void TaskRunner::StopAll() {
  for (auto workers = TakeAll(); !workers.empty(); workers = TakeAll()) {
    // Every task of a batch is asked to stop first, so they wind down together before the joins.
    for (Worker& w : workers) w.handle.RequestStop();
    for (Worker& w : workers)
      if (w.thread.get_id() != std::this_thread::get_id())
        w.thread.join();
      else
        w.thread.detach();
  }
}

}  // namespace pixora
