#pragma once

#include "ui/compare/CompareModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the fill sheet offers, one row per key: "Add Missing Keys" lists the keys a template
// column has and the chosen column lacks, each chosen or not with a value (blank, or the
// template's on request, editable); "Update .env.example" lists the keys the example gains. The
// example is the usual template. Confirming hands the choice to the workspace's key filling.
class FillChoices : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CompareModel *compareModel READ compareModel WRITE setCompareModel NOTIFY compareModelChanged)
    // The column keys are added to, or whose example is brought in step; -1 before opening.
    Q_PROPERTY(int column READ column NOTIFY columnChanged)
    // That column as CompareModel.columns has it; undefined without one.
    Q_PROPERTY(QVariant target READ target NOTIFY targetChanged)
    Q_PROPERTY(bool forExample READ forExample NOTIFY forExampleChanged)
    // The other columns, as templates: {"column", "label"}.
    Q_PROPERTY(QVariantList templates READ templates NOTIFY templatesChanged)
    Q_PROPERTY(int templateIndex READ templateIndex WRITE setTemplateIndex NOTIFY templateIndexChanged)
    // CompareModel.examplePreview of the column, for the example; empty otherwise.
    Q_PROPERTY(QVariantMap preview READ preview NOTIFY previewChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY chosenCountChanged)
    // The template's values filled in (on), or blanks (off); each change fills every row anew.
    Q_PROPERTY(bool useTemplateValues READ useTemplateValues WRITE setUseTemplateValues NOTIFY useTemplateValuesChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY canConfirmChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        TemplateValueRole,
        EncryptedRole,
        IsPrivateKeyRole,
        CommentsRole,
        ChosenRole,
        ValueRole,
    };

    explicit FillChoices(QObject *parent = nullptr);

    CompareModel *compareModel() const { return m_compare; }
    void setCompareModel(CompareModel *model);
    int column() const { return m_column; }
    QVariant target() const;
    bool forExample() const { return m_forExample; }
    const QVariantList &templates() const { return m_templates; }
    int templateIndex() const { return m_templateIndex; }
    void setTemplateIndex(int index);
    // The template's column, or -1.
    int templateColumn() const;
    const QVariantMap &preview() const { return m_preview; }
    int count() const { return int(m_rows.size()); }
    int chosenCount() const;
    bool useTemplateValues() const { return m_useTemplateValues; }
    void setUseTemplateValues(bool use);
    bool canConfirm() const;

    // Filled for adding keys to a column, the example chosen as template where there is one.
    Q_INVOKABLE void openForKeys(int column);
    // Filled for bringing the column's example in step with it.
    Q_INVOKABLE void openForExample(int column);
    Q_INVOKABLE void setChosen(int row, bool chosen);
    Q_INVOKABLE void setValue(int row, const QString &value);
    // Adds the chosen keys, or updates the example; whether there was something to do (the sheet
    // then closes; a failure shows as the workspace's error).
    Q_INVOKABLE bool confirm();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void compareModelChanged();
    void columnChanged();
    void targetChanged();
    void forExampleChanged();
    void templatesChanged();
    void templateIndexChanged();
    void previewChanged();
    void countChanged();
    void chosenCountChanged();
    void useTemplateValuesChanged();
    void canConfirmChanged();

private:
    struct Row {
        QString key;
        QString templateValue;
        bool encrypted = false;
        bool isPrivateKey = false;
        QString comments;
        bool chosen = true;
        QString value;
    };
    // The properties' values before a change, to tell each one that really changed.
    struct Snapshot {
        int column;
        QVariant target;
        bool forExample;
        QVariantList templates;
        int templateIndex;
        QVariantMap preview;
        int count;
        int chosenCount;
        bool useTemplateValues;
        bool canConfirm;
    };
    Snapshot snapshot() const;
    void tellChanges(const Snapshot &before);
    void loadCandidates();
    void setRows(QList<Row> rows);

    QPointer<CompareModel> m_compare;
    int m_column = -1;
    bool m_forExample = false;
    QVariantList m_templates;
    int m_templateIndex = -1;
    QVariantMap m_preview;
    QList<Row> m_rows;
    bool m_useTemplateValues = false;
};
