/*
 * Fixed design names of the main-window controls that program code reads and writes, kept in one
 * place so they match the design data. Each must equal a ControlDesign name byte for byte, because
 * the model keys values by exact name and a name it does not know reads as its property's default.
 */
#pragma once
// Names of the main-window controls that the program's code reads and writes.

#include "ui/ControlKind.h"

namespace pixora::main_controls {

inline const ControlName kSaveFolder = "编辑框_目录";
inline const ControlName kPreviewSwitch = "选择框_预览图片";
inline const ControlName kPreviewBox = "图片框1";

inline const ControlName kSearchWords = "编辑框_搜索词";
inline const ControlName kWordCount = "编辑框_关键词个数";
inline const ControlName kSearchStatus = "标签_搜索显示";

inline const ControlName kAlbumAddresses = "编辑框_360图片网址";
inline const ControlName kPageCount = "编辑框_采集页数";
inline const ControlName kAlbumStatus = "标签_360";

inline const ControlName kBigHeadSwitch = "选择框_下载大头像";
// Some controls keep generic numbered design names, so the constant name is the only hint of the
// control's role.
inline const ControlName kPhotoStatus = "标签3";
inline const ControlName kPhotoButton = "按钮_开始提取";

inline const ControlName kKeywordButton = "按钮_关键词下载";
inline const ControlName kAlbumsButton = "按钮_开始360";
inline const ControlName kRandomWordsButton = "按钮1";
inline const ControlName kSaveSettingsButton = "按钮4";
inline const ControlName kSampleLibraryButton = "按钮2";

}  // namespace pixora::main_controls
