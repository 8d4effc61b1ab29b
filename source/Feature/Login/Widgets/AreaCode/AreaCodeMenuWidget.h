#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AreaCodeMenuVScrollBar;
class QScrollArea;
class QVBoxLayout;

// The popup list of area codes under the phone field. A top-level popup that deletes itself
// when closed; each opening builds a new one. GUI thread only.
class AreaCodeMenuWidget : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kAreaCodeListPath
        = QStringLiteral(":/res/Feature/Login/mobile_area_code.json");
    static constexpr int kMenuHeight = 292;

    explicit AreaCodeMenuWidget(QWidget *parent = nullptr);

    // Presses on this widget close the menu without reaching the widget (not owned).
    void setNoReplayForWidget(QWidget *widget);
    // One row per entry of the list, named in the interface language. A list that does not
    // read leaves the menu empty.
    void initMenuContent(const QString &listPath = kAreaCodeListPath);
    // Marks every row of that code (code 1 is both the United States and Canada).
    void setCurrentItem(const QString &code);

signals:
    void areaCodeSelected(const QString &code);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUpForm();

    QPointer<QWidget> m_noReplayWidget;
    QScrollArea *m_scrollArea = nullptr;
    QVBoxLayout *m_contentsLayout = nullptr;
    AreaCodeMenuVScrollBar *m_scrollBar = nullptr;
    int m_itemWidth = 0;
};
