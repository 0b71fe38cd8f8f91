/*
 * Holds the open document three ways: the parsed EnvDocument, the row model the form edits, and
 * the raw text, kept as a QString or, when long, as UTF-8 bytes. Edits change the rows and mark
 * the document and raw text stale, and `document` and `rawTextUtf8` rebuild them when next read. A
 * long text is parsed on a single-thread pool; nearly every method calls `settle` first, which
 * waits for a pending parse and puts its document in place, so rows are never edited over an older
 * text. `m_edits` counts changes and `m_generation` counts whole replacements.
 */
#include "EditorSession.h"

#include "document/CharacterClasses.h"
#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "document/EnvSyntax.h"

#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <mutex>

using CharacterClasses::trimmedBlankAndNewline;

namespace {

// A row the file does not hold: what a new row was before it was typed into.
EditableEnvEntry keyless(const QUuid &id)
{
    // Every field other than the id keeps its default, so the row has no key and is not written.
    EditableEnvEntry entry;
    entry.id = id;
    return entry;
}

// The active entries by key, the last one of a key winning (as dotenv reads them), each with
// what makes it differ: its line, and a plaintext waiting to be encrypted.
QHash<QString, std::pair<EditableEnvEntry, QString>> activeByKey(const EntryList &entries)
{
    // `insert` overwrites, so a later active row of a key replaces an earlier one. For example,
    // FOO=1 followed by FOO=2 maps FOO to the second row.
    QHash<QString, std::pair<EditableEnvEntry, QString>> found;
    for (const EditableEnvEntry &entry : entries) {
        const QString key = trimmedBlankAndNewline(entry.key).toString();
        // Rows with a blank key and commented-out rows are left out.
        if (key.isEmpty() || entry.isCommentedOut)
            continue;
        // The rendered line holds the ciphertext of an encrypted value, so a plaintext that
        // differs is appended; otherwise a value retyped but not yet encrypted would compare
        // equal.
        QString line = EnvRenderer::renderedLine(entry);
        if (const auto *pending = entry.encryption.get<EncryptionState::EncryptedPending>())
            line += u'\n' + pending->pendingPlaintext;
        else if (const auto *revealed = entry.encryption.get<EncryptionState::Revealed>();
                 revealed && entry.value != revealed->committedPlaintext)
            line += u'\n' + entry.value;
        found.insert(key, {entry, line});
    }
    return found;
}

} // namespace

// A text being parsed on the worker, and its document once parsed.
struct EditorSession::Parse {
    // Cleared by `dropParse` under `mutex` while the parse waits its turn, so a skipped parse
    // frees its text.
    QString text;
    QByteArray bytes; // a text given as bytes (`text` null)
    // Read by the worker without the lock; set to false when a newer text or a clear makes this
    // parse unneeded.
    std::atomic<bool> wanted = true;
    std::mutex mutex;
    std::condition_variable done;
    // Guarded by `mutex` together with `document`; `done` wakes `applyParse` once it is set.
    bool finished = false;
    std::optional<EnvDocument> document;
};

EditorSession::EditorSession(QObject *parent) : QObject(parent)
{
    // One parse at a time, in the order typed; one that is no longer wanted is skipped.
    m_pool.setMaxThreadCount(1);
}

EditorSession::~EditorSession()
{
    // Dropping the parse first lets a queued one be skipped instead of run before the pool is
    // drained.
    dropParse();
    m_pool.waitForDone();
}

void EditorSession::reparseInBackground(const QString &text)
{
    // The raw text is set at once, so reads of it show the new text while its rows are still being
    // parsed.
    dropParse();
    auto parse = std::make_shared<Parse>();
    parse->text = text;
    m_parse = parse;
    m_rawText = text;
    m_rawBytes = QByteArray();
    m_rawTextInBytes = false;
    m_rawTextStale = false;
    startParse(parse);
}

void EditorSession::reparseUtf8InBackground(const QByteArray &text)
{
    dropParse();
    auto parse = std::make_shared<Parse>();
    parse->bytes = text;
    m_parse = parse;
    m_rawText = QString();
    m_rawBytes = text;
    // The raw text lives only as bytes until it is asked for as a string.
    m_rawTextInBytes = true;
    m_rawTextStale = false;
    startParse(parse);
}

void EditorSession::startParse(const std::shared_ptr<Parse> &parse)
{
    emit rawTextChanged();
    emit parseStarted();
    // The QPointer lets the worker notice a destroyed session, and the shared pointer keeps the
    // Parse alive for both threads.
    m_pool.start([parse, owner = QPointer<EditorSession>(this)] {
        std::optional<EnvDocument> document;
        QString source;
        QByteArray bytes;
        {
            // Copies taken under the lock share the data, so `dropParse` may clear the Parse's own
            // fields meanwhile.
            const std::lock_guard lock(parse->mutex);
            source = parse->text;
            bytes = parse->bytes;
        }
        // Bytes, when given, take precedence. A parse no longer wanted is skipped and leaves
        // `document` empty.
        if (parse->wanted && !bytes.isNull())
            document = EnvParser::parseValidUtf8(bytes);
        else if (parse->wanted && !source.isNull())
            document = EnvParser::parse(source);
        // The worker's references are released before it reports, so a dropped text is not held
        // while it waits.
        source = QString();
        bytes = QByteArray();
        {
            const std::lock_guard lock(parse->mutex);
            parse->document = std::move(document);
            // Set even for a skipped parse, so a waiter in `applyParse` never blocks forever.
            parse->finished = true;
        }
        parse->done.notify_all();
        if (parse->wanted && owner)
            QMetaObject::invokeMethod(
                    owner,
                    [parse, owner] {
                        // By now `settle` may have applied this parse already, or a newer one may
                        // have replaced it; either way nothing is done.
                        if (owner && owner->m_parse == parse)
                            owner->applyParse();
                    },
                    Qt::QueuedConnection);
    });
}

bool EditorSession::isParseDone() const
{
    // No parse pending counts as not done.
    if (!m_parse)
        return false;
    const std::lock_guard lock(m_parse->mutex);
    return m_parse->finished;
}

void EditorSession::settle() const
{
    // Const readers must see the parsed rows too, hence the cast.
    if (m_parse)
        const_cast<EditorSession *>(this)->applyParse();
}

void EditorSession::applyParse()
{
    // Clearing `m_parse` first makes the posted call a no-op, and stops `settle`, reached again
    // through `replaceDocument`, from recursing.
    const std::shared_ptr<Parse> parse = std::exchange(m_parse, nullptr);
    std::optional<EnvDocument> document;
    {
        std::unique_lock lock(parse->mutex);
        // Blocks this thread until the worker has finished with this parse.
        parse->done.wait(lock, [&] { return parse->finished; });
        document = std::move(parse->document);
    }
    // Never skipped while wanted: it was wanted until now. The raw text is already this one:
    // given as bytes, it is the document's own (rendered unchanged, they are shared again).
    if (!parse->bytes.isNull())
        replaceDocument(document ? std::move(*document) : EnvParser::parseValidUtf8(parse->bytes), std::nullopt, false);
    else
        replaceDocument(document ? std::move(*document) : EnvParser::parse(parse->text), parse->text, false);
}

void EditorSession::dropParse()
{
    if (const std::shared_ptr<Parse> parse = std::exchange(m_parse, nullptr)) {
        // Tells the worker to skip this parse if it has not started; the lock then guards clearing
        // the texts it would copy.
        parse->wanted = false;
        // Typing into a long text queues a parse per pause: one waiting its turn must not hold
        // its own whole text until then.
        const std::lock_guard lock(parse->mutex);
        parse->text = QString();
        parse->bytes = QByteArray();
    }
}

// Carries the differences between `base` and `rows` into the current rows, key by key. For each
// key whose active line differs, every current active row with that key takes the new entry but
// keeps its own id, or, when there is none, the entry is appended under a fresh id. Keys that
// `rows` no longer has lose their active rows. For example, with base FOO=1, rows FOO=2 and
// current FOO=1 and BAR=3, the result is FOO=2 and BAR=3.
bool EditorSession::reapply(const EnvDocument &base, const EntryList &rows)
{
    settle();
    const auto before = activeByKey(base.entryList());
    const auto after = activeByKey(rows);
    bool changed = false;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto was = before.constFind(it.key());
        if (was != before.cend() && was->second == it->second)
            continue;
        const EditableEnvEntry &mine = it->first;
        bool found = false;
        for (qsizetype row = 0; row < entries().size(); ++row) {
            const EditableEnvEntry entry = entries()[row];
            if (entry.isCommentedOut || trimmedBlankAndNewline(entry.key) != it.key())
                continue;
            EditableEnvEntry merged = mine;
            merged.id = entry.id;
            m_rows.replace(row, std::move(merged));
            found = true;
        }
        if (!found) {
            EditableEnvEntry added = mine;
            added.id = QUuid::createUuid();
            // `restoreEntry` places it just above the trailing blank row.
            restoreEntry(entries().size(), added);
        }
        changed = true;
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.contains(it.key()))
            continue;
        // Walks backwards so that removing a row does not shift the rows still to be visited.
        for (qsizetype row = entries().size() - 1; row >= 0; --row) {
            const EditableEnvEntry entry = entries()[row];
            if (!entry.isCommentedOut && trimmedBlankAndNewline(entry.key) == it.key()) {
                m_rows.remove(row);
                changed = true;
            }
        }
    }
    // The trailing row and the stale marks are handled once, after all the keys.
    if (changed) {
        ensureTrailingBlankEntry();
        markEdited();
    }
    return changed;
}

const EnvDocument &EditorSession::document() const
{
    settle();
    // Each row still the parse's own is copied as it stands. An edited row with a read-back
    // problem is written as its last good version, or left out when it had none. Rows with a blank
    // key are left out too.
    if (m_documentStale) {
        // Rows of the parse are kept as they are (they have keys and read back); only the rows
        // edited or added are looked at.
        EntryList kept;
        for (qsizetype row = 0; row < entries().size(); ++row) {
            const EditableEnvEntry *entry = entries().heldAt(row);
            if (!entry) {
                kept.appendRowOf(entries(), row);
                continue;
            }
            const EntryListModel::ReadBackProblem *problem = m_rows.readBackProblem(entry->id);
            const EditableEnvEntry *written = !problem ? entry : problem->lastGood ? &*problem->lastGood : nullptr;
            if (written && !trimmedBlankAndNewline(written->key).isEmpty())
                kept.append(*written);
        }
        m_document.setEntries(std::move(kept));
        m_documentStale = false;
    }
    return m_document;
}

void EditorSession::setRawTextStale() const
{
    // Both forms are released, so a long text is not held twice; the next read renders it again.
    m_rawTextStale = true;
    m_rawText = QString();
    m_rawBytes = QByteArray();
    m_rawTextInBytes = false;
}

QString EditorSession::rawText() const
{
    // Rendering stores the text in one of the two forms, and the line after then reads it.
    if (m_rawTextStale)
        (void)rawTextUtf8();
    return m_rawTextInBytes ? EnvSyntax::decoded(m_rawBytes) : m_rawText;
}

QByteArray EditorSession::rawTextUtf8() const
{
    if (m_rawTextStale) {
        QByteArray bytes = EnvRenderer::renderUtf8(document());
        m_rawTextStale = false;
        // Above `longText` bytes the rendering is kept as UTF-8; shorter text is decoded once and
        // kept as a string.
        m_rawTextInBytes = bytes.size() > longText;
        if (m_rawTextInBytes) {
            m_rawBytes = bytes;
        } else {
            m_rawText = EnvSyntax::decoded(bytes);
            m_rawBytes = QByteArray();
        }
        return bytes;
    }
    // A short text is encoded again on each call.
    return m_rawTextInBytes ? m_rawBytes : m_rawText.toUtf8();
}

bool EditorSession::hasLongRawText() const
{
    if (m_rawTextStale)
        (void)rawTextUtf8();
    return m_rawTextInBytes;
}

void EditorSession::replace(EnvDocument document, const std::optional<QString> &text)
{
    dropParse(); // a newer document
    replaceDocument(std::move(document), text, true);
}

void EditorSession::replaceDocument(EnvDocument document, const std::optional<QString> &text, bool textChanged)
{
    // Counted as an edit too, so anything comparing `m_edits` sees the replacement.
    ++m_generation;
    ++m_edits;
    // The document first: a view of the rows reads its sections when they are reset.
    EntryList rows = document.entryList();
    m_document = std::move(document);
    m_document.setReaders(m_readers);
    m_documentStale = false;
    m_rows.reset(std::move(rows));
    ensureTrailingBlankEntry();
    // A given text becomes the raw text as it is; otherwise the raw text is rendered from the
    // document when first read.
    if (text) {
        m_rawText = *text;
        m_rawBytes = QByteArray();
        m_rawTextInBytes = false;
        m_rawTextStale = false;
    } else {
        setRawTextStale(); // rendered when read
    }
    emit documentReplaced();
    // `applyParse` passes false because its text was announced when the parse started.
    if (textChanged)
        emit rawTextChanged();
}

void EditorSession::setReaders(const QList<EnvReaders::Reader> &readers)
{
    // The same readers change nothing, so no render is triggered.
    if (readers == m_readers)
        return;
    settle();
    m_readers = readers;
    m_document.setReaders(readers);
    // The rows typed are written for the readers now chosen when next rendered or saved; lines
    // read from the file stay as they are.
    if (m_document.replacedEntries()) {
        setRawTextStale();
        emit rawTextChanged();
    }
}

void EditorSession::clear()
{
    dropParse();
    ++m_generation;
    ++m_edits;
    m_rows.reset({});
    // No trailing blank row is added: a cleared session has no rows at all.
    m_document = EnvDocument();
    m_document.setReaders(m_readers);
    m_documentStale = false;
    m_rawText.clear();
    m_rawBytes = QByteArray();
    m_rawTextInBytes = false;
    m_rawTextStale = false;
    emit documentReplaced();
    emit rawTextChanged();
}

void EditorSession::setLooseText(const QString &text)
{
    settle();
    // Only the raw text changes; the rows and the document keep what they held.
    if (text == rawText())
        return;
    m_rawText = text;
    m_rawBytes = QByteArray();
    m_rawTextInBytes = false;
    m_rawTextStale = false;
    emit rawTextChanged();
}

void EditorSession::reparse(const QString &text)
{
    // `replace` drops it too; dropping first frees the pending text before this one is parsed.
    dropParse(); // the text it parses is older
    replace(EnvParser::parse(text), text);
}

bool EditorSession::updateField(const QUuid &id, QString EditableEnvEntry::*field, const QString &text)
{
    settle();
    const qsizetype row = m_rows.indexOf(id);
    // Typing the same text again returns false, so no step or save follows.
    if (row < 0 || entries()[row].*field == text)
        return false; // typing the same text again schedules no save
    const EditableEnvEntry before = entries()[row];
    EditableEnvEntry entry = before;
    entry.*field = text;
    // A row emptied anywhere but at the end is removed; the last row is the trailing blank one and
    // stays.
    if (row != entries().size() - 1 && isEmptyRow(entry)) {
        m_rows.remove(row);
    } else {
        m_rows.replace(row, std::move(entry));
        // The row's text before the edit is kept as its last good version should the new one not
        // read back.
        checkReadBack(row, before);
    }
    ensureTrailingBlankEntry();
    markEdited();
    return true;
}

void EditorSession::checkReadBack(qsizetype row, const EditableEnvEntry &before)
{
    const EditableEnvEntry entry = entries()[row];
    const bool valueAsRead = EnvRenderer::holdsValueAsRead(m_document, entry);
    std::optional<QString> message = EnvRenderer::readBackProblem(entry, valueAsRead);
    // The entry is first checked alone, then within the file as it would be written.
    if (!message) {
        // In its file: the other rows as they would be written (the document's own entries are
        // not read, so a stale list costs nothing here).
        if (m_rows.readBackProblems().isEmpty() || (m_rows.readBackProblems().size() == 1 && m_rows.readBackProblem(entry.id))) {
            message = EnvRenderer::readBackProblem(m_document, entries(), row);
        } else {
            EntryList written = entries();
            for (auto it = m_rows.readBackProblems().cbegin(); it != m_rows.readBackProblems().cend(); ++it) {
                const qsizetype other = m_rows.indexOf(it.key());
                if (other >= 0 && other != row)
                    written.replace(other, it->lastGood.value_or(keyless(it.key())));
            }
            message = EnvRenderer::readBackProblem(m_document, written, row);
        }
    }
    if (!message) {
        m_rows.setReadBackProblem(row, std::nullopt);
        return;
    }
    const EntryListModel::ReadBackProblem *earlier = m_rows.readBackProblem(entry.id);
    // An earlier problem's last good version is kept, so a run of bad edits falls back to the text
    // before the first one. For example, with good value "a" followed by bad edits, `lastGood`
    // stays "a".
    std::optional<EditableEnvEntry> lastGood = earlier ? earlier->lastGood : std::optional(before);
    m_rows.setReadBackProblem(row, EntryListModel::ReadBackProblem{*message, std::move(lastGood)});
}

bool EditorSession::deleteEntry(const QUuid &id)
{
    settle();
    // The id is looked up again after each removal, so every row carrying it goes; the result is
    // always true.
    for (qsizetype row = m_rows.indexOf(id); row >= 0; row = m_rows.indexOf(id))
        m_rows.remove(row);
    ensureTrailingBlankEntry();
    markEdited();
    return true;
}

bool EditorSession::activateCommentedOut(const QUuid &id)
{
    settle();
    return setCommentedOut(id, false);
}

bool EditorSession::setCommentedOut(const QUuid &id, bool commentedOut)
{
    settle();
    const qsizetype row = m_rows.indexOf(id);
    // False when the row is gone or already in the asked state.
    if (row < 0 || entries()[row].isCommentedOut == commentedOut)
        return false;
    const EditableEnvEntry before = entries()[row];
    EditableEnvEntry entry = before;
    entry.isCommentedOut = commentedOut;
    m_rows.replace(row, std::move(entry));
    checkReadBack(row, before);
    markEdited();
    return true;
}

bool EditorSession::restoreEntry(qsizetype row, const EditableEnvEntry &entry)
{
    settle();
    // An id already present is refused, so a row is never restored twice.
    if (m_rows.indexOf(entry.id) >= 0)
        return false;
    // Never below the trailing blank row.
    const qsizetype last = entries().size() - (!entries().isEmpty() && isEmptyRow(entries().last()) ? 1 : 0);
    row = std::clamp<qsizetype>(row, 0, last);
    m_rows.insert(row, entry);
    // The restored row was absent before, so a keyless row stands as its last good version, and a
    // restored row that does not read back is then written as nothing.
    checkReadBack(row, keyless(entry.id));
    ensureTrailingBlankEntry();
    markEdited();
    return true;
}

void EditorSession::ensureTrailingBlankEntry()
{
    settle();
    // Adds a blank row only when there are no rows or the last one is not empty, so there is at
    // most one trailing blank row.
    if (entries().isEmpty() || !isEmptyRow(entries().last()))
        m_rows.append(EditableEnvEntry::blank());
}

void EditorSession::markEdited()
{
    settle();
    // Rows changed, so the document must be rebuilt and the raw text rendered again.
    ++m_edits;
    m_documentStale = true;
    setRawTextStale();
    emit rawTextChanged();
}

void EditorSession::applyDecryption(const QUuid &id, const QString &ciphertext, const QString &plaintext)
{
    settle();
    const qsizetype row = m_rows.indexOf(id);
    // Only onto the entry as it was asked for: a second reveal's late answer must not undo an
    // edit made meanwhile. A pending edit stays the value shown (and to be saved).
    if (row < 0 || !entries()[row].encryption.isMasked() || entries()[row].encryption.storedCiphertext() != ciphertext)
        return;
    EditableEnvEntry revealed = entries()[row];
    const auto *pending = revealed.encryption.get<EncryptionState::EncryptedPending>();
    // A pending edit keeps the value shown; only the decrypted plaintext becomes the committed
    // one.
    revealed.value = pending ? pending->pendingPlaintext : plaintext;
    revealed.encryption = EncryptionState::revealed(ciphertext, plaintext);
    m_rows.replace(row, std::move(revealed));
    // The raw text is not marked stale and no signal is sent, since the file's text is unchanged.
    ++m_edits;
    m_documentStale = true; // the file's text does not change: it holds the ciphertext
}

void EditorSession::conceal(const QUuid &id)
{
    settle();
    const qsizetype row = m_rows.indexOf(id);
    if (row < 0)
        return;
    const EditableEnvEntry entry = entries()[row];
    const auto *revealed = entry.encryption.get<EncryptionState::Revealed>();
    if (!revealed)
        return;
    EditableEnvEntry hidden = entry;
    hidden.value = revealed->ciphertext;
    // A value unchanged since it was revealed becomes plain encrypted again; an edited one stays
    // pending with the new plaintext.
    hidden.encryption = entry.value == revealed->committedPlaintext
                                ? EncryptionState::encrypted(revealed->ciphertext)
                                : EncryptionState::encryptedPending(revealed->ciphertext, entry.value);
    m_rows.replace(row, std::move(hidden));
    ++m_edits;
    m_documentStale = true;
}

void EditorSession::applyReencrypted(const QList<SaveTransaction::Reencrypted> &results)
{
    settle();
    for (const SaveTransaction::Reencrypted &result : results) {
        const qsizetype row = m_rows.indexOf(result.id);
        if (row < 0)
            continue;
        EditableEnvEntry entry = entries()[row];
        // Each result goes to the row with its id, and what changes depends on how the row's value
        // is held now.
        switch (entry.encryption.kind()) {
        case EncryptionState::Kind::encrypted:
            entry.value = result.ciphertext;
            entry.encryption = EncryptionState::encrypted(result.ciphertext);
            break;
        case EncryptionState::Kind::encryptedPending: {
            // Typed again (and hidden) while this value was encrypted: the newer text stays pending.
            const QString pending = entry.encryption.get<EncryptionState::EncryptedPending>()->pendingPlaintext;
            entry.value = result.ciphertext;
            entry.encryption = pending == result.plaintext ? EncryptionState::encrypted(result.ciphertext)
                                                           : EncryptionState::encryptedPending(result.ciphertext, pending);
            break;
        }
        case EncryptionState::Kind::revealed:
            // A revealed row keeps the value shown and only learns its new ciphertext and
            // committed plaintext.
            entry.encryption = EncryptionState::revealed(result.ciphertext, result.plaintext);
            break;
        case EncryptionState::Kind::plain:
            // A plain row took no encryption, so it is left untouched and not counted.
            continue;
        }
        m_rows.replace(row, std::move(entry));
        ++m_edits;
    }
}

void EditorSession::adoptCiphertexts(const EnvDocument &saved, const QList<SaveTransaction::Reencrypted> &results)
{
    settle();
    const EntryList savedEntries = saved.entryList();
    for (const SaveTransaction::Reencrypted &result : results) {
        // Finds the saved row with the result's id by a linear search; a result without one is
        // skipped.
        qsizetype savedRow = 0;
        while (savedRow < savedEntries.size() && savedEntries.idAt(savedRow) != result.id)
            ++savedRow;
        if (savedRow == savedEntries.size())
            continue;
        const EditableEnvEntry before = savedEntries[savedRow];
        // A saved row that held no ciphertext has nothing to match the current rows by.
        if (!before.encryption.storedCiphertext())
            continue;
        const QString oldCiphertext = *before.encryption.storedCiphertext();
        const QStringView key = trimmedBlankAndNewline(before.key);
        for (qsizetype row = 0; row < entries().size(); ++row) {
            EditableEnvEntry entry = entries()[row];
            // Current rows are matched by key and old ciphertext, not by id: every active row with
            // that key still holding the old ciphertext takes the new one.
            if (entry.isCommentedOut || trimmedBlankAndNewline(entry.key) != key
                || entry.encryption.storedCiphertext() != oldCiphertext)
                continue;
            if (const auto *pending = entry.encryption.get<EncryptionState::EncryptedPending>()) {
                entry.encryption = EncryptionState::encryptedPending(result.ciphertext, pending->pendingPlaintext);
                entry.value = result.ciphertext;
            } else if (entry.encryption.kind() == EncryptionState::Kind::revealed) {
                entry.encryption = EncryptionState::revealed(result.ciphertext, result.plaintext);
            } else {
                entry.value = result.ciphertext;
                entry.encryption = EncryptionState::encrypted(result.ciphertext);
            }
            m_rows.replace(row, std::move(entry));
            // Each adopted row marks the session edited.
            markEdited();
        }
    }
}

void EditorSession::adoptSavedDocument(const EnvDocument &saved)
{
    settle();
    m_document = saved;
    m_document.setReaders(m_readers);
    // The saved document becomes the base, and marking it edited makes `document` rebuild its
    // entries from the current rows.
    markEdited();
}
