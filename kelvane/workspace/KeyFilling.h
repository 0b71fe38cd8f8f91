#pragma once

#include "discovery/EnvProject.h"
#include "document/EnvComparison.h"
#include "document/EnvDocument.h"
#include "util/IoError.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

// Keys a file lacks, added from another file (Compare's "Add Missing Keys…"), and a file's
// example brought in step with it ("Update .env.example"). The window reaches it as
// AppModel.keyFilling.
class KeyFilling : public QObject
{
    Q_OBJECT

public:
    // What the part needs of the workspace.
    struct Workspace {
        std::function<std::optional<EnvFile>(const QString &fileID)> file;
        // A file's document as the editor holds it when it is the open one, else from disk.
        std::function<Result<EnvDocument>(const QString &path)> documentOf;
        // Opens the file unless it is open; whether it is and takes edits.
        std::function<bool(const QString &path)> openForEditing;
        std::function<QString()> openText;
        // The open file takes a new text as one step of its history.
        std::function<void(const QByteArray &text)> replaceOpenText;
        // A file just made: the project scanned again and the file opened.
        std::function<void(const QString &path)> openNewFile;
    };
    explicit KeyFilling(Workspace workspace, QObject *parent = nullptr);

    // Where a file's example is: ".env.example" beside it.
    static QString examplePathFor(const QString &path);

    // Keys a file lacks added from a template (EnvComparison::fill): the file is opened and takes
    // them as one edit, saved like any and undone in one step. Returns the keys added; on
    // failure `failed` says why and nothing changes. QML hands {"key", "value"} maps.
    QStringList addKeys(const QString &fileID, const QString &templatePath, const QList<EnvComparison::Chosen> &chosen);
    Q_INVOKABLE QStringList addKeys(const QString &fileID, const QString &templatePath, const QVariantList &chosen);
    // The example brought in step with a file: the keys the file has and the example lacks,
    // blank, added to it as above; created without values when there is none (never over a file
    // made meanwhile, never through a link leading out of the project). Returns the keys added.
    Q_INVOKABLE QStringList updateExample(const QString &sourceFileID);

signals:
    void failed(const QString &code, const QString &message);

private:
    Workspace m_workspace;
};
