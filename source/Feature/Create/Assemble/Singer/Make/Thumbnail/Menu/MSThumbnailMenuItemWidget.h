#pragma once

#include <QWidget>

// One avatar of the catalogue grid; a release on it picks its index. GUI thread only.
class MSThumbnailMenuItemWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSide = 54;

    explicit MSThumbnailMenuItemWidget(int index, QWidget *parent = nullptr);

    int avatarIndex() const { return m_index; }

signals:
    void avatarSelected(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
};
