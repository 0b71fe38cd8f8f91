#pragma once

#include "DotenvxQueue.h"
#include "EditorSession.h"
#include "discovery/EnvProject.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

// The open file's encrypted values shown in plain text on request: decrypted through dotenvx
// off the GUI thread (nothing is written), and masked again. The form reaches it as
// AppModel::encryptedValues().
class EncryptedValues : public QObject
{
    Q_OBJECT

public:
    // What the part needs of the workspace: the open file.
    struct Workspace {
        std::function<std::optional<EnvFile>()> selectedFile;
    };
    EncryptedValues(Workspace workspace, EditorSession *session, DotenvxQueue *dotenvx, QObject *parent = nullptr);

    // An encrypted entry's value decrypted and shown (`revealFinished` once it is, or `failed`);
    // nothing for an entry that is not encrypted or is shown already.
    void toggleEncryptionReveal(const QUuid &id);
    // A revealed entry masked again; an edit of it stays pending.
    void concealRevealed(const QUuid &id);

signals:
    // A decryption asked for has been applied (or has failed).
    void revealFinished(const QUuid &id);
    void failed(const QString &code, const QString &message, const QString &details);

private:
    void applyDecryption(const QUuid &id, const QString &ciphertext, const DotenvxResult<QString> &plaintext);

    Workspace m_workspace;
    EditorSession *m_session;
    DotenvxQueue *m_dotenvx;
};
