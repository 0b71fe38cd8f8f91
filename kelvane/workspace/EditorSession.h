#pragma once

#include "EntryListModel.h"
#include "SaveTransaction.h"
#include "document/EnvDocument.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

// The open file's editing state: its rows (the form's list model), the document they belong to,
// and the raw text. An edit changes the rows; the document's entries and the raw text follow
// lazily behind one markEdited(), so a keystroke costs no render. Replacing the document (a
// load, a reload, a re-parse of the raw text: every id new) is told apart from editing it.
//
// A long raw text is parsed on a worker thread (`reparseInBackground`), so typing into a file of
// many megabytes does not stop the window for the parse. Until the parse is in place the session
// already answers the new text as its raw text; anything that reads or changes the rows or the
// document first waits for the parse and puts it in place, so nothing ever sees or saves the
// rows of an older text than the one handed over.
//
// A long raw text is held as the document's own UTF-8 bytes (shared, never copied) and handed
// to the raw editor as such (`rawTextUtf8`): as a string it would be twice their size again.
class EditorSession : public QObject
{
    Q_OBJECT

public:
    // Texts of at least this many characters are parsed in the background when typed.
    static constexpr qsizetype backgroundLength = 1024 * 1024;
    // A raw text of more bytes than this is kept as bytes only (`rawText` decodes it each time).
    static constexpr qsizetype longText = 2'000'000;

    explicit EditorSession(QObject *parent = nullptr);
    // Waits for the worker (it holds nothing but its own copy of a text).
    ~EditorSession() override;

    EntryListModel *model()
    {
        settle();
        return &m_rows;
    }
    const EntryList &entries() const
    {
        settle();
        return m_rows.entries();
    }
    // The open document, its entries being the current rows without keyless ones.
    const EnvDocument &document() const;
    // The comment-headed groups of the parse (edits do not change them).
    QList<EnvSection> sections() const
    {
        settle();
        return m_document.sections();
    }
    // Rendered from the rows when first read after an edit.
    QString rawText() const;
    // The same as UTF-8 (a byte-order mark included): for a text unchanged since its parse, the
    // document's own bytes.
    QByteArray rawTextUtf8() const;
    // Whether the raw text is longer than `longText` bytes (rendered to tell, when it is due).
    bool hasLongRawText() const;
    // Counts replacements: a save started under another generation wrote other rows.
    quint64 generation() const
    {
        settle();
        return m_generation;
    }
    // Counts every change of the rows or the document (an edit, a replacement, a decryption):
    // unchanged, the document is still the one read at that count.
    quint64 edits() const
    {
        settle();
        return m_edits;
    }

    // A new document (and the text it was parsed from, when known): new rows, a trailing blank.
    void replace(EnvDocument document, const std::optional<QString> &text = std::nullopt);
    // No file: no rows, no text.
    void clear();
    // The programs that read the open file: the document writes the values typed so that they
    // all read them alike (kept for each document that replaces it).
    void setReaders(const QList<EnvReaders::Reader> &readers);
    // The raw editor's text while no file is open: kept, nothing parsed.
    void setLooseText(const QString &text);
    // The raw editor's text for the open file: parsed into a new document.
    void reparse(const QString &text);
    // The same, the parse on a worker: the document is replaced when it is done, unless a newer
    // text or document came first. The text is the session's raw text at once.
    void reparseInBackground(const QString &text);
    // The same for a text given as bytes, which must be valid UTF-8.
    void reparseUtf8InBackground(const QByteArray &text);
    // Whether a background parse has yet to be put in place.
    bool isParsing() const { return m_parse != nullptr; }
    // Whether it is done, and putting it in place would not wait.
    bool isParseDone() const;
    // Puts a background parse in place now, waiting for it if it is still running.
    void settle() const;

    // The form's edits. Each returns whether anything changed (and a save is due). A row that as
    // typed would not read back the same from the file carries the reason, and the file keeps the
    // row's last line that did until it reads back again.
    bool updateField(const QUuid &id, QString EditableEnvEntry::*field, const QString &text);
    bool deleteEntry(const QUuid &id);
    bool activateCommentedOut(const QUuid &id);
    void ensureTrailingBlankEntry();
    // Undo: an entry put back at its row (when no entry has its id), and comment-out set again.
    bool restoreEntry(qsizetype row, const EditableEnvEntry &entry);
    bool setCommentedOut(const QUuid &id, bool commentedOut);

    // The encrypted-value workflow.
    // Applies a decrypted value to the entry as it was asked for (still masked, same ciphertext).
    void applyDecryption(const QUuid &id, const QString &ciphertext, const QString &plaintext);
    // Masks a revealed entry again; an edit stays pending.
    void conceal(const QUuid &id);
    // New ciphertexts of a save, applied by id to each entry's state at this moment.
    void applyReencrypted(const QList<SaveTransaction::Reencrypted> &results);
    // After a save that outlived a replacement: rows still holding a ciphertext the save
    // replaced (in `saved`) take the new one.
    void adoptCiphertexts(const EnvDocument &saved, const QList<SaveTransaction::Reencrypted> &results);
    // The document a finished save wrote becomes the open one (same rows).
    void adoptSavedDocument(const EnvDocument &saved);

    // An edit another program's change kept from being saved, made again on the rows now shown:
    // every key whose line in `rows` differs from `base` (the content the edit was made on) takes
    // that line's key, value and state here (added when missing), and every key `rows` no longer
    // has goes. Whether anything changed.
    bool reapply(const EnvDocument &base, const EntryList &rows);

    // The rows changed: the document and the raw text follow when next read.
    void markEdited();

signals:
    // The raw text may read differently (an edit, a save, a replacement).
    void rawTextChanged();
    // Every row and id is new.
    void documentReplaced();
    // A text began to be parsed in the background: the rows are replaced when it is done.
    void parseStarted();

private:
    struct Parse;
    // Checks the row after an edit; `before` is the row as it was.
    void checkReadBack(qsizetype row, const EditableEnvEntry &before);
    // The background parse's document replaces the current one.
    void applyParse();
    void replaceDocument(EnvDocument document, const std::optional<QString> &text, bool textChanged);
    // A background parse is no longer wanted (a newer text or document).
    void dropParse();
    void startParse(const std::shared_ptr<Parse> &parse);
    // The raw text is to be rendered from the document when next read.
    void setRawTextStale() const;

    EntryListModel m_rows;
    mutable EnvDocument m_document;
    mutable bool m_documentStale = false;
    // The raw text: rendered when read while stale, else `m_rawText`, or `m_rawBytes` for a
    // long one.
    mutable QString m_rawText;
    mutable QByteArray m_rawBytes;
    mutable bool m_rawTextInBytes = false;
    mutable bool m_rawTextStale = false;
    quint64 m_generation = 0;
    quint64 m_edits = 0;
    std::shared_ptr<Parse> m_parse;
    QList<EnvReaders::Reader> m_readers; // none: EnvReaders::defaultReaders()
    // Last: destroyed first, so no worker outlives what it reports to.
    QThreadPool m_pool;
};
