#pragma once
// The start-up window's network content: the announcement line and the
// advert picture with its link from the default mirror, and the daily quote.

#include <atomic>

#include "services/ServiceContext.h"

namespace pixora {

class Announcements {
 public:
  explicit Announcements(const ServiceContext& context);

  // The body of the start-up's announcement task.
  void AnnouncementTask();
  // The version task's last step: the quote replaces the announcement line.
  void FetchDailyQuote();
  // The advert picture was pressed: open its link, or show its text.
  void OnAdvertPressed();

  // The advert to show, 1 to 17, from a generator seeded by the tick count
  // mixed with a count of earlier draws.
  static int DrawAdvertNumber();

 private:
  const ServiceContext& context_;
};

}  // namespace pixora
