#include "ValueMasking.h"

#include "document/EnvRenderer.h"
#include "document/SecretRules.h"

ValueMasking::ValueMasking(Workspace workspace, QSettings *settings, QObject *parent)
    : QObject(parent), m_workspace(std::move(workspace)), m_settings(settings)
{
    if (m_settings)
        m_hideValues = m_settings->value(QLatin1StringView(persistedHideValuesKey), false).toBool();
    m_wasRawTextMasked = m_hideValues;
}

void ValueMasking::setHideValues(bool hide)
{
    if (hide == m_hideValues)
        return;
    m_hideValues = hide;
    if (m_settings)
        m_settings->setValue(QLatin1StringView(persistedHideValuesKey), hide);
    emit hideValuesChanged();
    maskPrivateKeysAgain();
    refresh(false);
}

bool ValueMasking::selectedFileIsKeys() const
{
    const std::optional<EnvFile> file = m_workspace.selectedFile();
    return file && SecretRules::isKeysFileName(file->name());
}

QString ValueMasking::maskedRawText() const
{
    return EnvRenderer::withMaskedValues(m_workspace.rawText());
}

QString ValueMasking::maskedLine(const QString &line, bool privateKeysOnly)
{
    return EnvRenderer::withMaskedValues(line, privateKeysOnly);
}

const ValueMasking::PrivateKeysMask &ValueMasking::privateKeysMask() const
{
    // A long text that names no private key is not read as a string at all; one that may is
    // masked once for its bytes (read as a string, it is a new one each time).
    if (const QByteArray bytes = m_workspace.longRawText ? m_workspace.longRawText() : QByteArray(); !bytes.isNull()) {
        if (bytes.constData() == m_privateKeysMask.bytes.constData() && bytes.size() == m_privateKeysMask.bytes.size())
            return m_privateKeysMask;
        bool any = false;
        QString masked;
        if (selectedFileIsKeys() || SecretRules::mayNamePrivateKey(QByteArrayView(bytes)))
            masked = EnvRenderer::withMaskedValues(m_workspace.rawText(), !selectedFileIsKeys(), &any);
        m_privateKeysMask = {QString(), bytes, any ? std::move(masked) : QString(), any};
        return m_privateKeysMask;
    }
    const QString text = m_workspace.rawText();
    if (text.constData() != m_privateKeysMask.text.constData() || text.size() != m_privateKeysMask.text.size()) {
        bool any = false;
        QString masked = EnvRenderer::withMaskedValues(text, !selectedFileIsKeys(), &any);
        m_privateKeysMask = {text, QByteArray(), std::move(masked), any};
    }
    return m_privateKeysMask;
}

void ValueMasking::setRawTextShown(bool shown)
{
    if (shown == m_rawTextShown)
        return;
    m_rawTextShown = shown;
    emit rawTextShownChanged();
    refresh(true);
}

bool ValueMasking::privateKeysMasked() const
{
    // Asked only while the text shows: in the form, reading the text would render it at each keystroke.
    return m_rawTextShown && !m_hideValues && !m_privateKeysShown && !m_textEditedHere && rawTextHoldsPrivateKeys();
}

QString ValueMasking::shownRawText() const
{
    // Laid out only while shown: a hidden editor would lay out every file it is handed.
    if (!m_rawTextShown)
        return QString();
    if (m_hideValues)
        return maskedRawText();
    if (privateKeysMasked())
        return rawTextWithoutPrivateKeys();
    return shownRawTextInBytes() ? QString() : m_workspace.rawText();
}

bool ValueMasking::shownRawTextInBytes() const
{
    return m_rawTextShown && !rawTextMasked() && m_workspace.longRawText && !m_workspace.longRawText().isNull();
}

void ValueMasking::showPrivateKeys()
{
    m_privateKeysShown = true;
    refresh(false);
}

void ValueMasking::rawTextEdited()
{
    m_textEditedHere = true;
    refresh(false);
}

void ValueMasking::openTextChanged()
{
    // Not kept for a text that is gone: a long one is tens of megabytes.
    m_privateKeysMask = {};
    refresh(m_rawTextShown);
}

void ValueMasking::openFileChanged()
{
    m_privateKeysMask = {};
    emit selectedFileChanged();
    maskPrivateKeysAgain();
    refresh(m_rawTextShown);
}

void ValueMasking::maskPrivateKeysAgain()
{
    m_privateKeysShown = false;
    m_textEditedHere = false;
}

void ValueMasking::refresh(bool textChanged)
{
    // Told only on a change: the editor given its own text again while the user types would
    // lose the keystroke on its way to the model.
    const bool privateKeys = privateKeysMasked();
    const bool masked = rawTextMasked();
    const bool changed = privateKeys != m_wasPrivateKeysMasked || masked != m_wasRawTextMasked;
    if (privateKeys != std::exchange(m_wasPrivateKeysMasked, privateKeys))
        emit privateKeysMaskedChanged();
    if (masked != std::exchange(m_wasRawTextMasked, masked))
        emit rawTextMaskedChanged();
    if (changed || textChanged)
        emit shownRawTextChanged();
}
