#pragma once

#include "Base/Core/Scroll/AnimationScrollArea.h"

class CustomSingerHintWidget;
class EmptySingerItem;
class QVBoxLayout;
class SingerItemListContent;
class SingerTitleButton;

// The scrolling, sectioned singer list of the library pane: voice mixes (after the blank
// voice), custom singers (the user's own, then the teams'), official singers. The list
// widget fills and filters the contents; the area keeps the titles' counts and the
// sections' visibility in step with what the contents show. GUI thread only.
class SingerListArea : public AnimationScrollArea
{
    Q_OBJECT

public:
    explicit SingerListArea(QWidget *parent = nullptr);

    QWidget *emptySingerFrame() const { return m_emptySingerFrame; }
    EmptySingerItem *emptySingerItem() const { return m_emptySingerItem; }
    CustomSingerHintWidget *customSingerHint() const { return m_customHint; }
    SingerTitleButton *voiceMixTitleButton() const { return m_voiceMixTitle; }
    SingerTitleButton *customTitleButton() const { return m_customTitle; }
    SingerTitleButton *customMyTitleButton() const { return m_customMyTitle; }
    SingerTitleButton *customCollaborateTitleButton() const { return m_customCollaborateTitle; }
    SingerTitleButton *officialTitleButton() const { return m_officialTitle; }
    SingerItemListContent *voiceMixSingerContent() const { return m_voiceMixContent; }
    SingerItemListContent *customMySingerContent() const { return m_customMyContent; }
    SingerItemListContent *customCollaborateSingerContent() const
    {
        return m_customCollaborateContent;
    }
    SingerItemListContent *officialSingerContent() const { return m_officialContent; }

    // The sections as wholes (title and body), for their visibility.
    QWidget *voiceMixSection() const { return m_voiceMixSection; }
    QWidget *customSection() const { return m_customSection; }
    QWidget *customMySection() const { return m_customMySection; }
    QWidget *customCollaborateSection() const { return m_customCollaborateSection; }
    QWidget *officialSection() const { return m_officialSection; }

    // The official title's new count: the number of new official singers, or 0.
    void setNewCountVisible(bool visible);

    // One scroll step; then the item under the pointer shows its detail panel, the others
    // hide theirs, so the panel follows the pointer while the list moves beneath it.
    void baseWheelEvent(QWheelEvent *event) override;

private:
    void onVoiceMixCountChanged(int count);
    // A custom sub-section's content reported count shown items.
    void onCustomCountChanged(QWidget *section, SingerTitleButton *title, int count);

    QWidget *m_emptySingerFrame = nullptr;
    QVBoxLayout *m_emptySingerFrameLayout = nullptr;
    EmptySingerItem *m_emptySingerItem = nullptr;
    CustomSingerHintWidget *m_customHint = nullptr;
    SingerTitleButton *m_voiceMixTitle = nullptr;
    SingerTitleButton *m_customTitle = nullptr;
    SingerTitleButton *m_customMyTitle = nullptr;
    SingerTitleButton *m_customCollaborateTitle = nullptr;
    SingerTitleButton *m_officialTitle = nullptr;
    SingerItemListContent *m_voiceMixContent = nullptr;
    SingerItemListContent *m_customMyContent = nullptr;
    SingerItemListContent *m_customCollaborateContent = nullptr;
    SingerItemListContent *m_officialContent = nullptr;
    QWidget *m_voiceMixSection = nullptr;
    QWidget *m_customSection = nullptr;
    QWidget *m_customMySection = nullptr;
    QWidget *m_customCollaborateSection = nullptr;
    QWidget *m_officialSection = nullptr;
};
