#pragma once
// The program's GBK texts at the Qt edge.

#include <QString>
#include <string>
#include <string_view>

#include "text/CodePage.h"

namespace pixora {

inline QString ToQString(std::string_view gbk) {
  const std::u16string utf16 = CodePage::GbkToUtf16(gbk);
  return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

inline std::string FromQString(const QString& text) {
  return CodePage::Utf16ToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                  static_cast<size_t>(text.size())));
}

// Edit boxes and labels hold CR LF line ends; Qt widgets use LF.
inline QString ToQStringLines(std::string_view gbk) {
  QString text = ToQString(gbk);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

inline std::string FromQStringLines(const QString& text) {
  QString crlf = text;
  crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQString(crlf);
}

}  // namespace pixora
