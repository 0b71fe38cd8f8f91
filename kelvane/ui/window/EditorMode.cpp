#include "EditorMode.h"

using namespace Qt::StringLiterals;

void EditorMode::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (m_model) {
        const auto capture = [model = m_model, to = name(mode)] {
            if (model)
                model->capture(u"editor_mode_toggled"_s, {{u"to"_s, to}, {u"entries_count"_s, qint64(model->entries().size())}});
        };
        // A long text just typed is counted once it is in place: counting it now would wait for
        // its parse on the window's thread.
        if (m_model->editing()->isParsing())
            connect(m_model, &AppModel::documentReplaced, this, capture, Qt::SingleShotConnection);
        else
            capture();
    }
    emit modeChanged();
    if (mode == Mode::Text && m_analytics)
        m_analytics->queryFeatureFlag(u"text_editor_uses_monospace"_s);
}

void EditorMode::setAnalytics(AnalyticsClient *analytics)
{
    if (m_analytics == analytics)
        return;
    if (m_analytics)
        disconnect(m_analytics, nullptr, this, nullptr);
    m_analytics = analytics;
    if (!analytics)
        return;
    connect(analytics, &AnalyticsClient::featureFlagAnswered, this, [this, analytics](const QString &flag, bool enabled) {
        // Not configured or opted out, the client answers "off" for a service it never asked.
        if (flag != u"text_editor_uses_monospace" || enabled == m_useMonoEditor || !analytics->isConfigured()
            || analytics->isOptedOut())
            return;
        m_useMonoEditor = enabled;
        emit useMonoEditorChanged();
    });
    if (m_mode == Mode::Text)
        analytics->queryFeatureFlag(u"text_editor_uses_monospace"_s);
}
