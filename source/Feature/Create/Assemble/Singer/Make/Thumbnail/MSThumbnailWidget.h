#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

class MSThumbnailMenu;
class QSvgRenderer;

// A voice mix's avatar, round or as a rounded square; a left click opens the catalogue
// popup, and a pick is reported as an avatar index. GUI thread only.
class MSThumbnailWidget : public QWidget
{
    Q_OBJECT

public:
    // Gives the avatar picture for a size in device pixels.
    using AvatarProvider = std::function<QImage(const QSize &)>;

    explicit MSThumbnailWidget(QWidget *parent = nullptr);
    ~MSThumbnailWidget() override;

    // Keeps the provider and renders the avatar at the current pixel ratio.
    void loadAvatar(const AvatarProvider &provider);
    // Renders again from the kept provider (after a pixel-ratio change).
    void updateAvatar();
    // The chooser's own switch: off ignores hover and clicks; the QWidget stays enabled.
    // Hides QWidget::setEnabled on purpose.
    void setEnabled(bool enabled);
    bool isAvatarEnabled() const { return m_enabled; }
    void setRectangle(bool rectangle);
    bool isRectangle() const { return m_rectangle; }
    // Off: a pick only emits avatarSelected; the host loads the new picture.
    void setNeedLoadAvatar(bool needLoad);
    // The drop itself is handled by the host.
    void setAvatarAcceptDrops(bool accept);
    // Draws the overlay that offers to replace the singer.
    void setSingerDragForAvatar(bool dragging);
    bool isSingerDragForAvatar() const { return m_singerDrag; }
    // Opens a new popup with its top-left corner at pos (widget coordinates).
    void showAvatarMenu(const QPoint &pos);

    bool isHovered() const { return m_hover; }
    bool isMenuOpen() const { return m_menuOpen; }
    MSThumbnailMenu *openMenu() const;
    const QImage &avatarImage() const { return m_avatar; }
    double avatarRatio() const { return m_ratio; }

Q_SIGNALS:
    void avatarSelected(int index);
    void menuShow(bool open);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void renderAvatar();
    void handleMenuShow(bool open);

    AvatarProvider m_provider;
    QImage m_avatar;
    double m_ratio = 0.0;
    QPointer<MSThumbnailMenu> m_menu;
    QSvgRenderer *m_selectIcon;
    bool m_enabled = true;
    bool m_rectangle = false;
    bool m_hover = false;
    bool m_needLoadAvatar = true;
    bool m_menuOpen = false;
    bool m_singerDrag = false;
};
