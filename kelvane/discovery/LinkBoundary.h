#pragma once

#include "util/IoError.h"

#include <QString>

// Where Kelvane may write on behalf of a file. A repository can ship a symbolic link in place of a
// file Kelvane writes beside the user's (".env.example -> ../.bashrc"); following it would let
// whoever made the repository decide which of the user's files Kelvane changes.
namespace LinkBoundary {

// Whether `path` may be written for `source`: yes when it is no link or its target lies within;
// no, with why, when it is a symbolic link (or a chain of them) whose target lies outside the
// repository holding `source` (outside any repository: outside the folder of `source`), or
// inside that repository's .git folder, or cannot be told. The message names the link and its
// target.
Result<void, QString> mayWrite(const QString &path, const QString &source);

} // namespace LinkBoundary
