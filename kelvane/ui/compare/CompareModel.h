#pragma once

#include "document/EnvComparison.h"
#include "workspace/AppModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <QtQml/qqmlregistration.h>
#include <array>

// The files of the selected location side by side: one row per key (in the order of the first
// file that has it, under that file's section headers), one cell per chosen file saying the
// key's state there. Values are never shown: a set value shows how long it is and, when the
// files disagree, which files hold the same one. Compared only while `active`, again when the
// files change or the open file is edited.
class CompareModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel *appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Every file of the location: {"fileID", "label", "checked"}.
    Q_PROPERTY(QVariantList files READ files NOTIFY compared)
    // The chosen ones, the columns: {"fileID", "label", "path", "error", "isExample"}.
    Q_PROPERTY(QVariantList columns READ columns NOTIFY compared)
    Q_PROPERTY(Filter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int keyCount READ keyCount NOTIFY compared)
    Q_PROPERTY(int lackingCount READ lackingCount NOTIFY compared)
    Q_PROPERTY(int differingCount READ differingCount NOTIFY compared)

public:
    enum class Filter { All, Lacking, Differing };
    Q_ENUM(Filter)
    enum Role {
        KindRole = Qt::UserRole + 1, // "section" or "key"
        KeyRole,
        TitleRole,
        // Per column, as lists of strings (no objects to make and collect while scrolling): the
        // state ("missing", "commented", "empty", "set", "encrypted"), its words, the details
        // (length, value group) and the name a screen reader is told.
        CellStatesRole,
        CellTextsRole,
        CellDetailsRole,
        CellNamesRole,
        DiffersRole,
        LackingRole,
    };

    explicit CompareModel(QObject *parent = nullptr);

    AppModel *appModel() const { return m_model; }
    void setAppModel(AppModel *model);
    bool active() const { return m_active; }
    void setActive(bool active);
    QVariantList files() const;
    QVariantList columns() const;
    Filter filter() const { return m_filter; }
    void setFilter(Filter filter);
    int keyCount() const { return int(m_rows.size()); }
    int lackingCount() const { return m_lackingCount; }
    int differingCount() const { return m_differingCount; }

    Q_INVOKABLE void setFileChecked(const QString &fileID, bool checked);
    Q_INVOKABLE void refresh();
    // The keys the template column has and the column lacks, read now:
    // {"key", "templateValue", "encrypted", "isPrivateKey", "comments"}.
    Q_INVOKABLE QVariantList additions(int column, int templateColumn) const;
    // What bringing the column's example in step would do: {"added", "created", "problem",
    // "exampleLabel"}.
    Q_INVOKABLE QVariantMap examplePreview(int column) const;
    // The key of a visible row ("" for a section header).
    Q_INVOKABLE QString keyAt(int row) const;
    // The visible row of a key, or -1.
    Q_INVOKABLE int rowOfKey(const QString &key) const;
    // The key row `steps` key rows away from `from` (section headers skipped), kept within the
    // rows; -1 when there is none.
    Q_INVOKABLE int keyRowFrom(int from, int steps) const;
    // The filters' names, in the order of Filter.
    Q_INVOKABLE static QStringList filterNames();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void appModelChanged();
    void activeChanged();
    void filterChanged();
    void compared();

private:
    struct Column {
        EnvFile file;
        QString label;
        QString error;
    };
    struct Shown {
        qsizetype row = -1; // into m_rows; -1 for a section header
        QString title;
    };
    void refreshSoon(int delay);
    void showRows();
    // The four lists of a visible row, made once for the roles asked one after the other.
    const std::array<QStringList, 4> &cellTexts(qsizetype shownRow) const;

    QPointer<AppModel> m_model;
    bool m_active = false;
    Filter m_filter = Filter::All;
    QTimer m_refresh;
    QList<EnvFile> m_files;
    QSet<QString> m_chosen; // the files' ids compared
    QList<Column> m_columns;
    QList<EnvComparison::Row> m_rows;
    QList<Shown> m_shown;
    mutable qsizetype m_cachedRow = -1;
    mutable std::array<QStringList, 4> m_cached;
    int m_lackingCount = 0;
    int m_differingCount = 0;
};
