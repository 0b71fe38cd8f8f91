#pragma once

#include "CardRules.h"
#include "DuplicateCounts.h"
#include "FormGroups.h"
#include "FormState.h"
#include "workspace/AppModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QThreadPool>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

// The form editor's column as one flat list of items: section headers, section descriptions and
// entry cards, in the order the form shows them (grouped by the file's comment headers, or flat,
// with dotenvx's key-pair entries gathered in two sections of their own), filtered by the filter
// text, and what each card's accessory button does. What the user opened (unlocks, expanded
// descriptions, the pending questions) is its `state`.
//
// It follows the open file's rows precisely: a keystroke changes the edited card and only the
// cards whose duplicate mark flips (counts are kept per text, one edit moves two counts); a row
// removed or added removes or inserts its card (and a header that empties or fills); only a new
// document, the grouping switch or the filter rebuild the list.
//
// The list of a file of very many rows is laid out on a worker thread, so the window keeps
// drawing (and shows how far it has come) meanwhile; until it is in, and while a long text typed
// into the raw editor is still being parsed, the list is empty and `building` is true.
class FormLayoutModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ContentViewState.form holds the window's form.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // While the form is not shown the list stays empty and follows nothing (a raw-text keystroke
    // re-parses the file; the form is laid out again when it is shown).
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY filterChanged)
    Q_PROPERTY(FormState *state READ state CONSTANT)
    // The list is being laid out (or waits for the rows it is laid out from), and how far that
    // has come, from 0 to 1.
    Q_PROPERTY(bool building READ isBuilding NOTIFY buildingChanged)
    Q_PROPERTY(double buildProgress READ buildProgress NOTIFY buildProgressChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "header", "description" or "card"
        SymbolRole,                  // headers
        TitleRole,                   // headers
        SectionIDRole,               // headers and descriptions of titled sections
        DescriptionRole,             // descriptions: the whole text
        DescriptionFirstLineRole,
        DescriptionIsLongRole, // more than one line
        DescriptionExpandedRole,
        EntryIDRole, // cards, and from here on
        KeyRole,
        ValueRole,      // what the value field shows (the mask for a locked key-pair entry)
        ValueShapeRole, // how the value field lays it out (CardRules::ValueShape): "wrap", "line", "shortened"
        ValueNoteRole,  // what the card says under a value shown shortened, or ""
        EncryptionRole,
        IsMaskedRole,
        IsCommentedOutRole,
        InlineCommentRole,
        IsKeyPairEntryRole,
        IsPrivateKeyRole, // a dotenvx private key's (SecretRules): its value stays masked
        IsUnlockedRole,
        IsEditableRole,
        HasDuplicateKeyRole,
        HasDuplicateValueRole,
        IsLastRowRole,
        ExtraSpaceAboveRole,
        WarningRole,        // the one warning line, or ""
        WarningIsErrorRole, // red (no key, would not read back) rather than yellow
        WarningOnKeyRole,   // the warning is about the key (missing, refused, duplicated)
        AccessoryRole,      // what the accessory button does: "activate", "hide", "reveal",
                            // "lock", "unlock", or "" (no button)
        AccessorySymbolRole,
        AccessoryTextRole, // its tooltip and accessible name
        ReadingMarkRole,   // which chosen readers read the key differently, or ""
    };
    Q_ENUM(Role)

    // Files of at least this many rows are laid out in the background (unless filtered).
    static constexpr qsizetype backgroundRows = 200000;

    explicit FormLayoutModel(QObject *parent = nullptr);
    // Stops a layout running in the background and waits for it.
    ~FormLayoutModel() override;

    void setAppModel(AppModel *model);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    int count() const { return int(m_items.size()); }
    FormState *state() { return &m_state; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The item of the entry's card, or -1 (no such entry, or filtered out).
    Q_INVOKABLE int indexOfEntry(const QString &entryID) const;
    // The entry of the first card shown, and the last entry of the file's rows ("" when there
    // are none).
    Q_INVOKABLE QString firstEntryID() const;
    Q_INVOKABLE QString lastEntryID() const;

    // A card's edits. A key typed into a key-pair name stays editable: the user is writing it.
    Q_INVOKABLE void updateKey(const QString &entryID, const QString &key);
    Q_INVOKABLE void updateValue(const QString &entryID, const QString &value);
    Q_INVOKABLE void deleteEntry(const QString &entryID);

    // The card's accessory button: what it does (as AccessoryRole), and pressing it (activating
    // and unlocking ask first).
    Q_INVOKABLE QString accessoryOf(const QString &entryID) const;
    Q_INVOKABLE void pressAccessory(const QString &entryID);

    const QString &filterText() const { return m_filter; }
    void setFilterText(const QString &text);
    int matchCount() const { return m_matchCount; }
    bool isBuilding() const { return m_building; }
    double buildProgress() const { return m_buildProgress; }

signals:
    void countChanged();
    void activeChanged();
    void filterChanged();
    void buildingChanged();
    void buildProgressChanged();
    // A decryption the form asked for has been applied (or has failed).
    void revealFinished(const QString &entryID);

private:
    enum class Kind : quint8 { header, description, card };
    struct Item {
        Kind kind;
        int group;
        QUuid id; // the entry's (cards) or the section's
    };

    const EntryListModel *rows() const { return m_model && m_active ? m_model->entryModel() : nullptr; }
    void rebuild();
    // The list laid out: its groups, items, duplicate counts. `matches` filters the rows (none:
    // every row shows); `progress` is told of each stretch of rows done and stops the layout by
    // answering false.
    struct Layout;
    static bool layOut(Layout &layout, const QList<EnvSection> &sections, const EntryList *entries, bool grouped,
                       const std::function<bool(const EditableEnvEntry &)> &matches, const std::function<bool(double)> &progress);
    void apply(Layout &&layout);
    // The list emptied while it is laid out in the background (or waits for its rows).
    void showBuilding();
    void startBuild();
    void startWorker(const EntryListModel *source);
    void setBuilding(bool building, double progress);
    bool matchesFilter(const EditableEnvEntry &entry) const;
    bool isUnlocked(const QUuid &id) const { return m_state.isUnlocked(id); }
    CardRules::Accessory accessoryOf(const EditableEnvEntry &entry) const
    {
        return CardRules::accessoryOf(entry, isUnlocked(entry.id));
    }
    // Where in the list a new card of this entry goes (its group must have its header already).
    qsizetype insertionPoint(int group, const EditableEnvEntry &entry, qsizetype sourceRow) const;
    qsizetype itemOf(const QUuid &entryID) const;
    qsizetype headerOf(int group) const;
    // The group's header (and description) when its first card comes; how many items that added.
    qsizetype showHeader(int group);
    void hideHeaderIfEmpty(int group);
    void countMatch(int change);
    void insertCard(const EditableEnvEntry &entry, qsizetype sourceRow);
    void removeCard(qsizetype item);
    void moveCard(qsizetype item, const EditableEnvEntry &entry, qsizetype sourceRow);
    void noteStructureChanged();

    // Emits a change of the duplicate marks of the cards counted under `hash`.
    void markFlipped(size_t hash, bool isKey);
    DuplicateCounts::Flipped flipped()
    {
        return [this](size_t hash, bool isKey) { markFlipped(hash, isKey); };
    }
    void cardChanged(const QUuid &id, const QList<int> &roles = {});
    void cardChanged(qsizetype item, const QList<int> &roles = {});

    void onRowsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onRowsRemoved();
    QString bulletsOr(const EditableEnvEntry &entry) const;

    QPointer<AppModel> m_model;
    bool m_active = true;
    FormGroups m_groups;
    QList<Item> m_items;
    mutable QList<qint32> m_itemOfRow; // the card of each row, or -1
    mutable bool m_itemIndexStale = true;

    DuplicateCounts m_duplicates;
    QUuid m_lastEntryID; // the last row

    FormState m_state;
    QString m_filter;
    int m_matchCount = 0;

    bool m_building = false;
    double m_buildProgress = 0;
    // The layout wanted now; one running in the background for an older one stops.
    quint64 m_build = 0;
    bool m_buildQueued = false;
    std::shared_ptr<std::atomic<quint64>> m_wantedBuild = std::make_shared<std::atomic<quint64>>(0);
    // Last: destroyed first, so no worker outlives what it reports to.
    QThreadPool m_pool;
};
