/*
 * Flattens the open file's entries into the form's list of header, description and card items,
 * grouped and ordered by FormGroups, and gives QML each card's data through roles. A full layout
 * (layOut, then apply) runs on a source reset, a filter change or a grouping change. Large
 * unfiltered files are laid out on a thread pool, where m_build and the shared m_wantedBuild
 * counter discard stale results. Between full layouts, inserted, removed and changed source rows
 * are applied item by item, keeping DuplicateCounts and each group's card count in step.
 * m_itemOfRow maps source rows to items and is rebuilt lazily whenever m_itemIndexStale is set.
 */
#include "FormLayoutModel.h"

#include "document/CharacterClasses.h"
#include "document/SecretRules.h"

#include <QMetaObject>

#include <algorithm>
#include <functional>
#include <tuple>

using CharacterClasses::trimmedBlankAndNewline;
using namespace Qt::StringLiterals;

namespace {

// The text trimmed of blank-and-newline characters, sharing the string when nothing is trimmed.
QString trimmed(const QString &text)
{
    const QStringView view = trimmedBlankAndNewline(text);
    // Example: "abc" returns the same QString, while " abc" returns a new string "abc".
    return view.size() == text.size() ? text : view.toString();
}

bool isTrailingBlank(const EditableEnvEntry &entry)
{
    // A plain, active row that isEmptyRow accepts; only a last row like this may get extra space
    // above.
    return isEmptyRow(entry) && !entry.isCommentedOut && entry.encryption.kind() == EncryptionState::Kind::plain;
}

} // namespace

FormLayoutModel::FormLayoutModel(QObject *parent) : QAbstractListModel(parent)
{
    // A lock change alters whether the value shows as bullets or text and whether it can be
    // edited, so every role that depends on the lock is refreshed.
    connect(&m_state, &FormState::lockChanged, this, [this](const QUuid &id) {
        cardChanged(id, {ValueRole, ValueShapeRole, ValueNoteRole, IsUnlockedRole, IsEditableRole, AccessoryRole, AccessorySymbolRole,
                         AccessoryTextRole});
    });
    connect(&m_state, &FormState::descriptionExpandedChanged, this, [this](const QUuid &id) {
        // Every description item of that section is refreshed; the loop does not stop at the first
        // one.
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (m_items[i].kind == Kind::description && m_items[i].id == id) {
                const QModelIndex changed = index(int(i));
                emit dataChanged(changed, changed, {DescriptionExpandedRole});
            }
        }
    });
}

void FormLayoutModel::setAppModel(AppModel *model)
{
    if (m_model == model)
        return;
    // All connections from the old model and its entry model to this object are dropped before the
    // new model is connected.
    if (m_model) {
        disconnect(m_model, nullptr, this, nullptr);
        disconnect(m_model->entryModel(), nullptr, this, nullptr);
    }
    m_model = model;
    m_state.setAppModel(model);
    if (model) {
        EntryListModel *source = model->entryModel();
        // The form state is reset on every source reset; the layout is redone only while active.
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            m_state.reset();
            if (m_active)
                rebuild();
        });
        connect(source, &QAbstractItemModel::dataChanged, this, &FormLayoutModel::onRowsChanged);
        connect(source, &QAbstractItemModel::rowsInserted, this, &FormLayoutModel::onRowsInserted);
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &FormLayoutModel::onRowsAboutToBeRemoved);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &FormLayoutModel::onRowsRemoved);
        connect(model, &AppModel::groupingDisabledChanged, this, [this] {
            if (m_active)
                rebuild();
        });
        // The rows shown are about to be replaced by those of a text typed: none shows meanwhile.
        connect(model->editing(), &Editing::parsingStarted, this, [this] {
            if (m_active)
                rebuild();
        });
        connect(model->encryptedValues(), &EncryptedValues::revealFinished, this,
                [this](const QUuid &id) { emit revealFinished(id.toString(QUuid::WithoutBraces)); });
    }
    rebuild();
}

void FormLayoutModel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    rebuild();
    emit activeChanged();
}

// ---- Building ------------------------------------------------------------------------------

struct FormLayoutModel::Layout {
    FormGroups groups;
    QList<Item> items;
    DuplicateCounts duplicates;
    QUuid lastEntryID;
    int matchCount = 0;
};

// Setting the wanted build to 0 makes a running worker's progress check fail, so it stops at its
// next step. waitForDone keeps the worker from outliving this object.
FormLayoutModel::~FormLayoutModel()
{
    *m_wantedBuild = 0;
    m_pool.waitForDone();
}

bool FormLayoutModel::layOut(Layout &layout, const QList<EnvSection> &sections, const EntryList *entriesOrNone, bool grouped,
                             const std::function<bool(const EditableEnvEntry &)> &matches, const std::function<bool(double)> &progress)
{
    // Groups and duplicate counts are reset even with no entries, leaving only the key-pair and
    // rest groups.
    layout.groups.build(sections, entriesOrNone ? entriesOrNone->source() : nullptr, grouped);
    layout.duplicates.reset(entriesOrNone ? entriesOrNone->size() : 0);
    if (!entriesOrNone)
        return true;
    const EntryList &entries = *entriesOrNone;
    // One list of all the cards, ordered by group and place in it: in a file's own order
    // (sections in file order, key pairs and the rest after them) it is sorted already.
    struct Card {
        int group;
        std::pair<qsizetype, qsizetype> key;
        qint32 row;
        bool operator<(const Card &other) const { return std::tie(group, key) < std::tie(other.group, other.key); }
    };
    QList<Card> cards;
    cards.reserve(entries.size());
    // A few steps only: each one the window draws takes a moment from the layout.
    const qsizetype stretch = std::max<qsizetype>(1 << 16, entries.size() / 8);
    for (qsizetype row = 0; row < entries.size(); ++row) {
        // A false answer from progress means this build is no longer wanted, so the layout stops
        // half built and is not applied.
        if (progress && row % stretch == 0 && row > 0 && !progress(0.85 * double(row) / double(entries.size())))
            return false;
        const EditableEnvEntry entry = entries[row];
        // Every row is placed for counting, matched or not, so duplicates are found across the
        // whole file and not only among the cards shown.
        layout.duplicates.place(row, entry);
        if (!matches || matches(entry))
            cards.append({layout.groups.groupFor(entry), layout.groups.sortKey(entry.id, row), qint32(row)});
    }
    if (progress && !progress(0.85))
        return false;
    layout.duplicates.tally();
    if (!entries.isEmpty())
        layout.lastEntryID = entries.idAt(entries.size() - 1);
    // stable_sort keeps row order among cards with the same group and key.
    if (!std::is_sorted(cards.cbegin(), cards.cend()))
        std::stable_sort(cards.begin(), cards.end());
    // Room for every card, plus at most a header and a description for each group.
    layout.items.reserve(cards.size() + 2 * layout.groups.size());
    for (qsizetype first = 0; first < cards.size();) {
        const int group = cards[first].group;
        qsizetype end = first + 1;
        while (end < cards.size() && cards[end].group == group)
            ++end;
        FormGroups::Group &g = layout.groups[group];
        g.cards = end - first;
        // Only groups with cards get items, and the rest group never has a header. A description
        // item follows its header.
        if (g.type != FormGroups::Type::rest)
            layout.items.append({Kind::header, group, g.sectionID});
        if (!g.description.isEmpty())
            layout.items.append({Kind::description, group, g.sectionID});
        for (qsizetype i = first; i < end; ++i)
            layout.items.append({Kind::card, group, entries.idAt(cards[i].row)});
        first = end;
    }
    // The match count is kept only while filtering; otherwise it stays 0.
    if (matches)
        layout.matchCount = int(cards.size());
    return true;
}

void FormLayoutModel::apply(Layout &&layout)
{
    // The whole list is swapped in one model reset. The item index is marked stale because rows
    // may now map to other items.
    beginResetModel();
    m_groups = std::move(layout.groups);
    m_items = std::move(layout.items);
    m_duplicates = std::move(layout.duplicates);
    m_lastEntryID = layout.lastEntryID;
    m_matchCount = layout.matchCount;
    m_itemIndexStale = true;
    endResetModel();
    setBuilding(false, 0);
    emit countChanged();
    emit filterChanged();
}

void FormLayoutModel::rebuild()
{
    *m_wantedBuild = ++m_build; // a layout still running in the background is not wanted any more
    // A long text typed into the raw editor is still being parsed: its rows come with a reset,
    // and the list is laid out then. Asking for the rows now would wait for the parse here.
    if (m_active && m_model && m_model->editing()->isParsing()) {
        // While a parse runs, the list empties and shows as building; the reset that ends the
        // parse lays it out.
        showBuilding();
        return;
    }
    const EntryListModel *source = rows();
    // Only an unfiltered file of at least backgroundRows entries goes to the worker. Filtered
    // layouts and smaller files run here, without progress reports.
    if (source && m_filter.isEmpty() && source->entries().size() >= backgroundRows) {
        startBuild();
        return;
    }
    Layout layout;
    layOut(layout, m_model ? m_model->sections() : QList<EnvSection>(), source ? &source->entries() : nullptr,
           m_model && !m_model->groupingDisabled(),
           m_filter.isEmpty() ? std::function<bool(const EditableEnvEntry &)>()
                              : [this](const EditableEnvEntry &entry) { return matchesFilter(entry); },
           {});
    apply(std::move(layout));
}

void FormLayoutModel::showBuilding()
{
    beginResetModel();
    m_groups = FormGroups();
    m_items.clear();
    m_duplicates.reset(0);
    m_lastEntryID = {};
    m_matchCount = 0;
    m_itemIndexStale = true;
    endResetModel();
    setBuilding(true, 0);
    emit countChanged();
    emit filterChanged();
}

void FormLayoutModel::startBuild()
{
    // The list empties and shows as building at once; the worker starts from a queued call.
    showBuilding();
    // Begun once the changes that come together (a new document, then its trailing blank row)
    // are all in: each would begin it again.
    if (std::exchange(m_buildQueued, true))
        return;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_buildQueued = false;
                // By the time the queued call runs, the model may be inactive, a parse may have
                // begun or the building state may have ended. The worker starts only if it is
                // still needed, reading the rows as they are then.
                if (m_building && m_active && m_model && !m_model->editing()->isParsing())
                    startWorker(rows());
            },
            Qt::QueuedConnection);
}

void FormLayoutModel::startWorker(const EntryListModel *source)
{
    // The build number is captured so a superseded build is dropped in two places. The worker
    // checks it against the shared wanted counter, and this thread checks it against m_build.
    const quint64 build = m_build;
    // Copies that share the rows' storage: the worker reads them while this thread goes on.
    m_pool.start([this, build, wanted = m_wantedBuild, sections = m_model->sections(), entries = source->entries(),
                  grouped = !m_model->groupingDisabled()] {
        // Held by a shared pointer so that the queued call owns the layout once the worker
        // returns.
        auto layout = std::make_shared<Layout>();
        const auto progress = [&](double done) {
            if (*wanted != build)
                return false;
            QMetaObject::invokeMethod(
                    this,
                    [this, build, done] {
                        // Progress from an older build, or from after the layout was applied, is
                        // ignored.
                        if (build == m_build && m_building)
                            setBuilding(true, done);
                    },
                    Qt::QueuedConnection);
            return true;
        };
        if (!layOut(*layout, sections, &entries, grouped, {}, progress) || *wanted != build)
            return;
        // Nothing of the layout is freed on the worker once it has been handed over.
        QMetaObject::invokeMethod(
                this,
                [this, build, layout] {
                    if (build == m_build && m_building)
                        apply(std::move(*layout));
                },
                Qt::QueuedConnection);
    });
}

void FormLayoutModel::setBuilding(bool building, double progress)
{
    const bool changed = building != m_building;
    m_building = building;
    // qFuzzyCompare is relative, so 1 is added to both sides to compare values near 0 sensibly;
    // only a real change of progress is emitted.
    if (!qFuzzyCompare(progress + 1, m_buildProgress + 1)) {
        m_buildProgress = progress;
        emit buildProgressChanged();
    }
    if (changed)
        emit buildingChanged();
}

bool FormLayoutModel::matchesFilter(const EditableEnvEntry &entry) const
{
    if (m_filter.isEmpty())
        return true;
    // A key match counts whatever state the value is in.
    if (entry.key.contains(m_filter, Qt::CaseInsensitive))
        return true;
    // Only what the card shows as plaintext: never a ciphertext, never a locked key-pair value.
    const bool plaintext = !entry.encryption.isMasked() && (!entry.isDotenvxKeyEntry() || isUnlocked(entry.id));
    return plaintext && entry.value.contains(m_filter, Qt::CaseInsensitive);
}

void FormLayoutModel::setFilterText(const QString &text)
{
    if (m_filter == text)
        return;
    m_filter = text;
    rebuild();
}

// ---- Lookups -------------------------------------------------------------------------------

qsizetype FormLayoutModel::itemOf(const QUuid &entryID) const
{
    const EntryListModel *source = rows();
    if (!source)
        return -1;
    // Built backward over the items, so a row listed twice maps to its first item; rows with no
    // card stay -1.
    if (m_itemIndexStale) {
        m_itemOfRow.fill(-1, source->entries().size());
        for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
            if (m_items[i].kind != Kind::card)
                continue;
            if (const qsizetype row = source->indexOf(m_items[i].id); row >= 0)
                m_itemOfRow[row] = qint32(i);
        }
        m_itemIndexStale = false;
    }
    const qsizetype row = source->indexOf(entryID);
    // A filtered-out entry's row maps to -1, and so does an ID no longer in the source.
    return row >= 0 && row < m_itemOfRow.size() ? m_itemOfRow[row] : -1;
}

qsizetype FormLayoutModel::headerOf(int group) const
{
    // Items are in group order.
    return std::lower_bound(m_items.cbegin(), m_items.cend(), group, [](const Item &item, int g) { return item.group < g; })
           - m_items.cbegin();
}

qsizetype FormLayoutModel::insertionPoint(int group, const EditableEnvEntry &entry, qsizetype sourceRow) const
{
    const auto key = m_groups.sortKey(entry.id, sourceRow);
    auto begin = m_items.cbegin() + headerOf(group);
    // end is the first item of the next group. The loop then steps begin past the group's header
    // and description to its first card.
    const auto end = std::lower_bound(begin, m_items.cend(), group + 1, [](const Item &item, int g) { return item.group < g; });
    while (begin != end && begin->kind != Kind::card)
        ++begin;
    const EntryListModel *source = rows();
    // A new row at the end is the common case.
    if (begin == end || (end - 1)->kind != Kind::card || m_groups.sortKey((end - 1)->id, source->indexOf((end - 1)->id)) < key)
        return end - m_items.cbegin();
    // Otherwise a binary search finds the slot just after the last card that sorts at or before
    // the new one, so among equal keys the new card goes last.
    return std::upper_bound(begin, end, key,
                            [&](const auto &k, const Item &item) { return k < m_groups.sortKey(item.id, source->indexOf(item.id)); })
           - m_items.cbegin();
}

int FormLayoutModel::indexOfEntry(const QString &entryID) const
{
    return int(itemOf(QUuid(entryID)));
}

QString FormLayoutModel::firstEntryID() const
{
    // The first card shown: the file's first entry may be filtered out, or sorted below
    // another section.
    const auto card = std::find_if(m_items.cbegin(), m_items.cend(), [](const Item &item) { return item.kind == Kind::card; });
    return card == m_items.cend() ? QString() : card->id.toString(QUuid::WithoutBraces);
}

QString FormLayoutModel::lastEntryID() const
{
    return m_lastEntryID.isNull() ? QString() : m_lastEntryID.toString(QUuid::WithoutBraces);
}

// ---- Incremental changes --------------------------------------------------------------------

void FormLayoutModel::noteStructureChanged()
{
    m_itemIndexStale = true;
    emit countChanged();
    // The blank last row's extra space depends on which sections are shown.
    cardChanged(m_lastEntryID, {ExtraSpaceAboveRole});
}

qsizetype FormLayoutModel::showHeader(int group)
{
    const FormGroups::Group &g = m_groups[group];
    // A group that already shows cards has its header, and rest never has one. The return value
    // (0, 1 or 2 items inserted) lets callers shift indices that lie past the header.
    if (g.cards > 0 || g.type == FormGroups::Type::rest)
        return 0;
    const qsizetype at = headerOf(group);
    const qsizetype rows = g.description.isEmpty() ? 1 : 2;
    beginInsertRows(QModelIndex(), int(at), int(at + rows - 1));
    m_items.insert(at, {Kind::header, group, g.sectionID});
    if (rows == 2)
        m_items.insert(at + 1, {Kind::description, group, g.sectionID});
    endInsertRows();
    return rows;
}

void FormLayoutModel::hideHeaderIfEmpty(int group)
{
    const FormGroups::Group &g = m_groups[group];
    // Called after a card count drops: once no card is left, the header and any description are
    // removed.
    if (g.cards > 0 || g.type == FormGroups::Type::rest)
        return;
    const qsizetype at = headerOf(group);
    const qsizetype rows = g.description.isEmpty() ? 1 : 2;
    beginRemoveRows(QModelIndex(), int(at), int(at + rows - 1));
    m_items.remove(at, rows);
    endRemoveRows();
}

void FormLayoutModel::countMatch(int change)
{
    // Without a filter the match count is not kept, as in layOut.
    if (m_filter.isEmpty())
        return;
    m_matchCount += change;
    emit filterChanged();
}

void FormLayoutModel::insertCard(const EditableEnvEntry &entry, qsizetype sourceRow)
{
    const int group = m_groups.groupFor(entry);
    // The header goes in first, so insertionPoint works on the group as it will stand.
    showHeader(group);
    const qsizetype at = insertionPoint(group, entry, sourceRow);
    beginInsertRows(QModelIndex(), int(at), int(at));
    m_items.insert(at, {Kind::card, group, entry.id});
    ++m_groups[group].cards;
    m_itemIndexStale = true;
    endInsertRows();
    countMatch(1);
}

void FormLayoutModel::removeCard(qsizetype item)
{
    const int group = m_items[item].group;
    beginRemoveRows(QModelIndex(), int(item), int(item));
    m_items.removeAt(item);
    --m_groups[group].cards;
    m_itemIndexStale = true;
    endRemoveRows();
    // The header is hidden only after the card's removal has been signalled, and only if the group
    // is now empty.
    hideHeaderIfEmpty(group);
    countMatch(-1);
}

void FormLayoutModel::moveCard(qsizetype item, const EditableEnvEntry &entry, qsizetype sourceRow)
{
    const int from = m_items[item].group;
    const int to = m_groups.groupFor(entry);
    // A header inserted at or above the card pushes it down by the rows added.
    if (const qsizetype added = showHeader(to); added > 0 && headerOf(to) <= item)
        item += added;
    // The card moves (its delegate, with the focus it holds, goes along). Next to its new group
    // already, only its group changes.
    const qsizetype destination = insertionPoint(to, entry, sourceRow);
    // A move to the card's own index, or to the one just after it, would not change the order, and
    // beginMoveRows refuses such a move.
    if (destination != item && destination != item + 1) {
        beginMoveRows(QModelIndex(), int(item), int(item), QModelIndex(), int(destination));
        const Item moved = m_items.takeAt(item);
        // After takeAt, the items past the old position shift up by one. Example: item 3 moved to
        // destination 7 lands at 6.
        item = destination > item ? destination - 1 : destination;
        m_items.insert(item, moved);
        endMoveRows();
    }
    m_items[item].group = to;
    ++m_groups[to].cards;
    --m_groups[from].cards;
    m_itemIndexStale = true;
    // The old group's header is hidden last, once the card has left it.
    hideHeaderIfEmpty(from);
    noteStructureChanged();
}

void FormLayoutModel::markFlipped(size_t hash, bool isKey)
{
    const EntryList &entries = rows()->entries();
    // Every row sharing the text changes its duplicate flag and its warning line.
    const QList<int> roles{isKey ? HasDuplicateKeyRole : HasDuplicateValueRole, WarningRole, WarningIsErrorRole, WarningOnKeyRole};
    for (const qsizetype row : m_duplicates.rowsWith(hash, isKey))
        cardChanged(entries.idAt(row), roles);
}

void FormLayoutModel::cardChanged(const QUuid &id, const QList<int> &roles)
{
    // A null ID, such as when there is no last entry, changes nothing.
    if (!id.isNull())
        cardChanged(itemOf(id), roles);
}

void FormLayoutModel::cardChanged(qsizetype item, const QList<int> &roles)
{
    if (item < 0)
        return;
    const QModelIndex changed = index(int(item));
    emit dataChanged(changed, changed, roles);
}

void FormLayoutModel::onRowsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (!m_active)
        return;
    // The readers' marks changed: every card shown reads its mark again, nothing is laid out
    // again (they come for all the rows at once).
    if (roles == QList<int>{EntryListModel::ReadingMarkRole}) {
        if (!m_items.isEmpty())
            emit dataChanged(index(0), index(int(m_items.size()) - 1), {ReadingMarkRole});
        return;
    }
    // During a build the items are out of date, so any change starts the layout over.
    if (m_building) {
        rebuild(); // laid out again from the rows as they are now
        return;
    }
    const EntryListModel *source = rows();
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        // A change of read-back problem alone only alters the warning, with no recount and no
        // move.
        if (roles == QList<int>{EntryListModel::ReadBackProblemRole}) {
            cardChanged(source->entries().idAt(row), {WarningRole, WarningIsErrorRole, WarningOnKeyRole});
            continue;
        }
        const EditableEnvEntry entry = source->entries()[row];
        // Only a row whose key or value now hashes differently is recounted, uncounted before
        // being counted again.
        if (m_duplicates.isStale(row, entry)) {
            m_duplicates.uncount(row, flipped());
            m_duplicates.count(row, entry, flipped());
        }
        const qsizetype item = itemOf(entry.id);
        if (item < 0)
            continue; // filtered out
        // A change that alters the entry's group, such as its key becoming a dotenvx key name,
        // moves its card.
        if (m_groups.groupFor(entry) != m_items[item].group)
            moveCard(item, entry, row);
        cardChanged(entry.id);
    }
}

void FormLayoutModel::onRowsInserted(const QModelIndex &, int first, int last)
{
    if (!m_active)
        return;
    if (m_building) {
        rebuild(); // laid out again from the rows as they are now
        return;
    }
    const EntryListModel *source = rows();
    const QUuid previousLast = m_lastEntryID;
    // New rows may have been appended, so the last entry is read again, and the old last row loses
    // its last-row mark and its extra space.
    m_lastEntryID = source->entries().idAt(source->entries().size() - 1);
    m_itemIndexStale = true; // the rows below moved
    // Empty slots go in first, so the rows below keep their counts at their new indices before
    // each new row is counted.
    m_duplicates.insertRows(first, last - first + 1);
    for (int row = first; row <= last; ++row) {
        const EditableEnvEntry entry = source->entries()[row];
        m_duplicates.count(row, entry, flipped());
        if (matchesFilter(entry))
            insertCard(entry, row);
    }
    if (previousLast != m_lastEntryID)
        cardChanged(previousLast, {IsLastRowRole, ExtraSpaceAboveRole});
    noteStructureChanged();
}

void FormLayoutModel::onRowsAboutToBeRemoved(const QModelIndex &, int first, int last)
{
    // Cards and counts are taken back while the rows are still in the source, because their IDs
    // are looked up by row.
    if (!m_active || m_building)
        return; // while it is laid out, the removal that follows lays it out again
    const EntryListModel *source = rows();
    for (int row = first; row <= last; ++row) {
        if (const qsizetype item = itemOf(source->entries().idAt(row)); item >= 0)
            removeCard(item);
        // Each row is uncounted before removeRows drops its slot, which leaves the counts alone.
        m_duplicates.uncount(row, flipped());
    }
    m_duplicates.removeRows(first, last - first + 1);
    m_itemIndexStale = true;
}

void FormLayoutModel::onRowsRemoved()
{
    if (!m_active)
        return;
    if (m_building) {
        rebuild(); // laid out again from the rows as they are now
        return;
    }
    const EntryListModel *source = rows();
    const QUuid previousLast = m_lastEntryID;
    // An emptied file has no last entry.
    m_lastEntryID = source->entries().isEmpty() ? QUuid() : source->entries().idAt(source->entries().size() - 1);
    m_itemIndexStale = true;
    if (previousLast != m_lastEntryID)
        cardChanged(m_lastEntryID, {IsLastRowRole});
    noteStructureChanged();
}

// ---- Edits, locks, activation, descriptions ---------------------------------------------------

void FormLayoutModel::updateKey(const QString &entryID, const QString &key)
{
    const QUuid id(entryID);
    const EntryListModel *source = rows();
    const qsizetype row = source ? source->indexOf(id) : -1;
    if (row < 0)
        return;
    // Typing a dotenvx key name into an ordinary entry unlocks it first, so the card stays
    // editable as it becomes a key-pair entry.
    if (EditableEnvEntry::isDotenvxKeyName(key) && !source->entries()[row].isDotenvxKeyEntry())
        m_state.unlock(id);
    m_model->editing()->updateKey(id, key);
}

void FormLayoutModel::updateValue(const QString &entryID, const QString &value)
{
    if (m_model)
        m_model->editing()->updateValue(QUuid(entryID), value);
}

void FormLayoutModel::deleteEntry(const QString &entryID)
{
    if (m_model)
        m_model->editing()->deleteEntry(QUuid(entryID));
}

QString FormLayoutModel::accessoryOf(const QString &entryID) const
{
    const EntryListModel *source = rows();
    const qsizetype row = source ? source->indexOf(QUuid(entryID)) : -1;
    return row < 0 ? QString() : CardRules::name(accessoryOf(source->entries()[row]));
}

void FormLayoutModel::pressAccessory(const QString &entryID)
{
    const EntryListModel *source = rows();
    const QUuid id(entryID);
    const qsizetype row = source ? source->indexOf(id) : -1;
    if (row < 0)
        return;
    using CardRules::Accessory;
    // The action follows the accessory the card shows, worked out again from the entry as it is
    // now.
    switch (accessoryOf(source->entries()[row])) {
    case Accessory::activate:
        m_state.requestActivate(entryID);
        break;
    case Accessory::hide:
        m_model->encryptedValues()->concealRevealed(id);
        break;
    case Accessory::reveal:
        m_model->encryptedValues()->toggleEncryptionReveal(id);
        break;
    case Accessory::lock:
    case Accessory::unlock:
        m_state.toggleLock(entryID);
        break;
    case Accessory::none:
        break;
    }
}

// ---- Data ----------------------------------------------------------------------------------

QString FormLayoutModel::bulletsOr(const EditableEnvEntry &entry) const
{
    // A locked key-pair entry shows the mask instead of its value, and its shape and note are
    // worked out from the mask too.
    return entry.isDotenvxKeyEntry() && !isUnlocked(entry.id) ? SecretRules::mask.toString() : entry.value;
}

int FormLayoutModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant FormLayoutModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Item &item = m_items[index.row()];
    const FormGroups::Group &group = m_groups[item.group];
    if (role == KindRole) {
        // Indexed by Kind's order: header, description, card.
        static const QString kinds[] = {u"header"_s, u"description"_s, u"card"_s};
        return kinds[int(item.kind)];
    }
    // Headers and descriptions read their group's fields; card roles give nothing for them.
    if (item.kind != Kind::card) {
        const QString firstLine = group.description.section(u'\n', 0, 0);
        switch (role) {
        case SymbolRole:
            return group.type == FormGroups::Type::privateKeys  ? u"security-high"_s
                   : group.type == FormGroups::Type::publicKeys ? u"dialog-password"_s
                                                                : u"folder"_s;
        case TitleRole:
            return group.title;
        case SectionIDRole:
            return group.sectionID.isNull() ? QString() : group.sectionID.toString(QUuid::WithoutBraces);
        case DescriptionRole:
            return group.description;
        case DescriptionFirstLineRole:
            return firstLine;
        case DescriptionIsLongRole:
            return group.description.contains(u'\n');
        case DescriptionExpandedRole:
            return m_state.isExpanded(group.sectionID);
        default:
            return {};
        }
    }
    const EntryListModel *source = rows();
    const qsizetype row = source->indexOf(item.id);
    // A card whose entry has left the source shows nothing until the removal reaches the form.
    if (row < 0)
        return {};
    const EditableEnvEntry &entry = source->entryAt(row);
    const bool duplicateKey = m_duplicates.hasDuplicateKey(row);
    const bool duplicateValue = m_duplicates.hasDuplicateValue(row);
    switch (role) {
    case EntryIDRole:
        return entry.id.toString(QUuid::WithoutBraces);
    case KeyRole:
        return entry.key;
    case ValueRole:
        return bulletsOr(entry);
    case ValueShapeRole:
        return CardRules::name(CardRules::valueShapeOf(bulletsOr(entry)));
    case ValueNoteRole:
        return CardRules::valueNote(CardRules::valueShapeOf(bulletsOr(entry)));
    case EncryptionRole:
        return source->data(source->index(int(row)), EntryListModel::EncryptionRole);
    case IsMaskedRole:
        return entry.encryption.isMasked();
    case IsCommentedOutRole:
        return entry.isCommentedOut;
    case InlineCommentRole:
        return trimmed(entry.inlineComment.value_or(QString()));
    case IsKeyPairEntryRole:
        return entry.isDotenvxKeyEntry();
    case IsPrivateKeyRole:
        return entry.isDotenvxPrivateKeyEntry();
    case IsUnlockedRole:
        return isUnlocked(entry.id);
    case AccessoryRole:
        return CardRules::name(accessoryOf(entry));
    case AccessorySymbolRole:
        return CardRules::symbol(accessoryOf(entry));
    case AccessoryTextRole:
        return CardRules::text(accessoryOf(entry));
    case IsEditableRole:
        // Editable only when the value is plain text, the entry is active, any key pair is
        // unlocked and the open file gives no read-only reason.
        return !entry.encryption.isMasked() && !entry.isCommentedOut && (!entry.isDotenvxKeyEntry() || isUnlocked(entry.id))
               && m_model->openFileState()->readOnlyReason().isEmpty();
    case HasDuplicateKeyRole:
        return duplicateKey;
    case HasDuplicateValueRole:
        return duplicateValue;
    case IsLastRowRole:
        return entry.id == m_lastEntryID;
    case ExtraSpaceAboveRole: {
        // Only a last row that is a plain blank gets extra space. Under a key-pair group or a
        // titled section it always does. In rest it does only as rest's only card, with no
        // key-pair cards and some titled section shown.
        if (entry.id != m_lastEntryID || !isTrailingBlank(entry))
            return false;
        if (group.type != FormGroups::Type::rest)
            return true;
        // Alone under the titled sections.
        return group.cards == 1 && m_groups[m_groups.privateGroup()].cards == 0 && m_groups[m_groups.publicGroup()].cards == 0
               && m_groups.anySectionShown();
    }
    case WarningRole:
    case WarningIsErrorRole:
    case WarningOnKeyRole: {
        // The three warning roles share one computation, and each returns its own field of it.
        const QString problem = source->data(source->index(int(row)), EntryListModel::ReadBackProblemRole).toString();
        const CardRules::Warning warning = CardRules::warningFor(entry.key, entry.value, problem, duplicateKey, duplicateValue);
        return role == WarningRole          ? QVariant(warning.text)
               : role == WarningIsErrorRole ? QVariant(warning.isError)
                                            : QVariant(warning.onKey);
    }
    case ReadingMarkRole:
        return source->data(source->index(int(row)), EntryListModel::ReadingMarkRole);
    default:
        return {};
    }
}

QHash<int, QByteArray> FormLayoutModel::roleNames() const
{
    // The names by which QML delegates read each role.
    return {
            {KindRole, "kind"},
            {SymbolRole, "symbol"},
            {TitleRole, "title"},
            {SectionIDRole, "sectionID"},
            {DescriptionRole, "description"},
            {DescriptionFirstLineRole, "descriptionFirstLine"},
            {DescriptionIsLongRole, "descriptionIsLong"},
            {DescriptionExpandedRole, "descriptionExpanded"},
            {EntryIDRole, "entryID"},
            {KeyRole, "key"},
            {ValueRole, "value"},
            {ValueShapeRole, "valueShape"},
            {ValueNoteRole, "valueNote"},
            {EncryptionRole, "encryption"},
            {IsMaskedRole, "isMasked"},
            {IsCommentedOutRole, "isCommentedOut"},
            {InlineCommentRole, "inlineComment"},
            {IsKeyPairEntryRole, "isKeyPairEntry"},
            {IsPrivateKeyRole, "isPrivateKey"},
            {IsUnlockedRole, "isUnlocked"},
            {IsEditableRole, "isEditable"},
            {HasDuplicateKeyRole, "hasDuplicateKey"},
            {HasDuplicateValueRole, "hasDuplicateValue"},
            {IsLastRowRole, "isLastRow"},
            {ExtraSpaceAboveRole, "extraSpaceAbove"},
            {WarningRole, "warning"},
            {WarningIsErrorRole, "warningIsError"},
            {WarningOnKeyRole, "warningOnKey"},
            {AccessoryRole, "accessory"},
            {AccessorySymbolRole, "accessorySymbol"},
            {AccessoryTextRole, "accessoryText"},
            {ReadingMarkRole, "readingMark"},
    };
}
