#pragma once

#include "DotenvxError.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the workspace needs of dotenvx. Every call blocks until the tool has exited, so callers
// run them off the GUI thread.
class DotenvxInterface
{
public:
    virtual ~DotenvxInterface() = default;

    // Whether the dotenvx executable can be found.
    virtual bool isAvailable() const = 0;
    // The plaintext of `key` in the file at `path`; with `storedCiphertext`, of that entry's value
    // as stored (a file may hold the key twice, or commented out beside an active one).
    virtual DotenvxResult<QString> decrypt(const QString &key, const QString &path,
                                           const std::optional<QString> &storedCiphertext) const = 0;
    DotenvxResult<QString> decrypt(const QString &key, const QString &path) const { return decrypt(key, path, std::nullopt); }
    // Sets `key` to `value`, encrypted, in the file at `path`, and returns the new ciphertext
    // (the value text as stored: "encrypted:...", in single quotes when `value` holds "$", see
    // EnvRenderer::storedCiphertext). The file then holds
    // EnvRenderer::withStoredCiphertext of what it held. With `expectedDigest`, the file must
    // hold what has that digest (FileIO::digestOf) when the ciphertext goes in: a change by
    // another program meanwhile fails the call with FileIO::changedByAnotherProgram, and the
    // file keeps that change.
    virtual DotenvxResult<QString> encrypt(const QString &key, const QString &value, const QString &path,
                                           const std::optional<QByteArray> &expectedDigest) const = 0;
    DotenvxResult<QString> encrypt(const QString &key, const QString &value, const QString &path) const
    {
        return encrypt(key, value, path, std::nullopt);
    }
    // The ciphertext ("encrypted:...") that `value` would be stored as under `key` in the file at
    // `path` (only the file's public key is needed), written nowhere: an edit is kept this way
    // without its plaintext.
    virtual DotenvxResult<QString> ciphertextFor(const QString &key, const QString &value, const QString &path) const = 0;
};
