#pragma once

#include <QString>

#include <optional>

// Where Kelvane may write on behalf of a file. A repository can ship a symbolic link in place of a
// file Kelvane writes beside the user's (".env.example -> ../.bashrc"); following it would let
// whoever made the repository decide which of the user's files Kelvane changes.
namespace LinkBoundary {

// Why `path` must not be written for `source`: it is a symbolic link (or a chain of them) whose
// target lies outside the repository holding `source` (outside any repository: outside the
// folder of `source`), or inside that repository's .git folder, or cannot be told. Nothing when
// `path` is no link or its target lies within. The message names the link and its target.
std::optional<QString> refusal(const QString &path, const QString &source);

} // namespace LinkBoundary
