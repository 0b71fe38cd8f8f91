#pragma once

#include "skills/InstallReportsModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The result sheet's cards: one per tool, in the order the reports name them, each with its
// targets (a global file, or one per project) as the sheet writes them.
class InstallResultGroups : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InstallReportsModel *reports READ reports WRITE setReports NOTIFY reportsChanged)

public:
    enum Role {
        DisplayNameRole = Qt::UserRole + 1,
        // The tool's targets, each a map: "status" ("installed", "markerUpdated", "skipped",
        // "failed"), "title" (the project's folder name, or for a global file what happened),
        // "titleIsStatus", "detail" (the line under it), "at" (the file, for the file manager;
        // "" when nothing was written there).
        TargetsRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    InstallReportsModel *reports() const { return m_reports; }
    void setReports(InstallReportsModel *reports);

    // What happened to a target, as the sheet says it.
    static QString statusText(const QString &status, const QString &reason);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void reportsChanged();

private:
    void regroup();

    struct Group {
        QString displayName;
        QVariantList targets;
    };
    QPointer<InstallReportsModel> m_reports;
    QList<Group> m_groups;
};
