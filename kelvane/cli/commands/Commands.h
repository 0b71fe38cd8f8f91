/*
 * Declares the list of commands and one Command subclass per command. Each subclass has a
 * constructor that fills in its Declaration and an execute override that does its work. Shared
 * holds builders for declaration pieces that several commands use, so the same option, argument or
 * outcome reads the same wherever it appears. Their texts are only marked with QT_TRANSLATE_NOOP,
 * and help translates them when it shows them. Each class declares its tr() in the "CommandLine"
 * context, the same context the marked texts use.
 */
#pragma once

#include "Command.h"

#include <QList>

// Every kelvane-cli command, in the order the overview lists them.
const QList<const Command *> &allCommands();

// The declarations several commands share.
namespace Shared {
// A flag: it has no valueName, so the parser takes it without a value.
inline Command::Option json()
{
    return {.name = "--json", .help = QT_TRANSLATE_NOOP("CommandLine", "print JSON instead of lines of text")};
}
// A single, required env-file argument. The caller passes a help text already marked for
// translation.
inline Command::Argument envFile(const char *name, const char *help)
{
    return {.name = name, .kind = ValueKind::envFile, .help = help};
}
// Takes one value, PATH. ValueKind::file lets help and completion offer file names for it.
inline Command::Option dotenvx()
{
    return {.name = "--dotenvx",
            .valueName = "PATH",
            .kind = ValueKind::file,
            .help = QT_TRANSLATE_NOOP("CommandLine", "the dotenvx program to run (default: the one found as the window finds it)")};
}
// Exit status 1 for failures to read or write, shared by the commands that declare it.
inline Command::Outcome unreadable()
{
    return {1, QT_TRANSLATE_NOOP("CommandLine", "a file could not be read or written, or the output could not be written")};
}
} // namespace Shared

class ParseCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    ParseCommand();
    int execute(const Invocation &invocation) const override;
};

class RenderCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    RenderCommand();
    int execute(const Invocation &invocation) const override;
};

class ScanCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    ScanCommand();
    int execute(const Invocation &invocation) const override;
};

class WatchCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    WatchCommand();
    int execute(const Invocation &invocation) const override;
};

class KeysCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    KeysCommand();
    int execute(const Invocation &invocation) const override;
};

class SetCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    SetCommand();
    int execute(const Invocation &invocation) const override;

private:
    static int set(const QString &path, const QString &key, const QString &value, bool encrypt, const std::optional<QString> &tool,
                   std::FILE *out, std::FILE *err);
};

class GetCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    GetCommand();
    int execute(const Invocation &invocation) const override;
};

class CompareCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    CompareCommand();
    int execute(const Invocation &invocation) const override;
};

class FillCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    FillCommand();
    int execute(const Invocation &invocation) const override;
};

class ExampleCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    ExampleCommand();
    int execute(const Invocation &invocation) const override;
};

class DoctorCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    DoctorCommand();
    int execute(const Invocation &invocation) const override;
};

class ReadersCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    ReadersCommand();
    int execute(const Invocation &invocation) const override;
};

class InstallSkillsCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    InstallSkillsCommand();
    int execute(const Invocation &invocation) const override;
};
