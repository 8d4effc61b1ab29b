#pragma once

#include <QWidget>

class QGridLayout;

// The avatar catalogue as pages of four by four standing side by side; a wheel step asks
// for the next or the previous page. GUI thread only.
class MSThumbnailMenuContentWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 16;
    static constexpr int kColumnsPerPage = 4;
    static constexpr int kGridHeight = 243;

    explicit MSThumbnailMenuContentWidget(QWidget *parent = nullptr);

    // One page's width with the gap to the next: four 54-pixel columns and four 10-pixel gaps.
    static int getPageStep() { return 256; }
    QGridLayout *gridLayout() const { return m_grid; }

signals:
    // A pixel delta for the pages' horizontal scroll value.
    void scrollPage(int delta);
    void avatarSelected(int index);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void initMenuItem();

    QGridLayout *m_grid = nullptr;
};
