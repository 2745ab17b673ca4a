#pragma once
// A desktop entry (a ".desktop" file) on the user's desktop that starts a
// program, the Linux form of a desktop shortcut.

#include <string>
#include <string_view>

namespace pixora {

struct ShortcutOptions {
  std::string arguments;    // appended to the command line
  std::string icon;         // icon name or file; empty: chosen from the target
  std::string description;  // the entry's comment
};

// Writes desktop_dir + name (+ ".desktop" unless the name holds it, in any
// case) pointing at `target`, after deleting an existing entry of that name.
// A name with "/" keeps only its last part without extension. A target of
// fewer than two path parts creates nothing. True when the entry was written.
// All texts GBK; the entry itself is UTF-8 and executable.
[[nodiscard]] bool CreateDesktopShortcut(std::string_view desktop_dir, std::string_view name,
                                         std::string_view target,
                                         const ShortcutOptions& options = {});

// The text of the entry, as CreateDesktopShortcut writes it (UTF-8).
std::string DesktopEntryText(std::string_view name, std::string_view target,
                             const ShortcutOptions& options);

}  // namespace pixora
