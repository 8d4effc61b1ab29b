#pragma once

#include <QList>
#include <QWidget>

class MSThumbnailMenuContentWidget;
class QPushButton;

namespace Ui {
class MSThumbnailMenu;
}

// The popup of the avatar catalogue: one page of 16 at a time, three page buttons below.
// Deletes itself when it closes. GUI thread only.
class MSThumbnailMenu : public QWidget
{
    Q_OBJECT

public:
    explicit MSThumbnailMenu(QWidget *parent = nullptr);
    ~MSThumbnailMenu() override;

    // The pages' horizontal scroll value in pixels.
    void setHScrollBarValue(int value);
    int hScrollBarValue() const;
    // btn0, btn1, btn2.
    QList<QPushButton *> pageButtons() const { return m_btns; }
    MSThumbnailMenuContentWidget *contentWidget() const { return m_content; }
    Ui::MSThumbnailMenu *ui() const { return m_ui; }

public slots:
    void handleBtnsClicked();

signals:
    void avatarSelected(int index);

private:
    void handleScrollPage(int delta);

    Ui::MSThumbnailMenu *m_ui;
    MSThumbnailMenuContentWidget *m_content = nullptr;
    QList<QPushButton *> m_btns;
};
