#pragma once

#include "workspace/AppModel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The new-file field of the tab strip: the name being typed and, while it starts with "/", the
// project's folders that complete the part before the caret. Return accepts the highlighted
// folder, or creates the file and closes the field.
class NewFileField : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ContentViewState.newFile is the window's.")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(int focusRequestID READ focusRequestID NOTIFY focusRequestIDChanged)

public:
    explicit NewFileField(QObject *parent = nullptr) : QObject(parent) {}

    void setAppModel(AppModel *model) { m_model = model; }

    bool isOpen() const { return m_isOpen; }
    const QString &name() const { return m_name; }
    void setName(const QString &name);
    const QStringList &suggestions() const { return m_suggestions; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    int focusRequestID() const { return m_focusRequestID; }

    // The "+" button: an empty field, the form shown, the focus asked for.
    Q_INVOKABLE void open();
    // Closes the field, dropping what was typed.
    Q_INVOKABLE void cancel();
    // Asks the field for keyboard focus (it honours each new number once).
    Q_INVOKABLE void requestFocus();
    // Return: accepts the highlighted folder, else creates the file. `caret` is the caret
    // position (the field is being edited).
    Q_INVOKABLE void submit(int caret);
    Q_INVOKABLE bool arrowUp();
    Q_INVOKABLE bool arrowDown();
    Q_INVOKABLE bool escape();
    // The caret moved or the text changed; `caret` -1 when the field is not being edited.
    Q_INVOKABLE void recomputeSuggestions(int caret);
    // Accepts the highlighted suggestion; the caret position to put the field's caret at, or -1
    // when nothing was accepted.
    Q_INVOKABLE int acceptSuggestion(int caret);

signals:
    void isOpenChanged();
    void nameChanged();
    void suggestionsChanged();
    void selectedIndexChanged();
    void focusRequestIDChanged();
    // The field's caret is to be put here on the next turn of the event loop.
    void caretRequested(int position);
    // The field opened, or made a file: the window shows the form (the field knows nothing of the
    // window's modes).
    void formWanted();
    // A file was made and opened, and the field closed: the keyboard goes on to the new file.
    void created();

private:
    struct CaretSplit {
        QString before;
        QString after;
    };
    CaretSplit split(int caret) const;
    void setOpen(bool open);
    void setSuggestions(const QStringList &suggestions);

    QPointer<AppModel> m_model;
    bool m_isOpen = false;
    QString m_name;
    QStringList m_suggestions;
    int m_selectedIndex = 0;
    int m_focusRequestID = 0;
};
