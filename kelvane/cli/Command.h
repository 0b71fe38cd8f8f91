#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <utility>

// The exit statuses every command shares.
enum ExitStatus { success = 0, failure = 1, badUsage = 2 };

// What a value on the command line is, so that help, the manual and shell completion can say
// what goes there: nothing (a flag), a word from a list, an env file, any file, a folder, a file
// or a folder, a number, or free text.
enum class ValueKind { none, choice, envFile, file, folder, path, number, text };

// A command line checked against a command's declarations: its arguments and options in the
// order given, and where its output goes.
struct Invocation {
    QStringList arguments;
    QList<std::pair<QString, QString>> options;
    std::FILE *out = stdout;
    std::FILE *err = stderr;

    bool has(QStringView option) const;
    std::optional<QString> value(QStringView option) const; // the last one given
    QStringList values(QStringView option) const;           // all, in the order given
};

// One kelvane-cli command. Each declares its arguments and options here, once: the parser, the
// command's --help, the overview, the manual page and the shell completions are all made from
// these declarations. Texts are untranslated sources (QT_TRANSLATE_NOOP in the "CommandLine"
// context); help translates them, the manual page keeps them in English.
class Command
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    struct Option {
        const char *name;                 // "--values"
        const char *valueName = nullptr;  // "blank|template", "N"; none for a flag
        ValueKind kind = ValueKind::none; // of the value
        QStringList choices = {};         // the values allowed, for ValueKind::choice
        const char *help = "";
        bool required = false;
        bool repeatable = false;
        const char *goesWith = nullptr; // another option this one needs
        int exclusiveGroup = 0;         // options sharing a group other than 0 exclude each other
    };
    struct Argument {
        const char *name; // "FILE"
        ValueKind kind;
        const char *help = "";
        bool optional = false;
        bool repeated = false;            // may be given more than once
        const char *replacedBy = nullptr; // an option that takes its place ("--stdin")
    };
    struct Outcome {
        int status;
        const char *meaning;
    };
    struct Example {
        const char *commandLine; // after "kelvane-cli "
        const char *meaning;     // for the manual page, which is in English
    };
    struct Declaration {
        const char *name;
        const char *summary;     // one line, for the overview
        const char *description; // a paragraph, for the command's help and the manual page
        QList<Argument> arguments = {};
        QList<Option> options = {};
        QList<Outcome> outcomes = {};
        QList<Example> examples = {};
        QStringList aliases = {}; // older names that still run it, never shown
    };

    explicit Command(Declaration declaration) : m_declaration(std::move(declaration)) {}
    virtual ~Command() = default;
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    const Declaration &declaration() const { return m_declaration; }
    QString name() const { return QString::fromLatin1(m_declaration.name); }
    const Option *option(QStringView name) const;

    // "fill TARGET --from TEMPLATE [--values blank|template] ..."
    QString synopsis() const;
    // This command's usage alone, translated.
    QString help() const;
    // What is wrong with the invocation by the declarations (arguments, values, options that
    // need or exclude each other), translated; nothing when it is sound.
    std::optional<QString> problem(const Invocation &invocation) const;

    // Prints one line naming what is wrong with the command line and where its usage is told;
    // returns badUsage.
    int usageError(const Invocation &invocation, const QString &reason) const;
    static int usageError(std::FILE *err, const QString &reason);

    // Runs the checked invocation; returns the exit status.
    virtual int execute(const Invocation &invocation) const = 0;

    static QString translated(const char *text) { return QCoreApplication::translate("CommandLine", text); }
    // `text` wrapped to `width` columns, each line after `indent` spaces.
    static QString wrapped(const QString &text, int indent, int width = 79);
    // What exit status 2 means, for every command.
    static const char *usageOutcome();

private:
    Declaration m_declaration;
};
