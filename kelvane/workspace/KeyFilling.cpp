/*
 * Adds to a file the keys it lacks from a template, and brings a file's .env.example in step with
 * it, using EnvComparison and the Workspace callbacks. Each operation reads what it needs first
 * and changes nothing when it fails. A failure is reported through `failed` with a code and a
 * message, or left to openForEditing when that returns false. On success the open file takes the
 * new text through replaceOpenText as one edit, and the keys added are returned.
 */
#include "KeyFilling.h"

#include "discovery/LinkBoundary.h"
#include "document/EnvParser.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

KeyFilling::KeyFilling(Workspace workspace, QObject *parent) : QObject(parent), m_workspace(std::move(workspace)) {}

QString KeyFilling::examplePathFor(const QString &path)
{
    // The example lives in the path's folder: "/p/app/.env" gives "/p/app/.env.example".
    return QFileInfo(path).dir().filePath(u".env.example"_s);
}

QStringList KeyFilling::addKeys(const QString &fileID, const QString &templatePath, const QList<EnvComparison::Chosen> &chosen)
{
    // The template first: it may be the file open now.
    const Result<EnvDocument> templateDocument = m_workspace.documentOf(templatePath);
    if (!templateDocument) {
        emit failed(u"add_keys_failed"_s,
                    tr("Cannot read %1: %2")
                            .arg(Paths::displayText(QFileInfo(templatePath).fileName()), templateDocument.error().description));
        return {};
    }
    if (!m_workspace.openForEditing(fileID))
        return {};
    // The file's text is parsed from the editor, not from disk, so unsaved edits are kept. The
    // result carries either a problem or the new text with the keys added.
    const EnvComparison::Filled filled = EnvComparison::fill(EnvParser::parse(m_workspace.openText()), templateDocument.value(),
                                                             chosen);
    if (!filled.problem.isEmpty()) {
        emit failed(u"add_keys_failed"_s, tr("No keys were added: %1").arg(filled.problem));
        return {};
    }
    // Reached only with no problem, so a failing fill never touches the open text.
    m_workspace.replaceOpenText(filled.text);
    return filled.added;
}

QStringList KeyFilling::addKeys(const QString &fileID, const QString &templatePath, const QVariantList &chosen)
{
    // A map lacking "key" or "value" gives an empty string for it, since a missing QVariant
    // converts to "".
    QList<EnvComparison::Chosen> keys;
    for (const QVariant &item : chosen) {
        const QVariantMap map = item.toMap();
        keys.append({map.value(u"key"_s).toString(), map.value(u"value"_s).toString()});
    }
    return addKeys(fileID, templatePath, keys);
}

QStringList KeyFilling::updateExample(const QString &sourceFileID)
{
    const std::optional<EnvFile> source = m_workspace.file(sourceFileID);
    if (!source)
        return {};
    const QString examplePath = examplePathFor(source->path);
    // The two paths match when the source is itself the folder's .env.example.
    if (examplePath == source->path) {
        emit failed(u"update_example_failed"_s, tr("This file is the example itself."));
        return {};
    }
    // Checked before anything is read or written, and the boundary's reason is shown as it is.
    if (const Result<void, QString> allowed = LinkBoundary::mayWrite(examplePath, source->path); !allowed) {
        emit failed(u"update_example_failed"_s, allowed.error());
        return {};
    }
    const Result<EnvDocument> sourceDocument = m_workspace.documentOf(source->path);
    if (!sourceDocument) {
        emit failed(u"update_example_failed"_s,
                    tr("Cannot read %1: %2").arg(Paths::displayText(source->name()), sourceDocument.error().description));
        return {};
    }
    // With no example yet, updateExample gets no existing document and the whole text is written
    // as a new file.
    if (!FileIO::exists(examplePath)) {
        const EnvComparison::Example created = EnvComparison::updateExample(sourceDocument.value(), nullptr);
        Result<void> written;
        if (created.problem.isEmpty())
            written = FileIO::createAtomically(examplePath, created.text); // never over a file made meanwhile
        // The message shows the write error when the write failed, and otherwise the comparison's
        // problem.
        if (!created.problem.isEmpty() || !written) {
            emit failed(u"update_example_failed"_s,
                        tr(".env.example was not created: %1").arg(written ? created.problem : written.error().description));
            return {};
        }
        // openNewFile rescans the project and opens the created file, so it appears in the
        // sidebar.
        m_workspace.openNewFile(examplePath);
        return created.added;
    }
    // An existing example is edited through the editor, so the update can be undone in one step.
    // When it cannot be opened, nothing is emitted here.
    if (!m_workspace.openForEditing(examplePath))
        return {};
    const EnvDocument example = EnvParser::parse(m_workspace.openText());
    const EnvComparison::Example updated = EnvComparison::updateExample(sourceDocument.value(), &example);
    if (!updated.problem.isEmpty()) {
        emit failed(u"update_example_failed"_s, tr(".env.example was not updated: %1").arg(updated.problem));
        return {};
    }
    m_workspace.replaceOpenText(updated.text);
    return updated.added;
}
