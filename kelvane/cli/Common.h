#pragma once

#include "workspace/SaveTransaction.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <cstdio>
#include <functional>
#include <optional>

struct EnvDocument;
class JsonWriter;

// What the commands share: writing their output, reading a file or a folder they are given, and
// the one save every writer goes through.
class Common
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    static void print(std::FILE *stream, const QString &text);
    // Writes the command's output; a failed write (a full disk, a closed pipe) is a failure too.
    static int finish(std::FILE *out, std::FILE *err, const QByteArray &bytes);
    static int finish(std::FILE *out, std::FILE *err, const QString &text) { return finish(out, err, text.toUtf8()); }

    static std::optional<EnvDocument> loadOrReport(const QString &path, std::FILE *err);
    // A project folder must exist and be a folder; `verb` names the command in the message.
    static bool checkFolder(const QString &path, const char *verb, std::FILE *err);

    // What `set` re-encrypts into the file it saves, and with which dotenvx.
    struct Secrets {
        QList<SaveTransaction::Reencryption> reencryptions;
        std::optional<QString> tool;
        QString key;
    };
    // Writes a changed file through the one save every writer uses (a backup first, atomically,
    // only over the text the change was made from), with the secrets `set` changed re-encrypted
    // into it.
    static int saveChanged(const QString &path, const EnvDocument &document, const QByteArray &text, std::FILE *err,
                           const Secrets &secrets = {});

    // The keys added: one per line, or {"added": [...]} with more members from `more`.
    static QString addedOutput(const QStringList &added, bool asJson, const std::function<void(JsonWriter &)> &more = {});

private:
    static int saveFailed(const QString &path, const QString &key, const SaveFailure &why, std::FILE *err);
};
