#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// How the programs that read env files read one: a model per reader of what it sets for each key.
// Nothing is ever run and no environment is read: a value that would take something from the
// environment or from a command says so instead. Each model is proven against the real program
// (tests/readers), in the versions `ReaderInfo::version` names.
namespace EnvReaders {

enum class Reader {
    dotenv,       // npm dotenv
    dotenvx,      // npm @dotenvx/dotenvx 2.x
    node,         // node --env-file, Node 22 and later
    pythonDotenv, // python-dotenv
    rubyDotenv,   // Ruby's dotenv gem
    godotenv,     // Go's github.com/joho/godotenv
    compose,      // docker compose env_file:
    docker,       // docker run --env-file
    sh,           // set -a; . ./.env in dash
    systemd,      // EnvironmentFile= of a systemd unit
};

struct ReaderInfo {
    Reader reader;
    QString id;      // as the command line and the settings name it: "dotenv", "python-dotenv", ...
    QString version; // what the model is proven against: "python-dotenv 0.21 (Debian 12)"
};
// Every reader, in the order above.
const QList<ReaderInfo> &readers();
QString idOf(Reader reader);
// The readers' ids as a list in words: "dotenv", "dotenv and sh", "dotenv, python-dotenv and docker".
QString namesOf(const QList<Reader> &readers);
std::optional<Reader> readerNamed(QStringView id);
// The readers Kelvane writes for when the user chose none: dotenv and dotenvx.
QList<Reader> defaultReaders();

enum class Outcome {
    value,                // the program gets `value`
    notSet,               // the key is not set
    fileRejected,         // the reader refuses the whole file (`why` says why)
    dependsOnEnvironment, // the value takes something from the environment (`value`: with an empty one)
    runsCommand,          // reading the file runs a command
};

struct Reading {
    Outcome outcome = Outcome::notSet;
    QString value;
    // What this reader does that makes it read so, in words for the user, translated: "there a "#"
    // starts a comment only after a blank". Empty when it reads the line in the plain way.
    QString why;
    bool operator==(const Reading &other) const { return outcome == other.outcome && value == other.value; }
};

// One assignment a reader takes from the file, in file order. Lines count from 0.
struct Assignment {
    QString key;
    qsizetype line = 0;
    qsizetype lastLine = 0;
    Reading reading;
};

struct FileReading {
    bool rejected = false;
    QString rejection; // why, translated, when rejected
    QList<Assignment> assignments;
    // What a program reading the file gets for `key`: its last assignment; `notSet` when none,
    // `fileRejected` when the reader refuses the file.
    Reading valueOf(QStringView key) const;
};

// How `reader` reads the file's UTF-8 bytes. Linear in the file's size; nothing is run and no
// environment is read. Where the real program's reading is not one plain value:
// - a reference to a key the file has not set before: dependsOnEnvironment, with the value an
//   empty environment gives (godotenv looks only in the file: a plain value there);
// - a key alone in compose or docker: dependsOnEnvironment; an empty environment leaves the key
//   out (value ""), or, for docker, an earlier line's value standing. python-dotenv hands such a
//   key on without a value, which sets nothing: notSet;
// - the shell: an assignment on a line that also runs a command (A=hello world, A=x;y, A=  x)
//   is runsCommand, its value what the assignment itself holds;
// - a byte that is not UTF-8 reads as U+FFFD (the shells pass the byte itself);
// - dotenvx reads an "encrypted:..." value as that text (its plaintext is not known here).
FileReading read(Reader reader, QByteArrayView utf8);

// A key the chosen readers read differently.
struct Difference {
    QString key;
    qsizetype line = 0; // where Kelvane (as dotenv) reads the key's assignment, from 0
    struct Group {
        QList<Reader> readers;
        Reading reading;
    };
    QList<Group> groups; // at least two, each a distinct reading, in the order of the readers
    // What in the line the readers part on, as a short phrase for a finding, translated:
    // "a '#' without a blank before it".
    QString cause;
};
// Every key of the file that the readers read differently, in file order. A reader that refuses
// the whole file is named by `fileProblem` and left out of the keys' groups.
struct Differences {
    QString fileProblem;
    QList<Difference> keys;
};
Differences differences(QByteArrayView utf8, const QList<Reader> &readers);

// How to write `value` after "KEY=" so that every reader in `readers` reads exactly `value`
// (nothing expanded, nothing run): as typed when it already is, else in the quotes that carry it.
// When no spelling does, `text` is empty and `whyNot` says which readers cannot agree and why.
struct Spelling {
    std::optional<QString> text;
    QString whyNot;
};
Spelling spellingFor(const QString &value, const QList<Reader> &readers);

} // namespace EnvReaders
