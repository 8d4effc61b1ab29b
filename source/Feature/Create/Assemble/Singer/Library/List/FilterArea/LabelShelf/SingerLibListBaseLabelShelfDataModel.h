#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

// The labels, title and selection of one label shelf. Any number of labels can be selected.
// GUI thread only.
class SingerLibListBaseLabelShelfDataModel : public QObject
{
    Q_OBJECT

public:
    explicit SingerLibListBaseLabelShelfDataModel(QObject *parent = nullptr);

    // "# " and the title.
    QString styledTitle() const;
    // Emits selectionChanged even when nothing was selected.
    void clearSelection();
    // In no defined order.
    QList<QString> selectedLabels() const;
    bool isLabelSelected(const QString &label) const;
    // The label must be one of allLabels (reported otherwise, and stored all the same).
    // Emits selectionChanged even when the flag does not change.
    void setLabelSelected(const QString &label, bool selected);
    void toggleLabelSeleted(const QString &label);

public slots:
    virtual QString title() const = 0;
    // In display order.
    virtual QList<QString> allLabels() const = 0;
    // Drops the selection, then tells the shelf to rebuild.
    virtual void informAllLabelsHasChanged();
    // Lines of a collapsed shelf.
    virtual int lineCountLimit() const = 0;

signals:
    void selectionChanged();
    // Emitted only by the model itself.
    void contentUpdated(QPrivateSignal);
    void titleChanged();
    void lineCountLimitChanged();

private:
    QHash<QString, bool> m_selection;
};
