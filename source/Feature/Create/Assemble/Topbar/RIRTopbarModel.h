#pragma once

#include "Feature/Create/RIRAsembleElementModel.h"

// The transport top bar's model. So far only auto paging (the page follows the playhead
// during playback), which the user switches with the page-flip button and which the
// editors pause while the user moves the view. GUI thread only.
class RIRTopbarModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    explicit RIRTopbarModel(QObject *parent = nullptr);

    // Whether the page-flip button is on; on at start.
    bool isAutoPage() const { return m_autoPage; }
    // The user's choice on the page-flip button; it ends a temporary cancel, so that
    // tempOpenAutoPage() never overrides what the user chose.
    void setAutoPage(bool on);
    // Whether auto paging is off only for the moment (tempCancelAutoPage()).
    bool isTempoAutoPageCanceled() const { return m_tempCanceled; }

    // While auto paging is on: switches it off until tempOpenAutoPage().
    void tempCancelAutoPage();
    // After tempCancelAutoPage() only: switches auto paging on again.
    void tempOpenAutoPage();

    // Unchecks the bar's record button after a take failed to start; nothing while the
    // model has no bar.
    void handleResetRecordState();

Q_SIGNALS:
    void autoPageChanged();

private:
    void applyAutoPage(bool on);

    bool m_autoPage = true;
    bool m_tempCanceled = false;
};
