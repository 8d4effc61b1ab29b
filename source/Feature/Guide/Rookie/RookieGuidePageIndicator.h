#pragma once

#include <QWidget>

class RookieGuideDataModel;
class RookieGuideManager;

// One dot per step: done steps light, the current one accent, the rest grey. GUI thread only.
class RookieGuidePageIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit RookieGuidePageIndicator(QWidget *parent = nullptr);
    ~RookieGuidePageIndicator() override;

    RookieGuideManager *manager() const;
    RookieGuideDataModel *model() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
