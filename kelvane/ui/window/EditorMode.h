#pragma once

#include "app/AnalyticsClient.h"
#include "workspace/AppModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Which view shows the open file, the form, the raw text or the comparison with the other files
// of its location, and the font the raw text takes:
// monospaced unless the analytics service answers the "text_editor_uses_monospace" flag (asked
// each time the raw text is shown) with off. Without a service there is no answer to follow.
class EditorMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ContentViewState.editor is the window's.")
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool useMonoEditor READ useMonoEditor NOTIFY useMonoEditorChanged)

public:
    enum class Mode { Form, Text, Compare };
    Q_ENUM(Mode)

    using QObject::QObject;

    void setAppModel(AppModel *model) { m_model = model; }
    AnalyticsClient *analytics() const { return m_analytics; }
    void setAnalytics(AnalyticsClient *analytics);

    Mode mode() const { return m_mode; }
    // Captures "editor_mode_toggled" when the mode really changes.
    void setMode(Mode mode);
    static QString name(Mode mode)
    {
        return mode == Mode::Form ? QStringLiteral("form") : mode == Mode::Text ? QStringLiteral("text") : QStringLiteral("compare");
    }
    bool useMonoEditor() const { return m_useMonoEditor; }

signals:
    void modeChanged();
    void useMonoEditorChanged();

private:
    QPointer<AppModel> m_model;
    QPointer<AnalyticsClient> m_analytics;
    Mode m_mode = Mode::Form;
    bool m_useMonoEditor = true;
};
