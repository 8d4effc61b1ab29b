#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class MakeSingerSaveDialogTag;
}

// One tag chip of the voice-mix save dialog, with its delete button. GUI thread only.
class MakeSingerSaveDialogTag : public QWidget
{
    Q_OBJECT

public:
    explicit MakeSingerSaveDialogTag(QWidget *parent = nullptr);
    ~MakeSingerSaveDialogTag() override;

    // Also fixes the chip's width to the text's bounding width plus 34.
    void setTagText(const QString &text);
    QString getTagText() const { return m_text; }
    Ui::MakeSingerSaveDialogTag *ui() const { return m_ui; }

public slots:
    void onDeleteClicked();

signals:
    void delClicked();

private:
    Ui::MakeSingerSaveDialogTag *m_ui;
    QString m_text;
};
