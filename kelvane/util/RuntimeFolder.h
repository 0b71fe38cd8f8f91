#pragma once

#include <QString>

namespace RuntimeFolder {

// $XDG_RUNTIME_DIR when it is what the XDG base directory rules require: an absolute path to a
// folder (not a link) of this user's that nobody else may enter; else empty. The session keeps
// it in memory and removes it at logout. Anything else there may be another user's.
QString privateFolder();

} // namespace RuntimeFolder
