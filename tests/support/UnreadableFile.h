#pragma once
// A file that exists but cannot be read, for the code that must leave such a
// file alone. Mode bits do not bind root, so the code under test runs in a
// child process that, when started as root, gives up root for "nobody".

#include <functional>
#include <string>

namespace pixora::testing {

// Lets every user enter and write the GBK folder.
void OpenToEveryone(const std::string& folder);
// Leaves the GBK file writable but readable by nobody but root.
void MakeWriteOnly(const std::string& file);

enum class ChildOutcome { True, False, NotRun };

// Runs `body` in a forked child without root rights and reports what it returned.
ChildOutcome RunUnprivileged(const std::function<bool()>& body);

}  // namespace pixora::testing
