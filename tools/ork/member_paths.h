// Member names and the file system: the name a file gets in an archive, and the
// safe way back from a member name to a file under the extraction folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The stored name for a path given on the command line: relative, "\" as
// separator, without "." components. False (with a reason) for names that
// cannot be stored: empty, with ".." components, or longer than 259 bytes.
bool MemberNameFromPath(const std::string& path, std::string* name, std::string* reason);

// The components of a member name as a relative path. False (with a reason) for
// absolute names, drive letters and ".." components.
bool ExtractionComponents(const std::string& name, std::vector<std::string>* components,
                          std::string* reason);

// Creates folder/components… as a directory (directory true) or as a file
// holding bytes. Never follows a symbolic link and never leaves folder.
bool CreateInside(const std::string& folder, const std::vector<std::string>& components,
                  bool directory, const uint8_t* bytes, size_t count, std::string* reason);
