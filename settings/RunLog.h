#pragma once
// Daily log of start-up and update milestones: data/运行日志<date>.txt beside
// the program, newest entry first, GBK text. Writing never fails visibly: an
// entry that cannot be written is lost (and noted for developers, see
// task/QuietFailure.h).

#include <ctime>
#include <string>
#include <string_view>

#include "platform/WallClock.h"

namespace pixora {

class RunLog {
 public:
  // `program_dir` is the GBK path of the program's folder; `clock` must outlive the log.
  RunLog(std::string program_dir, const WallClock& clock);

  // Puts "<date-time>   <message>" CR LF at the start of today's file. The
  // data folder is not created here: without it the entry is lost. Safe from
  // any thread; each entry lands whole.
  void WriteRunLog(std::string_view message) const;

  // GBK path of the log file of the day of `when`.
  std::string LogPath(const std::tm& when) const;

 private:
  std::string program_dir_;
  const WallClock& clock_;
};

}  // namespace pixora
