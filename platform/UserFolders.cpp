#include "platform/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "text/CodePage.h"

namespace pixora {
namespace {

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsDirectory(const std::string& utf8_path) {
  struct stat st {};
  return ::stat(utf8_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The value of `key` in user-dirs.dirs (shell assignments such as
// XDG_DOCUMENTS_DIR="$HOME/Documents"), with $HOME expanded; empty when absent.
std::string UserDirsValue(const XdgEnvironment& env, const std::string& key) {
  const std::string config = !env.config_home.empty() ? env.config_home : env.home + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  std::string line, found;
  while (std::getline(file, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.compare(start, key.size() + 1, key + "=") != 0) continue;
    std::string value = line.substr(start + key.size() + 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = env.home + value.substr(5);
    found = value;  // the last assignment wins, as when the file is sourced
  }
  return found;
}

std::string UserDir(const XdgEnvironment& env, const std::string& key, const std::string& fallback,
                    const std::string& default_name) {
  std::string dir = UserDirsValue(env, key);
  if (dir.empty()) dir = fallback;
  if (dir.empty() && !env.home.empty()) dir = env.home + "/" + default_name;
  return dir;
}

}  // namespace

XdgEnvironment XdgEnvironment::FromProcess() {
  XdgEnvironment env;
  env.home = EnvOrEmpty("HOME");
  if (env.home.empty()) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir)
      env.home = result->pw_dir;
  }
  env.config_home = EnvOrEmpty("XDG_CONFIG_HOME");
  env.documents_dir = EnvOrEmpty("XDG_DOCUMENTS_DIR");
  env.desktop_dir = EnvOrEmpty("XDG_DESKTOP_DIR");
  return env;
}

std::string UserFolders::Path(UserFolder folder, const XdgEnvironment& env, FolderCheck check) {
  std::string dir;
  switch (folder) {
    case UserFolder::Documents:
      dir = UserDir(env, "XDG_DOCUMENTS_DIR", env.documents_dir, "Documents");
      break;
    case UserFolder::Desktop:
      dir = UserDir(env, "XDG_DESKTOP_DIR", env.desktop_dir, "Desktop");
      break;
    case UserFolder::AppData:
      dir = !env.config_home.empty() ? env.config_home
                                     : (env.home.empty() ? "" : env.home + "/.config");
      break;
  }
  if (dir.empty() || dir.front() != '/') return {};
  if (check == FolderCheck::MustExist && !IsDirectory(dir)) return {};
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir != "/") dir += '/';
  return CodePage::Utf8ToGbk(dir);
}

}  // namespace pixora
