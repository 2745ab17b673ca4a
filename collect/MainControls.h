/*
 * Control names that the collections pass to WindowModel to read and write the main window; the
 * window must hold controls under exactly these names.
 */
#pragma once
// Names of the main-window controls that the collections read and write.

#include "ui/ControlKind.h"

namespace pixora::main_controls {

inline const ControlName kSaveFolder = "编辑框_目录";
inline const ControlName kPreviewSwitch = "选择框_预览图片";
inline const ControlName kPreviewBox = "图片框1";

// The keyword collection reads the search words box, and the random words task appends to it.
inline const ControlName kSearchWords = "编辑框_搜索词";
inline const ControlName kWordCount = "编辑框_关键词个数";
inline const ControlName kSearchStatus = "标签_搜索显示";

inline const ControlName kAlbumAddresses = "编辑框_360图片网址";
inline const ControlName kPageCount = "编辑框_采集页数";
inline const ControlName kAlbumStatus = "标签_360";

// Picture 3 of a singer cache file is saved only while this switch is ticked.
inline const ControlName kBigHeadSwitch = "选择框_下载大头像";
inline const ControlName kPhotoStatus = "标签3";
inline const ControlName kPhotoButton = "按钮_开始提取";

}  // namespace pixora::main_controls
