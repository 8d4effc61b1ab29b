#pragma once

#include <QStringList>
#include <QWidget>

class FBFileSelectWidget;
class QHBoxLayout;
class QLabel;

// The feedback's screenshot area: up to three pictures, chosen through the file dialog or
// dropped, shown as a row of tiles with an add tile after them while there is room. Each
// picture tile holds a copy in the feedback staging folder; clearing (and destruction)
// deletes those copies. GUI thread only.
class FBPicShowArea : public QWidget
{
    Q_OBJECT

public:
    static constexpr int k_maxPicCount = 3;

    explicit FBPicShowArea(QWidget *parent = nullptr);
    ~FBPicShowArea() override;

    // Deletes every tile and its copy; notify signals the count 0.
    void clearShowArea(bool notify);
    // The copies of the shown pictures, in row order.
    QStringList getPicFiles() const;

signals:
    void FBFileSelected(const QStringList &files);
    void screenShotFilesChanged(int count);
    // A picture was refused for being larger than 5 MB.
    void FBPicFileSizeDa();

public slots:
    void handlePicFileSelected(const QStringList &files);
    void handlePicFileRemoved();
    void handlePicFileSelectBtnClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QHBoxLayout *tileLayout() const;
    void setHintPressed(bool pressed);
    void insertAddTile(int position);
    void removeAddTile();

    QWidget *m_mainWidget = nullptr;
    QLabel *m_hintLabel = nullptr;
    QWidget *m_dropAreaWidget = nullptr;
    FBFileSelectWidget *m_addTile = nullptr;
    int m_picCount = 0;
};
