#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// One screenshot tile: copies its picture into the feedback staging folder and shows it
// scaled to the tile. Its remove button deletes the copy. GUI thread only.
class FBPicShowWidget : public QWidget
{
    Q_OBJECT

public:
    // 5 MB of 1024 × 1024 bytes is still taken; one byte more is not.
    static constexpr qint64 k_maxPicFileSize = 5 * 1024 * 1024;

    explicit FBPicShowWidget(QWidget *parent = nullptr);

    // False when the file is missing, too large (FBPicFileSizeDa), not a picture, one of
    // more pixels than a screenshot of an 8K display, or could not be copied; the tile then
    // keeps what it showed.
    bool setPicFile(const QString &path);
    // The copy's path; empty until a picture was taken.
    QString getPicFile() const;

signals:
    // Emitted after the copy was deleted.
    void FBPicRemoved();
    void FBPicFileSizeDa();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *m_mainWidget = nullptr;
    QLabel *m_picLabel = nullptr;
    QPushButton *m_removeButton = nullptr;
    QString m_picFile;
};
