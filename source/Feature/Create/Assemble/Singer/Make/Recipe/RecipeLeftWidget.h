#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeLeft.h"

class CommonMenu;
class MSThumbnailWidget;

// The column at the left end of the voice-mix editor: the mix avatar and the three boxes
// "混合声线", "音色" and "唱法". A clicked box is the part of the recipe that copy and paste
// act on; the column only asks for the copy or paste, the seed area does it. GUI thread only.
class RecipeLeftWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecipeLeftWidget(QWidget *parent = nullptr);
    ~RecipeLeftWidget() override;

    // The column's own switch; the QWidget stays enabled so that a mix without seeds can
    // still take clicks on its boxes and a paste. Hides QWidget::setEnabled on purpose.
    // false also clears the avatar and blank-mix flags and the selection.
    void setEnabled(bool enabled);
    bool getIsEnabled() const { return m_enabled; }
    // Keeps the avatar usable while the column is disabled (true only enables it).
    void setButAvatarEnabled(bool enabled);
    bool isButAvatarEnabled() const { return m_avatarEnabled; }
    // The mix has no seed: boxes still select and paste works.
    void setBlankMix(bool blank);
    bool isBlankMix() const { return m_blankMix; }
    // Gives the avatar picture for a size in device pixels.
    void setSingerMixAvatar(const std::function<QImage(const QSize &)> &provider);
    // The hint on the avatar while a singer is dragged over the panel.
    void setSingerDragForAvatar(bool dragging);
    // The avatar's size in device pixels.
    QSize getAvatarSize() const;

    // The part copy and paste act on; none without a selected box.
    std::optional<RecipeLeft> selectedPart() const;
    QRect boxRect(RecipeLeft part) const;
    MSThumbnailWidget *avatarWidget() const { return m_avatar; }
    // The menu of the last context-menu event while it is open.
    CommonMenu *contextMenu() const;

public Q_SLOTS:
    void clearSelectedBtns();
    void copyRecipe();
    void pasteRecipe();

Q_SIGNALS:
    void recipeCopied(RecipeLeft left);
    void recipePasted();
    void avatarSelected(int id);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool isActive() const { return m_enabled || m_blankMix; }
    bool &selectedFlag(RecipeLeft part);
    bool isSelected(RecipeLeft part) const;
    void selectOnly(RecipeLeft part);
    std::optional<RecipeLeft> boxAt(const QPoint &pos) const;
    static bool clipboardHasRecipe();

    MSThumbnailWidget *m_avatar;
    QFont m_font;
    QRect m_voiceMixRect;
    QRect m_timbreRect;
    QRect m_styleRect;
    QString m_voiceMixText;
    QString m_timbreText;
    QString m_styleText;
    bool m_enabled = false;
    bool m_voiceMixSelected = false;
    bool m_timbreSelected = false;
    bool m_styleSelected = false;
    bool m_avatarEnabled = false;
    bool m_blankMix = false;
    QPointer<CommonMenu> m_menu;
};
