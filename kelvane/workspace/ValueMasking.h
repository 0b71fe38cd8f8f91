#pragma once

#include "discovery/EnvProject.h"

#include <QObject>
#include <QSettings>

#include <functional>
#include <optional>

// What of the open file's values shows. Hide Values (for screen sharing, remembered across
// restarts) masks every value; private keys (every value of `.env.keys`) are masked even with
// values shown, in the raw text until the user asks to see them. The masks are SecretRules' and
// EnvRenderer's; this part says which text the raw editor shows and when it may be edited. The
// window reads it as AppModel.masking.
class ValueMasking : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hideValues READ hideValues WRITE setHideValues NOTIFY hideValuesChanged)
    // The open file is `.env.keys`: every value in it is a private key.
    Q_PROPERTY(bool selectedFileIsKeys READ selectedFileIsKeys NOTIFY selectedFileChanged)
    // The raw text editor is shown (set by the view): the text is rendered for it only then.
    Q_PROPERTY(bool rawTextShown READ rawTextShown WRITE setRawTextShown NOTIFY rawTextShownChanged)
    // The raw text's private keys are masked: it holds some, the user has not asked to see them
    // nor typed in this file's text (a key being typed must not vanish under the cursor), and
    // values are not hidden anyway.
    Q_PROPERTY(bool privateKeysMasked READ privateKeysMasked NOTIFY privateKeysMaskedChanged)
    // The raw text shows masks and takes no edits (values hidden, or private keys masked).
    Q_PROPERTY(bool rawTextMasked READ rawTextMasked NOTIFY rawTextMaskedChanged)
    // What the raw text editor shows: the text, with every value or only private keys masked
    // ("" while it is not shown).
    Q_PROPERTY(QString shownRawText READ shownRawText NOTIFY shownRawTextChanged)
    // The raw text editor is to show the open file's long text, read as bytes from the editing
    // part (`shownRawText` is then empty): as a string it would cost twice its size again.
    Q_PROPERTY(bool shownRawTextInBytes READ shownRawTextInBytes NOTIFY shownRawTextChanged)

public:
    static constexpr const char *persistedHideValuesKey = "kelvane.hideValues";

    // What the part needs of the workspace: the open file and its text.
    struct Workspace {
        std::function<std::optional<EnvFile>()> selectedFile;
        std::function<QString()> rawText;
        // The text as UTF-8 when it is long (EditorSession::hasLongRawText), else null.
        std::function<QByteArray()> longRawText = {};
    };
    // `settings`: where Hide Values is remembered (none: not remembered).
    ValueMasking(Workspace workspace, QSettings *settings, QObject *parent = nullptr);

    bool hideValues() const { return m_hideValues; }
    void setHideValues(bool hide);
    bool selectedFileIsKeys() const;
    // The open file's text with every value masked (keys and comments kept).
    QString maskedRawText() const;
    // The same with only its private keys' values masked, and whether it holds any.
    QString rawTextWithoutPrivateKeys() const { return privateKeysMask().masked; }
    bool rawTextHoldsPrivateKeys() const { return privateKeysMask().any; }
    // A line of the open file as shown while its values are hidden (all, or only private keys').
    Q_INVOKABLE static QString maskedLine(const QString &line, bool privateKeysOnly);

    bool rawTextShown() const { return m_rawTextShown; }
    void setRawTextShown(bool shown);
    bool privateKeysMasked() const;
    bool rawTextMasked() const { return m_hideValues || privateKeysMasked(); }
    QString shownRawText() const;
    bool shownRawTextInBytes() const;
    // The user asked to see the private keys, or typed in the raw text.
    Q_INVOKABLE void showPrivateKeys();
    Q_INVOKABLE void rawTextEdited();

    // The workspace says: the open file's text may read differently; another file is open.
    void openTextChanged();
    void openFileChanged();

signals:
    void hideValuesChanged();
    void selectedFileChanged();
    void rawTextShownChanged();
    void privateKeysMaskedChanged();
    void rawTextMaskedChanged();
    void shownRawTextChanged();

private:
    // Another file, or values hidden and shown again: the private keys are masked again.
    void maskPrivateKeysAgain();
    // Tells what changed of what the raw text editor shows (`textChanged`: its text may have).
    void refresh(bool textChanged);

    Workspace m_workspace;
    QSettings *m_settings;
    bool m_hideValues = false;
    bool m_rawTextShown = false;
    bool m_privateKeysShown = false;
    bool m_textEditedHere = false;
    bool m_wasPrivateKeysMasked = false; // as last told
    bool m_wasRawTextMasked = false;
    // The last text masked for its private keys, kept so that a view reading both the text and
    // whether it holds any reads it once (the text held here keeps its buffer from reuse).
    struct PrivateKeysMask {
        QString text;
        QByteArray bytes; // a long text, found to hold none
        QString masked;
        bool any = false;
    };
    const PrivateKeysMask &privateKeysMask() const;
    mutable PrivateKeysMask m_privateKeysMask;
};
