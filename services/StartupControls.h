#pragma once
// Design names of the start-up window's controls that the services write.

namespace pixora::startup_controls {

inline constexpr const char* kStatusBar = "状态条1";
inline constexpr int kVersionPart = 0;
inline constexpr int kServerPart = 1;
inline constexpr int kAnnouncementPart = 2;
inline constexpr const char* kAdvertBox = "图片框_广告";
inline constexpr const char* kUpdateLabel = "透明标签_更新";
inline constexpr const char* kOpenNewButton = "超级按钮_打开";
inline constexpr const char* kShortcutButton = "超级按钮_创建快捷方式";

}  // namespace pixora::startup_controls
