#include "services/Disclaimer.h"

#include "platform/FileResult.h"
#include "platform/FileSystem.h"
#include "platform/HiddenAttribute.h"

namespace pixora {

std::string DisclaimerText() {
  return "免责声明：\r\n"
         "  1、本软件是Velmo（以下简称本人）在业余时间开发的一款安全，绿色产品；\r\n"
         "  2、本软件仅用于技术交流与学习，用户用它下载或生成的任何内容均由用户自行负责，"
         "与本工作室无关；\r\n"
         "  3、本软件不针对任何平台，若有人将其用于非法用途，本工作室保留追究其法律责任的权利；\r\n"
         "  4、使用本软件所造成的任何损失，本工作室不承担任何责任；\r\n"
         "  5、从官网下载的本软件不含任何病毒，如杀毒软件报毒，属于误报；\r\n"
         "  6、本工作室保留对以上内容的最终解释权。\r\n"
         "如果您已认真阅读并同意以上内容，请点击“确定”，否则请删除与本软件相关的所有资源。\r\n"
         "本信息仅弹出一次。";
}

std::string AgreementText(std::string_view website) {
  return "您已经同意" + std::string(website) + "的软件使用协议" + "\r\n\r\n" + DisclaimerText();
}

void ShowDisclaimer(std::string_view documents_dir, std::string_view website, Dialogs& dialogs) {
  const std::string marker = std::string(documents_dir) + "vmbq.dll";
  if (!FileSystem::Exists(marker) &&
      dialogs.Confirm(DisclaimerText(), "免责声明") != DialogAnswer::Ok)
    return;
  // A marker that cannot be written only means the disclaimer comes back at
  // the next start; nothing is shown.
  const FileResult written = FileSystem::WriteFileAtomic(marker, AgreementText(website));
  if (!written) {
    NoteQuietFileFailure("ShowDisclaimer", marker, written);
    return;
  }
  // Linux has no hidden attribute; the call changes nothing.
  (void)SetHiddenAttribute(marker);
}

}  // namespace pixora
