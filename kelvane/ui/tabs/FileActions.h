#pragma once

#include "workspace/AppModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A tab's file actions that ask first: the duplicate sheet (the copy's name, with or without
// values) and the delete confirmation.
class FileActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ContentViewState.fileActions is the window's.")
    Q_PROPERTY(QString duplicateSourceFileID READ duplicateSourceFileID NOTIFY duplicateSourceFileIDChanged)
    Q_PROPERTY(QString duplicateName READ duplicateName WRITE setDuplicateName NOTIFY duplicateNameChanged)
    Q_PROPERTY(bool duplicateWithoutValues READ duplicateWithoutValues WRITE setDuplicateWithoutValues NOTIFY
                       duplicateWithoutValuesChanged)
    Q_PROPERTY(QString pendingDeleteFileID READ pendingDeleteFileID NOTIFY pendingDeleteFileIDChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY deleteMessageChanged)

public:
    using QObject::QObject;

    void setAppModel(AppModel *model) { m_model = model; }

    QString duplicateSourceFileID() const { return m_duplicateSource.value_or(QString()); }
    const QString &duplicateName() const { return m_duplicateName; }
    void setDuplicateName(const QString &name);
    bool duplicateWithoutValues() const { return m_duplicateWithoutValues; }
    void setDuplicateWithoutValues(bool withoutValues);
    QString pendingDeleteFileID() const { return m_pendingDelete.value_or(QString()); }
    QString deleteMessage() const;

    // The duplicate sheet.
    Q_INVOKABLE void beginDuplicate(const QString &fileID);
    // Whether the copy was made (the sheet closes) or not (it stays, the error shows).
    Q_INVOKABLE bool confirmDuplicate();
    Q_INVOKABLE void cancelDuplicate();
    // The proposal for a copy of a file with this name.
    static QString duplicateNameFor(const QString &fileName);

    // The delete confirmation.
    Q_INVOKABLE void beginDelete(const QString &fileID);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();

signals:
    void duplicateSourceFileIDChanged();
    void duplicateNameChanged();
    void duplicateWithoutValuesChanged();
    void pendingDeleteFileIDChanged();
    void deleteMessageChanged();

private:
    void setDuplicateSource(std::optional<QString> fileID);
    void setPendingDelete(std::optional<QString> fileID);

    QPointer<AppModel> m_model;
    std::optional<QString> m_duplicateSource;
    QString m_duplicateName;
    bool m_duplicateWithoutValues = false;
    std::optional<QString> m_pendingDelete;
};
