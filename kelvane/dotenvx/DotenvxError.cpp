/*
 * Builds the user-facing sentence for each DotenvxError kind, and for a DotenvxFailure picks
 * either that sentence or the platform error's own description, whichever the failure holds.
 */
#include "DotenvxError.h"

#include <QCoreApplication>

QString DotenvxError::errorDescription() const
{
    switch (m_kind) {
    case Kind::decryptFailed:
        return QCoreApplication::translate("DotenvxError", "Decryption failed: ") + m_payload;
    case Kind::encryptFailed:
        return QCoreApplication::translate("DotenvxError", "Re-encryption failed: ") + m_payload;
    case Kind::ciphertextNotFoundAfterEncrypt:
        return QCoreApplication::translate("DotenvxError", "The value of ") + m_payload
               + QCoreApplication::translate("DotenvxError", " was not found in the file after re-encryption.");
    // cliNotFound breaks out of the switch and uses the install advice below, which is also what
    // any kind not listed here would get.
    case Kind::cliNotFound:
        break;
    }
    return QCoreApplication::translate("DotenvxError",
                                       "The dotenvx command-line tool was not found. Kelvane looked in /usr/local/bin, "
                                       "~/.local/bin, ~/.bun/bin and /opt/homebrew/bin, and asked your login shell "
                                       "(command -v dotenvx). Install it with “npm install -g @dotenvx/dotenvx” or "
                                       "“curl -sfS https://dotenvx.sh | sh”, then try again.");
}

QString DotenvxFailure::description() const
{
    if (const DotenvxError *error = dotenvxError())
        return error->errorDescription();
    // The variant always holds one of the two alternatives, so when it is not a DotenvxError this
    // pointer is not null.
    return ioError()->description;
}
