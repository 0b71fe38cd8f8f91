#pragma once

#include "discovery/GitState.h"
#include "document/EnvReaders.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QString>

#include <cstdio>
#include <optional>
#include <utility>

struct EnvDocument;

// What `doctor` checks, one kind of problem at a time.
class DoctorChecks
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // One thing doctor reports.
    struct Finding {
        QString file; // relative to the folder checked
        QString code;
        std::optional<qsizetype> line;
        QString message;
    };

    // What is wrong with one env file: git would publish it, others can read it, a key is set
    // twice, a line is no entry. `fix` takes the steps that mend the first two.
    static void examine(const QString &path, const QString &shown, const EnvDocument &document, GitState::State state, bool fix,
                        bool untrack, QList<Finding> &findings, QList<Finding> &fixed);
    // The commit git is about to make (or the index, outside a hook) holds env files with secrets
    // in plain text; a repository git cannot read is reported too, never passed. False when the
    // folder is not there.
    static bool checkStaged(const QString &folder, QList<Finding> &findings, std::FILE *err);
    // Temporary copies of Kelvane's that a save killed outright left beside the files: each holds
    // a whole version of its file. `fix` removes them.
    // How the programs that read the file read it, one finding per key they read differently
    // ("read-differently") and per reader that refuses the whole file ("file-rejected"); never a
    // value. `fix` rewrites the line of a key whose readings hold one value only (the other
    // readers reading nothing, or running a command), in a spelling every reader reads as that
    // value; a key read as two values is left for the user to choose. What it rewrote is in
    // `mended`, each with the finding it mends (reported instead when the file cannot be saved),
    // and the text to save in `text`.
    struct Readings {
        QList<Finding> findings;
        QList<std::pair<Finding, Finding>> mended; // what was done, the finding it answers
        std::optional<QByteArray> text;
    };
    static Readings checkReadings(const QString &shown, const EnvDocument &document, const QList<EnvReaders::Reader> &readers,
                                  bool fix);
    static void checkLeftoverCopies(const QStringList &folders, const QStringList &alsoListed, const QDir &base, bool fix,
                                    QList<Finding> &findings, QList<Finding> &fixed);
};
