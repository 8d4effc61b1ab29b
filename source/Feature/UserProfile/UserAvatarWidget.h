#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The user's picture as a round avatar on a white disc, 196 by 196 pixels, with an optional
// darkening mask over it. The pixmap is made for the device pixel ratio it is shown at and
// remade when the window moves to a screen of another ratio. GUI thread only.
class UserAvatarWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool hasMask READ hasMask WRITE setHasMask NOTIFY hasMaskChanged)

public:
    static inline const QString kDefaultAvatar
        = QStringLiteral(":/res/Feature/UserProfile/default_user_avatar.svg");
    static inline const QString kMaskImage
        = QStringLiteral(":/res/Feature/UserProfile/mask_group.png");

    explicit UserAvatarWidget(QWidget *parent = nullptr);

    // An empty path shows the default avatar.
    void updateImg(const QString &path);
    QString imagePath() const { return m_imagePath; }

    bool hasMask() const { return m_hasMask; }
    // Emits hasMaskChanged also when the value is unchanged.
    void setHasMask(bool hasMask);

Q_SIGNALS:
    void hasMaskChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // From m_imagePath (empty: the default avatar), for the current device pixel ratio.
    void loadPixmap();

    QString m_imagePath;
    QPixmap m_pixmap;
    // 0 until the first pixmap, so the first paint always makes one.
    double m_pixmapRatio = 0;
    bool m_hasMask = false;
};
