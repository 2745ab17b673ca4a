#pragma once
// Why an image could not be loaded from memory.

namespace pixora {

enum class ModuleLoadError {
  None,
  NotAnImage,             // no "MZ" at the start
  NoPeSignature,          // no "PE\0\0" where the DOS header points
  TruncatedHeaders,       // a header or the section table ends past the image bytes
  UnsupportedFormat,      // not a PE32 optional header
  BadHeaders,             // header values that contradict each other
  NoAddressSpace,         // no mapping of the image's size below 4 GiB
  BadSection,             // section data or placement outside the file or the image
  BadRelocations,         // a relocation block or fix-up outside its directory or the image
  BadImports,             // an import descriptor, name or thunk outside the image
  ImportLibraryMissing,   // the resolver does not know an imported library
  ImportFunctionMissing,  // the resolver does not know an imported function
  ImportOutOfReach,       // a resolved address does not fit a 32-bit address table
  BadExports,             // an export table, name or address outside the image
  ProtectionFailed,       // a section's protection could not be set
  EntryPointNotCallable,  // the image has an entry point this process cannot run
  EntryPointFailed,       // the entry point refused the attach
};

}  // namespace pixora
