#pragma once

#include <QList>
#include <QString>

class Command;

// Shell completion scripts for kelvane-cli, made from the commands' declarations: the commands,
// each command's options and the values an option allows, and for an argument or a value that
// is a file the files, the .env ones first.
namespace Completions {
QString bash(const QList<const Command *> &commands);
QString zsh(const QList<const Command *> &commands);
QString fish(const QList<const Command *> &commands);
} // namespace Completions
