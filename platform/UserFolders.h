#pragma once
// The user's own folders, found as the XDG user directories: documents,
// application data and desktop.

#include <string>

namespace pixora {

enum class UserFolder { Documents, AppData, Desktop };

// Whether a folder that does not exist (yet) counts as not found. The music
// player's cache, for one, may appear in the application data folder while
// the program runs.
enum class FolderCheck { MustExist, MayBeMissing };

// What the lookup depends on; FromProcess reads the environment.
struct XdgEnvironment {
  std::string home;           // $HOME, else the password database
  std::string config_home;    // $XDG_CONFIG_HOME
  std::string documents_dir;  // $XDG_DOCUMENTS_DIR
  std::string desktop_dir;    // $XDG_DESKTOP_DIR
  static XdgEnvironment FromProcess();
};

class UserFolders {
 public:
  // GBK path ending in "/"; empty when the folder cannot be found (no home
  // folder, or, with MustExist, the folder does not exist). Documents and desktop come from
  // user-dirs.dirs as xdg-user-dir reads it, else the environment variable,
  // else ~/Documents and ~/Desktop; application data is $XDG_CONFIG_HOME, else
  // ~/.config.
  [[nodiscard]] static std::string Path(UserFolder folder, const XdgEnvironment& env,
                                        FolderCheck check = FolderCheck::MustExist);
  [[nodiscard]] static std::string Path(UserFolder folder,
                                        FolderCheck check = FolderCheck::MustExist) {
    return Path(folder, XdgEnvironment::FromProcess(), check);
  }
};

}  // namespace pixora
