#pragma once

#include "document/EnvReaders.h"

#include <QHash>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>

#include <functional>
#include <optional>

// The programs that read the selected project's env files ("readers": dotenv, python-dotenv,
// docker compose, ...), as the user chose them, and those Kelvane found in the project and
// proposes. Remembered per project folder in Kelvane's own settings, never in the project;
// dotenv and dotenvx until the user chooses otherwise. Nothing is chosen without the user: a
// reader found is only proposed. The window reads it as AppModel.readers.
class ProjectReaders : public QObject
{
    Q_OBJECT
    // The ids of the chosen readers, in the order of `ids`.
    Q_PROPERTY(QStringList chosen READ chosen NOTIFY changed)
    // Every reader's id, in EnvReaders' order.
    Q_PROPERTY(QStringList ids READ ids CONSTANT)
    // Readers found in the project that are neither chosen nor declined.
    Q_PROPERTY(QStringList proposed READ proposed NOTIFY changed)

public:
    // Per project folder: {"chosen": [ids], "declined": [ids]}, as JSON text (which a person or a
    // script can read and write in the settings file).
    static constexpr const char *persistedKey = "kelvane.projectReaders";

    // What the part needs of the workspace: the selected project's folder (empty when none) and
    // the folders that hold its env files.
    struct Workspace {
        std::function<QString()> projectPath;
        std::function<QStringList()> envFileFolders;
    };
    // `settings`: where the choices are remembered (none: for this run only).
    ProjectReaders(Workspace workspace, QSettings *settings, QObject *parent = nullptr);
    ~ProjectReaders() override;

    QStringList chosen() const;
    QList<EnvReaders::Reader> chosenReaders() const;
    QStringList ids() const;
    Q_INVOKABLE QString versionOf(const QString &id) const;
    Q_INVOKABLE void setChosen(const QString &id, bool chosen);

    QStringList proposed() const;
    // Where the reader was found, in words: "package.json depends on dotenv".
    Q_INVOKABLE QString whyProposed(const QString &id) const;
    // Every proposed reader chosen, or declined (not proposed again for this project).
    Q_INVOKABLE void acceptProposed();
    Q_INVOKABLE void declineProposed();

    // The selected project changed or was scanned again: its readers are looked for again (in
    // the background: `changed` follows when they are found).
    void projectChanged();
    // Whether a look for readers is running (`detected` follows when none is).
    bool isDetecting() const { return m_detecting > 0; }

    // A reader found in a project, and where (translated).
    struct Found {
        EnvReaders::Reader reader;
        QString why;
        bool operator==(const Found &) const = default;
    };
    // The readers a project's files show it uses: a few small files at the project's top and in
    // the folders of its env files are read, nothing else. At most one finding per reader.
    static QList<Found> detect(const QString &projectPath, const QStringList &envFileFolders);

signals:
    void changed();
    // The chosen readers are others now (another project selected, or the choice changed).
    void chosenChanged();
    // A look for readers ended.
    void detected();

private:
    QVariantMap stored(const QString &projectPath) const;
    void store(const QString &projectPath, const QStringList &chosen, const QStringList &declined);
    QStringList declined() const;
    void announce();

    Workspace m_workspace;
    QSettings *m_settings;
    QVariantMap m_byProject;
    // What was found in the selected project.
    QString m_foundIn;
    // The project and the readers last told.
    QString m_announced;
    QList<EnvReaders::Reader> m_announcedReaders = EnvReaders::defaultReaders();
    QList<Found> m_found;
    int m_detecting = 0;
    quint64 m_generation = 0;
    // Last: waits for the looks running, which hand their findings to this object.
    QThreadPool m_pool;
};
